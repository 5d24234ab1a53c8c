#include "editor/CorvaneEditor.h"

#include "ui/StandaloneHost.h"
#include "engine/CorvaneProcessor.h"
#include "engine/ParamIDs.h"
#include "ui/EmbeddedFonts.h"
#include "ui/ParameterAttachments.h"
#include "ui/PictureScaler.h"

#include <BinaryData.h>

namespace
{
constexpr int defaultWidth = 1600, defaultHeight = 900;
constexpr int minimumWidth = 800, minimumHeight = 500;
constexpr float fallbackStageAspect = 0.6666667f;

const juce::Colour cream { 0xFFF2F0D5 };
const juce::Colour red { 0xFF541017 };
const juce::Colour darkRed { 0xFF2D070B };
const juce::Colour copper { 0xFFA66B37 };
const juce::Colour transparent { 0x00000000 };

// The twelve parameters the equaliser switch puts aside and brings back.
const char* const eqParameterIds[] = { ParamIDs::eq31, ParamIDs::eq62, ParamIDs::eq125, ParamIDs::eq250,
                                       ParamIDs::eq500, ParamIDs::eq1k, ParamIDs::eq2k, ParamIDs::eq4k,
                                       ParamIDs::eq8k, ParamIDs::eq16k, ParamIDs::eqVol, ParamIDs::eqGain };

juce::Image embeddedImage (const void* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

void setImages (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down, float normalOpacity,
                float overOpacity, float downOpacity)
{
    button.setImages (false, true, true, normal, normalOpacity, transparent, normal, overOpacity, transparent, down,
                      downOpacity, transparent);
}

// The header band's and the footer band's thin copper edge, fading in from the left.
void fillEdgeLine (juce::Graphics& g, float y, float width, juce::Colour colour)
{
    if (width <= 0.0f)
        return;
    g.setGradientFill (juce::ColourGradient (transparent, 0.0f, 0.0f, colour, width / 2.0f, 0.0f, true));
    g.fillRect (juce::Rectangle<float> (0.0f, y, width, 1.0f));
}

void paintBrand (juce::Graphics& g, int width, int headerHeight)
{
    const juce::String brand ("Halden FX");
    const auto height = juce::jlimit (18.0f, 48.0f, 0.78f * static_cast<float> (headerHeight));
    const auto typeface = EmbeddedFonts::bricolageSemiBold();
    const auto font = typeface != nullptr ? juce::Font (typeface).withHeight (height) : juce::Font (height, juce::Font::bold);
    g.setFont (font);

    const auto textWidth = font.getStringWidthFloat (brand);
    const auto boxHeight = 1.25f * height;
    const auto x0 = (static_cast<float> (width) - textWidth) * 0.5f;
    const auto y0 = (static_cast<float> (headerHeight) - boxHeight) * 0.5f;

    // A copper glow: the widest, faintest copy first.
    for (int n = 4; n >= 1; --n)
    {
        const auto spreadX = 2.8f * static_cast<float> (n), spreadY = 0.55f * spreadX;
        g.setColour (copper.withAlpha (static_cast<juce::uint8> (juce::roundToInt (255.0f * 0.035f * static_cast<float> (n)))));
        g.drawText (brand, juce::Rectangle<float> (x0 - spreadX, y0 - spreadY, juce::jmax (0.0f, textWidth + 2.0f * spreadX),
                                                   juce::jmax (0.0f, boxHeight + 2.0f * spreadY)),
                    juce::Justification::centred, true);
    }

    const juce::Rectangle<float> box (x0, y0, textWidth, boxHeight);
    g.setColour (cream);
    g.drawText (brand, box, juce::Justification::centred, true);

    // A white sheen over the upper 42 % of the letters.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (juce::roundToInt (x0), juce::roundToInt (y0), juce::roundToInt (textWidth),
                        juce::roundToInt (juce::jmax (0.0f, 0.42f * boxHeight)));
    g.setColour (juce::Colour (0x42FFFFFF));
    g.drawText (brand, box, juce::Justification::centred, true);
}

void paintHalo (juce::Graphics& g, juce::Rectangle<int> buttonBounds, bool on)
{
    const auto b = buttonBounds.toFloat();
    const juce::Rectangle<float> halo (b.getX() - 3.0f, b.getY() - 3.0f, juce::jmax (0.0f, b.getWidth() + 6.0f),
                                       juce::jmax (0.0f, b.getHeight() + 6.0f));
    g.setColour (juce::Colour (on ? 0x24FFFFFF : 0x14FFFFFF));
    g.fillRoundedRectangle (halo, 6.0f);
    if (on)
    {
        g.setColour (juce::Colour (0x4CA66B37));
        g.drawRoundedRectangle (halo.getX() + 0.5f, halo.getY() + 0.5f, juce::jmax (0.0f, halo.getWidth() - 1.0f),
                                juce::jmax (0.0f, halo.getHeight() - 1.0f), 6.0f, 1.5f);
    }
}
} // namespace

