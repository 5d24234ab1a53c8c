/*
 * Shows the equaliser card: seven band faders side by side above a volume and a gain fader, on a
 * painted background. attachToParameters() styles, adds and binds the faders and loads the
 * typeface without which paint() leaves out the captions. computeLayout() is the one source of
 * positions: resized() places the faders by it and paint() the captions, so a change there moves
 * both. The destructor undoes the bindings and the look and feel pointers.
 */
#include "ui/EQPanel.h"

#include "engine/ParamIDs.h"
#include "ui/EmbeddedFonts.h"
#include "ui/Palette.h"
#include "ui/PanelIcon.h"
#include "ui/ParameterAttachments.h"

namespace
{
// Matched by index with bandLabels and the faders, from left to right: the ID picks the parameter
// and the label is what the card shows, so reorder both lists together.
const char* const bandIds[EQPanel::numBands] = { ParamIDs::eq250, ParamIDs::eq500, ParamIDs::eq1k, ParamIDs::eq2k,
                                                 ParamIDs::eq4k, ParamIDs::eq8k, ParamIDs::eq16k };
const char* const bandLabels[EQPanel::numBands] = { "200", "400", "800", "1.6k", "3.2k", "6.4k", "12.8k" };
} // namespace

EQPanel::EQPanel() : eqIcon (loadPanelIcon ("eq_svg")) {}

EQPanel::~EQPanel()
{
    // The attachments refer to their sliders, so they go first, while the sliders still exist.
    for (auto& attachment : bandAttachments)
        attachment.reset();
    volAttachment.reset();
    gainAttachment.reset();
    // A JUCE slider does not own its look and feel, which must not be destroyed while a component
    // still uses it. Clearing the pointers here removes any dependence on the order in which
    // members are destroyed.
    for (auto& slider : bandSliders)
        slider.setLookAndFeel (nullptr);
    volSlider.setLookAndFeel (nullptr);
    gainSlider.setLookAndFeel (nullptr);
}

EQPanel::Layout EQPanel::computeLayout (int width, int height)
{
    Layout l;
    l.headerHeight = cardHeaderHeight (height);
    l.bandTop = l.headerHeight + 36;
    // Whole pixels: at width 300 a column is 40, its fader 34 with 3 on each side, and the fader
    // at index 2 starts at 10 + 3 + 80 = 93. What the division leaves over stays at the right.
    l.columnWidth = (width - 20) / numBands;
    l.bandWidth = juce::jmax (l.columnWidth - 6, 8);
    l.bandPad = (l.columnWidth - l.bandWidth) / 2;
    // The bands end 43 above the volume row, room for their labels and the VOL caption; a short
    // card still gets 20.
    l.bandHeight = juce::jmax (height - 89 - l.bandTop - 43, 20);
    for (int i = 0; i < numBands; ++i)
        l.bands[static_cast<size_t> (i)] = { 10 + l.bandPad + i * l.columnWidth, l.bandTop, l.bandWidth, l.bandHeight };
    l.volumeRow = { width / 5, height - 89, width - 2 * (width / 5), 18 };
    l.gainRow = { width / 5, height - 48, width - 2 * (width / 5), 18 };
    return l;
}

