/*
 * Lays an audio settings page over the editor, its content chosen once, in the constructor. When
 * StandaloneHost hands out a device manager, JUCE's device selector goes into a scrolling
 * viewport, with a mute switch above it if a feedback loop is possible; otherwise one label takes
 * that space. resized places the parts and stores panelBounds, which paint and mouseDown rely on.
 * Closing is left to the owner, through onCloseRequested.
 */
#include "ui/AudioSettingsOverlay.h"

#include "ui/OverlayPanel.h"
#include "ui/Palette.h"
#include "ui/StandaloneHost.h"

namespace
{
const juce::Colour rule { 0xFF5A3535 };
constexpr int aboutHeight = 44;
} // namespace

juce::String AudioSettingsOverlay::aboutText()
{
    // fromUTF8 is needed for the dash, whose three bytes are not ASCII. The space after the last
    // escape matters too: without it the f of "free" would be read as one more hex digit.
    return juce::String::fromUTF8 ("Tambrel " TAMBREL_VERSION " \xe2\x80\x94 free software under the GNU GPL, version 3 or later.\n"
                                   "Built with JUCE and Rubber Band; fonts Montserrat and Bricolage Grotesque (OFL).");
}

AudioSettingsOverlay::AudioSettingsOverlay()
{
    setOpaque (false);
    OverlayPanel::setUpCloseButton (closeButton, "settings", [this]
    {
        if (onCloseRequested)
            onCloseRequested();
    });
    addAndMakeVisible (closeButton);

    if (auto* devices = StandaloneHost::deviceManager())
    {
        // Comes before the selector is made, because the selector fills its controls from the
        // manager's state while it is constructed.
        StandaloneHost::showFirstDeviceTypeWhenNoneIsChosen();
        // No channel is required and at most two inputs and two outputs are offered, as stereo
        // pairs. MIDI inputs are listed, MIDI outputs are not.
        deviceSelector = std::make_unique<juce::AudioDeviceSelectorComponent> (*devices, 0, 2, 0, 2, true, false, true, false);
        deviceSelector->setLookAndFeel (&settingsLnf);
        // False leaves ownership with deviceSelector; with true the viewport would delete the
        // selector as well.
        viewport.setViewedComponent (deviceSelector.get(), false);
        viewport.setScrollBarsShown (true, false);
        viewport.setScrollBarThickness (8);
        viewport.setLookAndFeel (&settingsLnf);
        addAndMakeVisible (viewport);

        if (auto* muteInput = StandaloneHost::muteInputValue(); muteInput != nullptr && StandaloneHost::hasPotentialFeedbackLoop())
        {
            feedbackControlsShown = true;
            feedbackLabel.setText ("Feedback loop protection", juce::dontSendNotification);
            feedbackLabel.setFont (juce::Font (13.0f, juce::Font::bold));
            feedbackLabel.setColour (juce::Label::textColourId, Palette::cream);
            feedbackLabel.setJustificationType (juce::Justification::centredLeft);
            addAndMakeVisible (feedbackLabel);

            muteInputToggle.setClickingTogglesState (true);
            // Both now share one value: the switch starts at the host's setting, and a click
            // changes that setting without a listener here.
            muteInputToggle.getToggleStateValue().referTo (*muteInput);
            muteInputToggle.setColour (juce::ToggleButton::textColourId, Palette::cream);
            addAndMakeVisible (muteInputToggle);
        }
    }
    else
    {
        hostLabel.setText ("Controlled by host DAW", juce::dontSendNotification);
        hostLabel.setFont (juce::Font (15.0f));
        hostLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFCCCCCC));
        hostLabel.setJustificationType (juce::Justification::centred);
        addAndMakeVisible (hostLabel);
    }

    aboutLabel.setText (aboutText(), juce::dontSendNotification);
    aboutLabel.setFont (juce::Font (11.5f));
    aboutLabel.setColour (juce::Label::textColourId, Palette::cream.withAlpha (0.6f));
    aboutLabel.setJustificationType (juce::Justification::centredLeft);
    aboutLabel.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (aboutLabel);
}