CorvaneEditor::CorvaneEditor (CorvaneProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit), audioProcessor (processorToEdit),
      presetsSidebar (processorToEdit.parameters)
{
    stageImage = embeddedImage (BinaryData::final_new_background_png, BinaryData::final_new_background_pngSize);
    backgroundImage = embeddedImage (BinaryData::global_background_png, BinaryData::global_background_pngSize);
    piezoOffImage = embeddedImage (BinaryData::_001_png, BinaryData::_001_pngSize);
    piezoOnImage = embeddedImage (BinaryData::_002_png, BinaryData::_002_pngSize);
    pedalUpImage = embeddedImage (BinaryData::_001_png2, BinaryData::_001_png2Size);
    pedalDownImage = embeddedImage (BinaryData::_002_png2, BinaryData::_002_png2Size);
    knobStripImage = embeddedImage (BinaryData::knob_green_filmstrip_png, BinaryData::knob_green_filmstrip_pngSize);
    ledOffImage = embeddedImage (BinaryData::_001_png3, BinaryData::_001_png3Size);
    ledOnImage = embeddedImage (BinaryData::_002_png3, BinaryData::_002_png3Size);
    filmstripKnobLnf.setFilmstrip (knobStripImage);

    for (auto* knob : { &inputGainKnob, &outputGainKnob, &attackKnob, &bodyKnob, &airKnob, &brillianceKnob })
        setUpStageKnob (*knob);
    inputGainAttachment = attachSlider (inputGainKnob, ParamIDs::inputGain);
    outputGainAttachment = attachSlider (outputGainKnob, ParamIDs::outputGain);
    attackAttachment = attachSlider (attackKnob, ParamIDs::attack);
    bodyAttachment = attachSlider (bodyKnob, ParamIDs::body);
    airAttachment = attachSlider (airKnob, ParamIDs::air);
    brillianceAttachment = attachSlider (brillianceKnob, ParamIDs::brilliance);

    const std::pair<juce::Label*, const char*> stageCaptions[] = {
        { &inputGainLabel, "INPUT" }, { &outputGainLabel, "OUTPUT" }, { &attackLabel, "ATTACK" },
        { &bodyLabel, "BODY" },       { &airLabel, "AIR" },           { &brillianceLabel, "BRILLIANCE" },
        { &piezoMicLabel, "PIEZO / MIC" }, { &acousticLabel, "ACOUSTIC" }, { &reverbLabel, "REVERB" },
    };
    for (const auto& [label, text] : stageCaptions)
    {
        setUpCaption (*label);
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }

    setImages (piezoMicButton, piezoOffImage, piezoOnImage, 1.0f, 1.0f, 1.0f);
    piezoMicButton.setClickingTogglesState (true);
    addAndMakeVisible (piezoMicButton);
    piezoMicAttachment = attachButton (piezoMicButton, ParamIDs::piezoMic);

    acousticSwitch = std::make_unique<FootswitchButton> ("Acoustic", pedalUpImage, pedalDownImage, ledOffImage, ledOnImage);
    addAndMakeVisible (*acousticSwitch);
    acousticAttachment = attachButton (*acousticSwitch, ParamIDs::bypass);
    reverbSwitch = std::make_unique<FootswitchButton> ("Reverb", pedalUpImage, pedalDownImage, ledOffImage, ledOnImage);
    addAndMakeVisible (*reverbSwitch);
    reverbAttachment = attachButton (*reverbSwitch, ParamIDs::reverbOn);

    setUpFooterKnob (transposeKnob, transposeLabel, "TRANSPOSE", transposeAttachment, ParamIDs::capo, -12.0, 12.0, 1.0, 0, {}, 400);
    transposeKnob.setScrollWheelEnabled (false);
    // After the attachment, which installs the parameter's own text.
    transposeKnob.textFromValueFunction = transposeText;
    transposeKnob.updateText();
    setUpFooterKnob (gateKnob, gateLabel, "GATE", gateAttachment, ParamIDs::gateThresh, -100.0, 0.0, 0.1, 1, " dB", 100);
    setUpFooterKnob (compKnob, compLabel, "COMP", compAttachment, ParamIDs::compAmount, 0.0, 100.0, 0.1, 1, " %", 150);
    setUpFooterKnob (doublerKnob, doublerLabel, "DOUBLER", doublerAttachment, ParamIDs::doublerSpread, 0.0, 100.0, 0.1, 1, " %", 150);
    setUpFooterKnob (globalInKnob, globalInLabel, "INPUT", globalInAttachment, ParamIDs::globalIn, -24.0, 24.0, 0.1, 1, " dB", 200);
    setUpFooterKnob (globalOutKnob, globalOutLabel, "OUTPUT", globalOutAttachment, ParamIDs::globalOut, -24.0, 24.0, 0.1, 1, " dB", 200);

    addAndMakeVisible (recorderPanel);
    recorderPanel.onRecord = [this]
    {
        audioProcessor.startRecording();
        updateRecorderState();
    };
    recorderPanel.onPause = [this]
    {
        audioProcessor.togglePause();
        updateRecorderState();
    };
    recorderPanel.onStop = [this]
    {
        audioProcessor.stopRecording();
        updateRecorderState();   // stopped: READY in green, the record button unlit
        recorderPanel.timeText = "00:00";
        recorderPanel.repaint();
    };
    recorderPanel.onChooseFolder = [this] { launchRecordingsFolderChooser(); };

    eqPanel.attachToParameters (audioProcessor.parameters);
    eqPanel.setControlsEnabled (true);
    addAndMakeVisible (eqPanel);

    const auto logo = embeddedImage (BinaryData::logo_icon_png, BinaryData::logo_icon_pngSize);
    setImages (presetsButton, logo, logo, 1.0f, 0.85f, 0.7f);
    presetsButton.onClick = [this] { showPresets(); };
    addAndMakeVisible (presetsButton);
    presetNameLabel.setText (currentPresetName, juce::dontSendNotification);
    presetNameLabel.setFont (juce::Font (14.0f, juce::Font::bold));
    presetNameLabel.setColour (juce::Label::textColourId, cream);
    presetNameLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (presetNameLabel);
    presetsSidebar.onPresetLoaded = [this] (const juce::String& name) { presetLoaded (name); };
    presetsSidebar.onCloseRequested = [this] { presetsSidebar.setVisible (false); };
    addChildComponent (presetsSidebar);

    audioProcessor.parameters.state.addListener (this);

    const auto gear = embeddedImage (BinaryData::settings_icon_png, BinaryData::settings_icon_pngSize);
    setImages (settingsButton, gear, gear, 1.0f, 0.85f, 0.6f);
    addAndMakeVisible (settingsButton);
    settingsOverlay.onCloseRequested = [this] { settingsOverlay.setVisible (false); };
    settingsButton.onClick = [this] { showSettings(); };
    addChildComponent (settingsOverlay);

    StandaloneHost::unmuteInputIfFeedbackFlagged();

    // A window opens on the tuner as the processor has it: an earlier window
    // may have left it on.
    tunerImage = embeddedImage (BinaryData::diapason_white_png, BinaryData::diapason_white_pngSize);
    tunerActive = audioProcessor.tunerEnabled.load();
    tunerButton.setToggleState (tunerActive, juce::dontSendNotification);
    setTunerButtonLook (tunerActive);
    tunerButton.setComponentID ("tuner");
    tunerButton.setClickingTogglesState (true);
    tunerButton.onClick = [this] { toggleTuner(); };
    addAndMakeVisible (tunerButton);
    addAndMakeVisible (tunerStrip);

    eqButton.setClickingTogglesState (true);
    eqButton.setToggleState (true, juce::dontSendNotification);
    eqButton.setColour (juce::TextButton::buttonColourId, transparent);
    eqButton.setColour (juce::TextButton::buttonOnColourId, transparent);
    eqButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0x99F2F0D5));
    eqButton.setColour (juce::TextButton::textColourOnId, cream);
    eqButton.setColour (juce::ComboBox::outlineColourId, transparent);
    // The button draws neither fill nor outline, so its corners never show;
    // marking its edges connected only narrows the framework's text indents,
    // so "EQ" still fits (instead of "...") when the window is small.
    eqButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    eqButton.onClick = [this] { toggleEq(); };
    addAndMakeVisible (eqButton);

    updateRecorderState();
    startTimer (66);
    setSize (defaultWidth, defaultHeight);
    setResizable (true, false);
    if (auto* sizeLimits = getConstrainer())
        sizeLimits->setMinimumSize (minimumWidth, minimumHeight);
}