void EQPanel::attachToParameters (juce::AudioProcessorValueTreeState& parameters)
{
    const auto setUp = [this] (juce::Slider& slider, juce::Slider::SliderStyle style, juce::LookAndFeel& lnf)
    {
        slider.setSliderStyle (style);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setLookAndFeel (&lnf);
        // No text box: the value shows beside the thumb while it moves.
        slider.setPopupDisplayEnabled (true, false, this);
        addAndMakeVisible (slider);
    };

    // The attachments give the faders their parameters' range, step and
    // double-click value.
    Palette::styleReadouts (freqLnf);
    Palette::styleReadouts (volLnf);
    for (size_t i = 0; i < bandSliders.size(); ++i)
    {
        setUp (bandSliders[i], juce::Slider::LinearVertical, freqLnf);
        bandAttachments[i] = ParameterAttachments::attach (parameters, bandIds[i], bandSliders[i]);
        // Named as the card labels the fader.
        const juce::String label (bandLabels[i]);
        // "200" becomes "200 Hz band" and "1.6k" becomes "1.6 kHz band".
        const auto name = (label.endsWithChar ('k') ? label.dropLastCharacters (1) + " kHz" : label + " Hz") + " band";
        bandSliders[i].setTitle (name);
        if (const auto* parameter = parameters.getParameter (bandIds[i]))
            bandSliders[i].setTooltip (ParameterAttachments::describe (name, *parameter));
    }
    setUp (volSlider, juce::Slider::LinearHorizontal, volLnf);
    volAttachment = ParameterAttachments::attach (parameters, ParamIDs::eqVol, volSlider);
    setUp (gainSlider, juce::Slider::LinearHorizontal, volLnf);
    gainAttachment = ParameterAttachments::attach (parameters, ParamIDs::eqGain, gainSlider);

    typeface = EmbeddedFonts::montserratSemiBold();
    resized();
}

// Disabled faders ignore the mouse, but their attachments stay, so they still follow their
// parameters.
void EQPanel::setControlsEnabled (bool enabled)
{
    for (auto& slider : bandSliders)
        slider.setEnabled (enabled);
    volSlider.setEnabled (enabled);
    gainSlider.setEnabled (enabled);
    repaint();
}

void EQPanel::resized()
{
    const auto l = computeLayout (getWidth(), getHeight());
    for (size_t i = 0; i < bandSliders.size(); ++i)
        bandSliders[i].setBounds (l.bands[i]);
    volSlider.setBounds (l.volumeRow);
    gainSlider.setBounds (l.gainRow);
}

void EQPanel::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth()), height = static_cast<float> (getHeight());
    const auto corner = cardCorner (getHeight());
    const auto l = computeLayout (getWidth(), getHeight());
    const auto header = static_cast<float> (l.headerHeight);

    g.setColour (Palette::cream);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, corner);

    // The title band: its top corners curve with the card.
    const auto cw = juce::jmin (width / 2.0f, corner), ch = juce::jmin ((corner + header) / 2.0f, corner);
    juce::Path band;
    band.startNewSubPath (0.0f, ch);
    // Control points 0.45 from the corner lie 0.55 from the curve's ends, the usual cubic
    // approximation of a quarter circle.
    band.cubicTo (0.0f, 0.45f * ch, 0.45f * cw, 0.0f, cw, 0.0f);
    band.lineTo (width - cw, 0.0f);
    band.cubicTo (width - 0.45f * cw, 0.0f, width, 0.45f * ch, width, ch);
    band.lineTo (width, corner + header);
    band.lineTo (0.0f, corner + header);
    band.closeSubPath();
    g.setColour (Palette::darkBrown);
    g.fillPath (band);
    paintPanelTitle (g, eqIcon.get(), "Equalizer", typeface, getWidth(), header);

    if (typeface != nullptr)
    {
        // 2.6 % of the height, held between 7 and 10: a height of 300 gives 7.8.
        g.setFont (juce::Font (typeface).withHeight (juce::jlimit (7.0f, 10.0f, 0.026f * height)));
        g.setColour (juce::Colour (0xFF5A3A20));
        for (size_t i = 0; i < l.bands.size(); ++i)
        {
            const auto& b = l.bands[i];
            g.drawText (bandLabels[i], juce::Rectangle<int> (b.getX() - 2, b.getBottom() + 2, b.getWidth() + 4, 12),
                        juce::Justification::centred, true);
        }
        g.drawText ("VOL", juce::Rectangle<int> (l.volumeRow.getX(), l.volumeRow.getY() - 13, 30, 12),
                    juce::Justification::centredLeft, true);
        g.drawText ("GAIN", juce::Rectangle<int> (l.gainRow.getX(), l.gainRow.getY() - 13, 36, 12),
                    juce::Justification::centredLeft, true);
    }

    // Comes last so that the outline lies over the edges of the card and the title band.
    paintCardOutline (g, getWidth(), getHeight(), corner);
}