AudioSettingsOverlay::~AudioSettingsOverlay()
{
    // Unhooks the selector and the look and feel while all of them still exist: JUCE wants no
    // component to be using a LookAndFeel when that is destroyed.
    viewport.setViewedComponent (nullptr, false);
    viewport.setLookAndFeel (nullptr);
    if (deviceSelector != nullptr)
        deviceSelector->setLookAndFeel (nullptr);
}

void AudioSettingsOverlay::mouseDown (const juce::MouseEvent& event)
{
    if (OverlayPanel::isOutside (panelBounds, event.position) && onCloseRequested)
        onCloseRequested();
}

void AudioSettingsOverlay::paint (juce::Graphics& g)
{
    const auto p = panelBounds;
    OverlayPanel::paintBackdrop (g, p, rule);

    g.setColour (Palette::cream);
    g.setFont (juce::Font (18.0f, juce::Font::bold));
    g.drawText ("Audio Settings", juce::Rectangle<int> (static_cast<int> (p.getX() + 20.0f), static_cast<int> (p.getY() + 12.0f), 250, 30),
                juce::Justification::centredLeft, true);

    if (p.getWidth() - 20.0f > 0.0f)
    {
        g.setColour (rule);
        g.fillRect (juce::Rectangle<float> (p.getX() + 10.0f, static_cast<float> (static_cast<int> (p.getY() + 48.0f)),
                                            p.getWidth() - 20.0f, 1.0f));
        // Follows the label's position, so moving the about text in resized moves this rule with
        // it.
        g.fillRect (juce::Rectangle<float> (p.getX() + 10.0f, static_cast<float> (aboutLabel.getY() - 4),
                                            p.getWidth() - 20.0f, 1.0f));
    }
}

void AudioSettingsOverlay::resized()
{
    const auto panel = OverlayPanel::centred (getWidth(), getHeight(), 500, 450);
    const auto panelX = panel.getX(), panelY = panel.getY(), panelW = panel.getWidth(), panelH = panel.getHeight();
    panelBounds = panel.toFloat();
    closeButton.setBounds (panelX + panelW - 38, panelY + 10, 28, 28);

    const auto x = panelX + 15, columnWidth = panelW - 30;
    aboutLabel.setBounds (x, panelY + panelH - aboutHeight - 4, columnWidth, aboutHeight);
    // Between the title's rule and the about text.
    const auto contentY = panelY + 55, contentHeight = panelH - 70 - aboutHeight;
    // In a panel 450 high the content gets 450 - 70 - 44 = 336. The feedback row takes 36 and the
    // gap 8, which leaves 292 for the selector; the jmin calls keep these from going negative when
    // less height is left.
    auto areaHeight = contentHeight, areaY = contentY;
    if (feedbackControlsShown)
    {
        const auto labelWidth = juce::jmin (columnWidth, 200);
        const auto rowHeight = juce::jmin (contentHeight, 36);
        feedbackLabel.setBounds (x, contentY, labelWidth, rowHeight);
        muteInputToggle.setBounds (panelX + labelWidth + 15, contentY, columnWidth - labelWidth, rowHeight);
        const auto rest = contentHeight - rowHeight;
        const auto gap = juce::jmin (rest, 8);
        areaHeight = rest - gap;
        areaY = contentY + rowHeight + gap;
    }

    if (deviceSelector != nullptr)
    {
        // At least 500 high, so in a lower viewport it scrolls instead of being cut off. The width
        // is the column's less 8, the thickness of the scroll bar.
        deviceSelector->setBounds (0, 0, panelW - 38, juce::jmax (areaHeight, 500));
        viewport.setBounds (x, areaY, columnWidth, areaHeight);
    }
    else
        hostLabel.setBounds (x, areaY, columnWidth, areaHeight);
}