CorvaneEditor::~CorvaneEditor()
{
    audioProcessor.parameters.state.removeListener (this);
    stopTimer();

    // Attachments before the controls they bind, in a fixed order.
    for (auto* attachment : { &inputGainAttachment, &outputGainAttachment, &attackAttachment, &bodyAttachment,
                              &airAttachment, &brillianceAttachment })
        attachment->reset();
    for (auto* attachment : { &acousticAttachment, &reverbAttachment, &piezoMicAttachment })
        attachment->reset();
    for (auto* attachment : { &transposeAttachment, &gateAttachment, &compAttachment, &doublerAttachment,
                              &globalInAttachment, &globalOutAttachment })
        attachment->reset();

    for (auto* button : { static_cast<juce::Button*> (&presetsButton), static_cast<juce::Button*> (&settingsButton),
                          static_cast<juce::Button*> (&tunerButton), static_cast<juce::Button*> (&eqButton) })
        button->onClick = nullptr;
    recorderPanel.onRecord = recorderPanel.onPause = recorderPanel.onStop = recorderPanel.onChooseFolder = nullptr;
    presetsSidebar.onPresetLoaded = nullptr;
    presetsSidebar.onCloseRequested = nullptr;
    settingsOverlay.onCloseRequested = nullptr;
    recordingsFolderChooser.reset();

    // No knob may point at a look-and-feel member once those are gone.
    for (auto* knob : { &inputGainKnob, &outputGainKnob, &attackKnob, &bodyKnob, &airKnob, &brillianceKnob,
                        &transposeKnob, &gateKnob, &compKnob, &doublerKnob, &globalInKnob, &globalOutKnob })
        knob->setLookAndFeel (nullptr);
}

juce::String CorvaneEditor::transposeText (double semitones)
{
    const auto n = static_cast<int> (semitones);   // truncated towards zero
    return (n > 0 ? "+" + juce::String (n) : juce::String (n)) + " st";
}

void CorvaneEditor::setUpCaption (juce::Label& caption)
{
    // Captions use their whole box and narrow their letters rather than end
    // in "..." when a small window leaves them little room ("BRILLIANCE").
    caption.setBorderSize ({ 1, 0, 1, 0 });
    caption.setMinimumHorizontalScale (0.5f);
}

void CorvaneEditor::setUpStageKnob (juce::Slider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setLookAndFeel (&filmstripKnobLnf);
    addAndMakeVisible (knob);
}

void CorvaneEditor::setUpFooterKnob (juce::Slider& knob, juce::Label& caption, const juce::String& text,
                                     std::unique_ptr<SliderAttachment>& attachment, const char* parameterId,
                                     double minimum, double maximum, double interval, int decimals,
                                     const juce::String& suffix, int dragSensitivity)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 16);
    knob.setLookAndFeel (&premiumKnobLnf);
    knob.setColour (juce::Slider::textBoxTextColourId, cream);
    knob.setColour (juce::Slider::textBoxBackgroundColourId, transparent);
    knob.setColour (juce::Slider::textBoxOutlineColourId, transparent);
    knob.setRange (minimum, maximum, interval);
    knob.setNumDecimalPlacesToDisplay (decimals);
    knob.setTextValueSuffix (suffix);
    knob.setMouseDragSensitivity (dragSensitivity);
    addAndMakeVisible (knob);
    attachment = attachSlider (knob, parameterId);

    setUpCaption (caption);
    caption.setText (text, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, cream);
    addAndMakeVisible (caption);
}

std::unique_ptr<CorvaneEditor::SliderAttachment> CorvaneEditor::attachSlider (juce::Slider& slider, const char* parameterId)
{
    return ParameterAttachments::attach (audioProcessor.parameters, parameterId, slider);
}

std::unique_ptr<CorvaneEditor::ButtonAttachment> CorvaneEditor::attachButton (juce::Button& button, const char* parameterId)
{
    return ParameterAttachments::attach (audioProcessor.parameters, parameterId, button);
}

void CorvaneEditor::setTunerButtonLook (bool on)
{
    if (on)
        setImages (tunerButton, tunerImage, tunerImage, 0.8f, 0.9f, 0.7f);
    else
        setImages (tunerButton, tunerImage, tunerImage, 0.6f, 0.75f, 1.0f);
}

void CorvaneEditor::toggleTuner()
{
    const auto on = tunerButton.getToggleState();
    tunerActive = on;
    audioProcessor.tunerEnabled.store (on);
    setTunerButtonLook (on);
    if (! on)
    {
        audioProcessor.tunerFrequency.store (0.0f);
        audioProcessor.tunerNote.store (-1);
        audioProcessor.tunerCents.store (0.0f);
        tunerStrip.frequency = 0.0f;
        tunerStrip.note = -1;
        tunerStrip.cents += (0.0f - tunerStrip.cents) * 0.25f;
        tunerStrip.repaint();
    }
    repaint();
}

void CorvaneEditor::toggleEq()
{
    eqEnabled = eqButton.getToggleState();
    auto& parameters = audioProcessor.parameters;

    if (eqEnabled)
    {
        for (const auto* id : eqParameterIds)
            if (auto* parameter = parameters.getParameter (id))
                if (const auto saved = savedEqValues.find (id); saved != savedEqValues.end())
                    parameter->setValueNotifyingHost (parameter->convertTo0to1 (saved->second));
    }
    else
    {
        savedEqValues.clear();
        for (const auto* id : eqParameterIds)
            if (auto* parameter = parameters.getParameter (id))
            {
                savedEqValues[id] = parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue()));
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (0.0f));
            }
    }
    eqPanel.setControlsEnabled (eqEnabled);
    repaint();
}

void CorvaneEditor::paint (juce::Graphics& g)
{
    const auto width = getWidth(), height = getHeight();
    const auto headerHeight = EditorLayout::headerHeightFor (height);
    const auto footerHeight = EditorLayout::footerHeightFor (height);

    if (scaledBackground.isValid())
        g.drawImageAt (scaledBackground, 0, 0);
    else
        g.fillAll (cream);

    g.setGradientFill (juce::ColourGradient (red, 0.0f, 0.0f, darkRed, 0.0f, static_cast<float> (headerHeight), false));
    g.fillRect (0, 0, width, headerHeight);
    fillEdgeLine (g, static_cast<float> (headerHeight - 1), static_cast<float> (width), copper.withAlpha (static_cast<juce::uint8> (140)));
    paintBrand (g, width, headerHeight);

    // The footer's top corners are rounded; the band runs on below the window
    // so its bottom corners never show.
    const auto top = static_cast<float> (height - footerHeight);
    const auto corner = juce::jlimit (10.0f, 28.0f, 0.32f * static_cast<float> (footerHeight));
    const auto bandHeight = static_cast<float> (footerHeight) + corner;
    juce::Path footer;
    footer.addRoundedRectangle (0.0f, top, static_cast<float> (width), bandHeight,
                                juce::jmin (corner, static_cast<float> (width) / 2.0f), juce::jmin (corner, bandHeight / 2.0f),
                                true, true, false, false);
    g.setGradientFill (juce::ColourGradient (red, 0.0f, top, darkRed, 0.0f, static_cast<float> (height), false));
    g.fillPath (footer);
    fillEdgeLine (g, top, static_cast<float> (width), copper.withAlpha (static_cast<juce::uint8> (128)));

    if (scaledStage.isValid() && ! stageBounds.isEmpty())
    {
        g.setOpacity (1.0f);
        g.drawImageAt (scaledStage, stageBounds.getX(), stageBounds.getY());
    }

    paintHalo (g, tunerButton.getBounds(), tunerActive);
    paintHalo (g, eqButton.getBounds(), eqEnabled);
}

void CorvaneEditor::rescalePictures()
{
    if (scaledBackground.getBounds() != getLocalBounds())
        scaledBackground = scalePicture (backgroundImage, getWidth(), getHeight());
    if (scaledStage.getWidth() != stageBounds.getWidth() || scaledStage.getHeight() != stageBounds.getHeight())
        scaledStage = scalePicture (stageImage, stageBounds.getWidth(), stageBounds.getHeight());
}

void CorvaneEditor::resized()
{
    const auto aspect = stageImage.isValid()
                            ? static_cast<float> (stageImage.getWidth()) / static_cast<float> (stageImage.getHeight())
                            : fallbackStageAspect;
    const auto l = EditorLayout::compute (getWidth(), getHeight(), aspect);

    presetsButton.setBounds (l.presetsButton);
    presetNameLabel.setBounds (l.presetNameLabel);
    settingsButton.setBounds (l.settingsButton);

    const juce::Font footerCaptionFont (l.footerCaptionFontHeight, juce::Font::bold);
    const std::tuple<juce::Slider*, juce::Label*, juce::Rectangle<int>, juce::Rectangle<int>> footerKnobs[] = {
        { &globalInKnob, &globalInLabel, l.globalInKnob, l.globalInLabel },
        { &globalOutKnob, &globalOutLabel, l.globalOutKnob, l.globalOutLabel },
        { &transposeKnob, &transposeLabel, l.transposeKnob, l.transposeLabel },
        { &gateKnob, &gateLabel, l.gateKnob, l.gateLabel },
        { &compKnob, &compLabel, l.compKnob, l.compLabel },
        { &doublerKnob, &doublerLabel, l.doublerKnob, l.doublerLabel },
    };
    for (const auto& [knob, label, knobBounds, labelBounds] : footerKnobs)
    {
        knob->setBounds (knobBounds);
        label->setBounds (labelBounds);
        label->setFont (footerCaptionFont);
    }
    tunerButton.setBounds (l.tunerButton);
    tunerStrip.setBounds (l.tunerStrip);
    tunerStrip.setVisible (true);
    eqButton.setBounds (l.eqButton);
    recorderPanel.setBounds (l.recorderPanel);
    eqPanel.setBounds (l.eqPanel);

    stageBounds = l.stageBounds;
    inputGainKnob.setBounds (l.inputGainKnob);
    outputGainKnob.setBounds (l.outputGainKnob);
    piezoMicButton.setBounds (l.piezoMicButton);
    attackKnob.setBounds (l.attackKnob);
    bodyKnob.setBounds (l.bodyKnob);
    airKnob.setBounds (l.airKnob);
    brillianceKnob.setBounds (l.brillianceKnob);
    acousticSwitch->setBounds (l.acousticSwitch);
    reverbSwitch->setBounds (l.reverbSwitch);

    const juce::Font stageCaptionFont (l.stageCaptionFontHeight, juce::Font::bold);
    const std::pair<juce::Label*, juce::Rectangle<int>> stageCaptions[] = {
        { &inputGainLabel, l.inputGainLabel }, { &outputGainLabel, l.outputGainLabel },
        { &piezoMicLabel, l.piezoMicLabel },   { &attackLabel, l.attackLabel },
        { &bodyLabel, l.bodyLabel },           { &airLabel, l.airLabel },
        { &brillianceLabel, l.brillianceLabel }, { &acousticLabel, l.acousticLabel },
        { &reverbLabel, l.reverbLabel },
    };
    for (const auto& [label, bounds] : stageCaptions)
    {
        label->setBounds (bounds);
        label->setColour (juce::Label::textColourId, cream);
        if (label->getFont() != stageCaptionFont)
        {
            label->setFont (stageCaptionFont);
            label->repaint();
        }
    }

    rescalePictures();
}

void CorvaneEditor::showPresets()
{
    presetsSidebar.content->rebuild();
    presetsSidebar.setBounds (getLocalBounds());
    presetsSidebar.setVisible (true);
    presetsSidebar.toFront (false);
}

void CorvaneEditor::showSettings()
{
    settingsOverlay.setBounds (getLocalBounds());
    settingsOverlay.setVisible (true);
    settingsOverlay.toFront (true);
}

void CorvaneEditor::presetLoaded (const juce::String& name)
{
    presetNameLabel.setText (name, juce::dontSendNotification);
    currentPresetName = name;
    loadedPresetValues.clear();
    for (auto* parameter : audioProcessor.getParameters())
        loadedPresetValues.push_back (parameter->getValue());
}

bool CorvaneEditor::parametersStillAsLoaded() const
{
    const auto& parameters = audioProcessor.getParameters();
    if (loadedPresetValues.size() != static_cast<size_t> (parameters.size()))
        return false;
    size_t index = 0;
    for (const auto* parameter : parameters)
        if (parameter->getValue() != loadedPresetValues[index++])
            return false;
    return true;
}

void CorvaneEditor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    // May arrive on any thread: only post the check to the message thread.
    juce::Component::SafePointer<CorvaneEditor> safeThis (this);
    juce::MessageManager::callAsync ([safeThis]
    {
        if (safeThis != nullptr)
            safeThis->markIfPresetModified();
    });
}

void CorvaneEditor::markIfPresetModified()
{
    const auto shown = presetNameLabel.getText();
    // A preset's own values reaching the tree (the framework copies them in
    // on its timer, after the load) change nothing; anything else does.
    if (shown != "Custom" && shown == currentPresetName && ! parametersStillAsLoaded())
        presetNameLabel.setText ("Custom", juce::dontSendNotification);
}

void CorvaneEditor::updateRecorderState()
{
    struct Look
    {
        bool recording;
        const char* status;
        juce::uint32 colour;
    };
    static const Look looks[] = {
        { false, "READY", 0xFF33CC33 },      // stopped
        { true, "RECORDING", 0xFFCC3333 },   // recording
        { false, "PAUSED", 0xFFD4A042 },     // paused
    };
    const auto state = audioProcessor.recorder.recordState.load();
    if (state < Recorder::stopped || state > Recorder::paused)
        return;

    // Every tick calls this: the panel repaints only when its look changes.
    const auto& look = looks[state];
    if (recorderPanel.isRecording() != look.recording)
        recorderPanel.setRecording (look.recording);
    if (recorderPanel.statusText != look.status || recorderPanel.statusColour != juce::Colour (look.colour))
    {
        recorderPanel.statusText = look.status;
        recorderPanel.statusColour = juce::Colour (look.colour);
        recorderPanel.repaint();
    }
}

juce::String CorvaneEditor::recordingTimeText (double seconds)
{
    const auto whole = static_cast<int> (seconds);
    return juce::String::formatted ("%02d:%02d", whole / 60, whole % 60);
}

std::vector<float> CorvaneEditor::levelColumns (const std::array<std::atomic<float>, 256>& ring, int written, int columns)
{
    constexpr int ringSize = 256;
    std::vector<float> levels (static_cast<size_t> (juce::jmax (columns, 0)), 0.0f);
    for (int i = 0; i < columns; ++i)
    {
        const auto k = written - ringSize + (i * ringSize) / columns;
        const auto index = ((k % ringSize) + ringSize) % ringSize;
        levels[static_cast<size_t> (i)] = ring[static_cast<size_t> (index)].load (std::memory_order_relaxed);
    }
    return levels;
}

void CorvaneEditor::adoptNativeTitleBar()
{
    // Once per process: the standalone window swaps its own title bar (with
    // the wrapper's Options menu) for the system's. A plug-in host's window
    // is the host's business, even when it is a framework window too.
    static bool adjusted = false;
    if (adjusted || audioProcessor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
    {
        window->setUsingNativeTitleBar (true);
        window->setTitleBarHeight (0);
        window->resized();
        window->repaint (window->getTitleBarArea());
        adjusted = true;
    }
}

void CorvaneEditor::timerCallback()
{
    adoptNativeTitleBar();
    updateRecorderState();

    // The panel is repainted only when what it shows has changed, so an idle
    // window costs next to nothing.
    if (auto time = recordingTimeText (audioProcessor.recorder.recordedSeconds.load()); time != recorderPanel.timeText)
    {
        recorderPanel.timeText = std::move (time);
        recorderPanel.repaint();
    }

    const auto written = audioProcessor.peakHistoryCounter.load();
    if (const auto columns = recorderPanel.displayBounds.getWidth(); columns > 0)
    {
        if (auto levels = levelColumns (audioProcessor.peakHistory, written, columns); levels != recorderPanel.levels)
        {
            recorderPanel.levels = std::move (levels);
            recorderPanel.repaint();
        }
    }

    if (tunerActive)
    {
        tunerStrip.frequency = audioProcessor.tunerFrequency.load();
        tunerStrip.note = audioProcessor.tunerNote.load();
        tunerStrip.cents += (audioProcessor.tunerCents.load() - tunerStrip.cents) * 0.25f;
        tunerStrip.repaint();
    }
}

void CorvaneEditor::launchRecordingsFolderChooser()
{
    recordingsFolderChooser = std::make_shared<juce::FileChooser> ("Select recordings folder",
                                                                   audioProcessor.getRecordingsFolder(), "", true);
    juce::Component::SafePointer<CorvaneEditor> safeThis (this);
    recordingsFolderChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                          [safeThis] (const juce::FileChooser& chooser)
                                          {
                                              auto* editor = safeThis.getComponent();
                                              if (editor == nullptr)
                                                  return;
                                              const auto chosen = chooser.getResult();
                                              std::shared_ptr<juce::FileChooser> finished;
                                              finished.swap (editor->recordingsFolderChooser);
                                              if (chosen.getFullPathName().isNotEmpty() && chosen.exists())
                                                  editor->audioProcessor.setRecordingsFolder (chosen);
                                          });
}

void CorvaneEditor::switchTunerOn()
{
    tunerButton.setToggleState (true, juce::sendNotificationSync);
}
