#include "editor/CorvaneEditor.h"

#include "app/CorvaneProcessor.h"
#include "editor/BoardCaption.h"
#include "ui/StandaloneHost.h"
#include "engine/ParamIDs.h"
#include "ui/ImageButtonLook.h"
#include "ui/Palette.h"
#include "ui/ParameterAttachments.h"

#include <BinaryData.h>

namespace
{
constexpr int defaultWidth = 1600, defaultHeight = 900;
constexpr float fallbackStageAspect = 0.6666667f;


juce::Image embeddedImage (const void* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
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

juce::AudioProcessorEditor* CorvaneEditor::create (CorvaneProcessor& processorToEdit)
{
    return new CorvaneEditor (processorToEdit);
}

CorvaneEditor::CorvaneEditor (CorvaneProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit), audioProcessor (processorToEdit),
      transposeKnob (processorToEdit.parameters, ParamIDs::capo, "TRANSPOSE", premiumKnobLnf, 400),
      gateKnob (processorToEdit.parameters, ParamIDs::gateThresh, "GATE", premiumKnobLnf, 100),
      compKnob (processorToEdit.parameters, ParamIDs::compAmount, "COMP", premiumKnobLnf, 150),
      doublerKnob (processorToEdit.parameters, ParamIDs::doublerSpread, "DOUBLER", premiumKnobLnf, 150),
      globalInKnob (processorToEdit.parameters, ParamIDs::globalIn, "INPUT", premiumKnobLnf, 200),
      // How much of the body image (the guitar's own body) plays.
      imageKnob (processorToEdit.parameters, ParamIDs::bodyMix, "IMAGE", premiumKnobLnf, 150),
      globalOutKnob (processorToEdit.parameters, ParamIDs::globalOut, "OUTPUT", premiumKnobLnf, 200),
      recorderPresenter (processorToEdit, recorderPanel),
      presetTracker (processorToEdit.parameters, "Default Voss"),
      presetsSidebar (processorToEdit.parameters), voicingPanel (processorToEdit), capturePanel (processorToEdit),
      eqSwitch (processorToEdit.parameters)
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
    for (auto* look : { static_cast<juce::LookAndFeel*> (&filmstripKnobLnf), static_cast<juce::LookAndFeel*> (&premiumKnobLnf),
                        static_cast<juce::LookAndFeel*> (&tooltipLook) })
        Palette::styleReadouts (*look);
    tooltips.setLookAndFeel (&tooltipLook);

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
        BoardCaption::setUp (*label);
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }
    for (auto* knob : { &inputGainKnob, &outputGainKnob, &attackKnob, &bodyKnob, &airKnob, &brillianceKnob })
        setUpStageKnob (*knob);

    ImageButtonLook::set (piezoMicButton, piezoOffImage, piezoOnImage, 1.0f, 1.0f, 1.0f);
    piezoMicButton.setClickingTogglesState (true);
    addAndMakeVisible (piezoMicButton);
    piezoMicAttachment = attachButton (piezoMicButton, ParamIDs::piezoMic);

    acousticSwitch = std::make_unique<FootswitchButton> ("Acoustic", pedalUpImage, pedalDownImage, ledOffImage, ledOnImage);
    addAndMakeVisible (*acousticSwitch);
    acousticAttachment = attachButton (*acousticSwitch, ParamIDs::bypass);
    acousticSwitch->setTitle ("Acoustic");
    acousticSwitch->setTooltip ("Acoustic: the acoustic chain on or off");
    reverbSwitch = std::make_unique<FootswitchButton> ("Reverb", pedalUpImage, pedalDownImage, ledOffImage, ledOnImage);
    addAndMakeVisible (*reverbSwitch);
    reverbAttachment = attachButton (*reverbSwitch, ParamIDs::reverbOn);

    addAndMakeVisible (transposeKnob);
    auto& transposeDial = transposeKnob.getKnob();
    transposeDial.setScrollWheelEnabled (false);
    // Over the parameter's own text, which the attachment installed.
    transposeDial.textFromValueFunction = transposeText;
    transposeDial.updateText();
    // The capo's quality mode: in tune, but played late by the latency
    // shown under the switch while it is on.
    addAndMakeVisible (capoQualitySwitch);
    capoQualityAttachment = attachButton (capoQualitySwitch, ParamIDs::capoQuality);
    // After the attachment, which installs the parameter's own tooltip.
    capoQualitySwitch.setTooltip ("High-quality capo: in tune, adds latency");
    BoardCaption::setUp (capoLatencyCaption);
    capoLatencyCaption.setJustificationType (juce::Justification::centred);
    capoLatencyCaption.setColour (juce::Label::textColourId, Palette::gold);
    addChildComponent (capoLatencyCaption);
    refreshCapoLatency();
    for (auto* knob : { &gateKnob, &compKnob, &doublerKnob, &globalInKnob, &globalOutKnob, &imageKnob })
        addAndMakeVisible (*knob);

    addAndMakeVisible (recorderPanel);

    eqPanel.attachToParameters (audioProcessor.parameters);
    eqPanel.setControlsEnabled (true);
    addAndMakeVisible (eqPanel);

    const auto logo = embeddedImage (BinaryData::logo_icon_png, BinaryData::logo_icon_pngSize);
    ImageButtonLook::set (presetsButton, logo, logo, 1.0f, 0.85f, 0.7f);
    presetsButton.onClick = [this] { showPresets(); };
    presetsButton.setTitle ("Presets");
    presetsButton.setTooltip ("Presets: load, save and delete");
    addAndMakeVisible (presetsButton);
    presetNameLabel.setText (presetTracker.getShownName(), juce::dontSendNotification);
    presetNameLabel.setFont (juce::Font (14.0f, juce::Font::bold));
    presetNameLabel.setColour (juce::Label::textColourId, Palette::cream);
    presetNameLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (presetNameLabel);
    presetTracker.onNameChanged = [this] (const juce::String& name) { presetNameLabel.setText (name, juce::dontSendNotification); };
    presetsSidebar.onPresetLoaded = presetsSidebar.onPresetSaved = [this] (const juce::String& name)
    { presetTracker.presetLoaded (name); };
    presetsSidebar.onCloseRequested = [this] { closeOverlay (presetsSidebar); };
    presetsSidebar.addToSavedPreset = [this] (juce::ValueTree& tree) { audioProcessor.addVoicing (tree); };
    presetsSidebar.restoreFromLoadedPreset = [this] (const juce::ValueTree& tree) { return audioProcessor.restoreVoicing (tree); };
    addChildComponent (presetsSidebar);

    const auto gear = embeddedImage (BinaryData::settings_icon_png, BinaryData::settings_icon_pngSize);
    ImageButtonLook::set (settingsButton, gear, gear, 1.0f, 0.85f, 0.6f);
    addAndMakeVisible (settingsButton);
    settingsOverlay.onCloseRequested = [this] { closeOverlay (settingsOverlay); };
    settingsButton.onClick = [this] { showSettings(); };
    settingsButton.setTitle ("Audio settings");
    settingsButton.setTooltip ("Audio settings: device, inputs, outputs, rate and buffer");
    addChildComponent (settingsOverlay);

    voicingButton.setColour (juce::TextButton::buttonColourId, Palette::darkBrown.withAlpha (0.55f));
    voicingButton.setColour (juce::TextButton::textColourOffId, Palette::cream);
    voicingButton.setColour (juce::ComboBox::outlineColourId, Palette::copper.withAlpha (0.6f));
    voicingButton.setTitle ("Voicing");
    voicingButton.setTooltip ("Voicing: the body image, the neural model and the impulse response (or drop a file here)");
    voicingButton.onClick = [this]
    {
        voicingPanel.clearMessage();
        showVoicing();
    };
    addAndMakeVisible (voicingButton);
    voicingPanel.onCloseRequested = [this] { closeOverlay (voicingPanel); };
    voicingPanel.onCaptureRequested = [this]
    {
        voicingPanel.setVisible (false);
        showCapture();
    };
    addChildComponent (voicingPanel);
    capturePanel.onCloseRequested = [this] { closeOverlay (capturePanel); };
    addChildComponent (capturePanel);
    askWhatAWavIs = [] (const juce::File& file, std::function<void (WavUse)> use)
    {
        auto* window = new juce::AlertWindow ("A WAV file", "Use \"" + file.getFileName() + "\" as", juce::MessageBoxIconType::QuestionIcon);
        window->addButton ("Body image", 1);
        window->addButton ("Impulse response", 2);
        window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        window->enterModalState (true, juce::ModalCallbackFunction::create ([use] (int result)
                                 { use (result == 1 ? WavUse::bodyImage : result == 2 ? WavUse::impulseResponse : WavUse::none); }),
                                 true);
    };

    StandaloneHost::unmuteInputIfFeedbackFlagged();
    // Said once, on the recorder's message line, which the player sees
    // without it standing in the way.
    if (const auto notice = StandaloneHost::keepUnreadableSettings(); notice.isNotEmpty())
        recorderPanel.setMessage (notice, true);

    // A window opens on the tuner as the processor has it: an earlier window
    // may have left it on.
    tunerImage = embeddedImage (BinaryData::diapason_white_png, BinaryData::diapason_white_pngSize);
    tunerActive = audioProcessor.tunerEnabled.load();
    tunerButton.setToggleState (tunerActive, juce::dontSendNotification);
    setTunerButtonLook (tunerActive);
    tunerButton.setComponentID ("tuner");
    tunerButton.setTitle ("Tuner");
    tunerButton.setTooltip ("Tuner on or off");
    tunerButton.setClickingTogglesState (true);
    tunerButton.onClick = [this] { toggleTuner(); };
    addAndMakeVisible (tunerButton);
    addAndMakeVisible (tunerStrip);

    eqSwitch.setColour (juce::TextButton::buttonColourId, Palette::transparent);
    eqSwitch.setColour (juce::TextButton::buttonOnColourId, Palette::transparent);
    eqSwitch.setColour (juce::TextButton::textColourOffId, juce::Colour (0x99F2F0D5));
    eqSwitch.setColour (juce::TextButton::textColourOnId, Palette::cream);
    eqSwitch.setColour (juce::ComboBox::outlineColourId, Palette::transparent);
    // The button draws neither fill nor outline, so its corners never show;
    // marking its edges connected only narrows the framework's text indents,
    // so "EQ" still fits (instead of "...") when the window is small.
    eqSwitch.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    eqSwitch.onSwitched = [this] (bool on)
    {
        eqPanel.setControlsEnabled (on);
        repaint (eqSwitch.getBounds().expanded (4));   // its halo
    };
    eqPanel.setControlsEnabled (eqSwitch.isOn());
    addAndMakeVisible (eqSwitch);

    // Tab moves through the controls; keys nobody else takes (Escape) end here.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setWantsKeyboardFocus (true);
    startTimer (66);
    setConstrainer (&sizeLimits);
    setOpaque (true);   // the backdrop covers every pixel
    setSize (defaultWidth, defaultHeight);
    setResizable (true, false);
}

CorvaneEditor::~CorvaneEditor()
{
    stopTimer();
    setConstrainer (nullptr);

    // Attachments before the controls they bind, in a fixed order.
    for (auto* attachment : { &inputGainAttachment, &outputGainAttachment, &attackAttachment, &bodyAttachment,
                              &airAttachment, &brillianceAttachment })
        attachment->reset();
    for (auto* attachment : { &acousticAttachment, &reverbAttachment, &piezoMicAttachment, &capoQualityAttachment })
        attachment->reset();

    for (auto* button : { static_cast<juce::Button*> (&presetsButton), static_cast<juce::Button*> (&settingsButton),
                          static_cast<juce::Button*> (&tunerButton) })
        button->onClick = nullptr;
    eqSwitch.onSwitched = nullptr;
    presetTracker.onNameChanged = nullptr;
    presetsSidebar.onPresetLoaded = presetsSidebar.onPresetSaved = nullptr;
    presetsSidebar.addToSavedPreset = nullptr;
    presetsSidebar.restoreFromLoadedPreset = nullptr;
    presetsSidebar.onCloseRequested = nullptr;
    settingsOverlay.onCloseRequested = nullptr;
    voicingPanel.onCloseRequested = nullptr;
    voicingPanel.onCaptureRequested = nullptr;
    capturePanel.onCloseRequested = nullptr;
    voicingButton.onClick = nullptr;

    tooltips.setLookAndFeel (nullptr);
    // No knob may point at a look-and-feel member once those are gone.
    for (auto* knob : { &inputGainKnob, &outputGainKnob, &attackKnob, &bodyKnob, &airKnob, &brillianceKnob })
        knob->setLookAndFeel (nullptr);
}

juce::String CorvaneEditor::transposeText (double semitones)
{
    const auto n = static_cast<int> (semitones);   // truncated towards zero
    return (n > 0 ? "+" + juce::String (n) : juce::String (n)) + " st";
}

juce::String CorvaneEditor::latencyText (int latencySamples, double sampleRate)
{
    if (latencySamples <= 0 || sampleRate <= 0.0)
        return {};
    return "+" + juce::String (juce::roundToInt (1000.0 * latencySamples / sampleRate)) + " ms";
}

void CorvaneEditor::refreshCapoLatency()
{
    // The processor reports the latency as the parameter changes, whoever
    // changes it (this switch, a preset, the host, automation).
    const auto* quality = audioProcessor.parameters.getRawParameterValue (ParamIDs::capoQuality);
    const auto on = quality != nullptr && quality->load() > 0.5f;
    const auto text = on ? latencyText (audioProcessor.getLatencySamples(), audioProcessor.getSampleRate()) : juce::String();
    capoLatencyCaption.setText (text, juce::dontSendNotification);
    capoLatencyCaption.setVisible (text.isNotEmpty());
}

void CorvaneEditor::setUpStageKnob (juce::Slider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setLookAndFeel (&filmstripKnobLnf);
    // The knob has no text box: its value shows beside it while it moves.
    knob.setPopupDisplayEnabled (true, false, this);
    addAndMakeVisible (knob);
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
        ImageButtonLook::set (tunerButton, tunerImage, tunerImage, 0.8f, 0.9f, 0.7f);
    else
        ImageButtonLook::set (tunerButton, tunerImage, tunerImage, 0.6f, 0.75f, 1.0f);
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
        tunerStrip.setReading (0.0f, -1, tunerStrip.getCents() * 0.75f);
    }
    repaint();
}

void CorvaneEditor::paint (juce::Graphics& g)
{
    backdrop.paint (g);
    paintHalo (g, tunerButton.getBounds(), tunerActive);
    paintHalo (g, eqSwitch.getBounds(), eqSwitch.isOn());
}

void CorvaneEditor::rescalePictures()
{
    // The backdrop draws its pictures at the display's scale when it paints.
    backdrop.setPictures (backgroundImage, stageImage);
    backdrop.setLayout (getLocalBounds(), stageBounds);
}

void CorvaneEditor::resized()
{
    const auto aspect = stageImage.isValid()
                            ? static_cast<float> (stageImage.getWidth()) / static_cast<float> (stageImage.getHeight())
                            : fallbackStageAspect;
    const auto l = EditorLayout::compute (getWidth(), getHeight(), aspect);

    // An open overlay follows the window's size.
    for (auto* overlay : overlays())
        if (overlay->isVisible())
            overlay->setBounds (getLocalBounds());

    presetsButton.setBounds (l.presetsButton);
    presetNameLabel.setBounds (l.presetNameLabel);
    settingsButton.setBounds (l.settingsButton);
    voicingButton.setBounds (l.voicingButton);

    const juce::Font footerCaptionFont (l.footerCaptionFontHeight, juce::Font::bold);
    const std::tuple<FooterKnob*, juce::Rectangle<int>, juce::Rectangle<int>> footerKnobs[] = {
        { &globalInKnob, l.globalInKnob, l.globalInLabel },    { &globalOutKnob, l.globalOutKnob, l.globalOutLabel },
        { &transposeKnob, l.transposeKnob, l.transposeLabel }, { &gateKnob, l.gateKnob, l.gateLabel },
        { &compKnob, l.compKnob, l.compLabel },                { &doublerKnob, l.doublerKnob, l.doublerLabel },
        { &imageKnob, l.imageKnob, l.imageLabel },
    };
    for (const auto& [knob, dialBounds, captionBounds] : footerKnobs)
        knob->place (dialBounds, captionBounds, footerCaptionFont);
    capoQualitySwitch.setBounds (l.capoQualitySwitch);
    capoLatencyCaption.setBounds (l.capoLatencyCaption);
    capoLatencyCaption.setFont (juce::Font (l.capoLatencyFontHeight));
    tunerButton.setBounds (l.tunerButton);
    tunerStrip.setBounds (l.tunerStrip);
    tunerStrip.setVisible (true);
    eqSwitch.setBounds (l.eqButton);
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
        label->setColour (juce::Label::textColourId, Palette::cream);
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
    grabKeyboardFocus();   // Escape closes it
}

void CorvaneEditor::showSettings()
{
    settingsOverlay.setBounds (getLocalBounds());
    settingsOverlay.setVisible (true);
    settingsOverlay.toFront (false);
    grabKeyboardFocus();   // Escape closes it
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
    recorderPresenter.refresh();
    eqSwitch.refresh();
    refreshCapoLatency();

    // Said once, in the panel that shows what plays instead (a state may be
    // restored before the editor opens or while it is open).
    if (const auto notices = audioProcessor.takeNotices(); ! notices.isEmpty())
    {
        showVoicing();
        voicingPanel.showProblem (notices.joinIntoString (" "));
    }

    if (tunerActive)
    {
        const auto cents = tunerStrip.getCents();
        tunerStrip.setReading (audioProcessor.tunerFrequency.load(), audioProcessor.tunerNote.load(),
                               cents + (audioProcessor.tunerCents.load() - cents) * 0.25f);
    }
}

void CorvaneEditor::showVoicing()
{
    voicingPanel.refresh();
    voicingPanel.setBounds (getLocalBounds());
    voicingPanel.setVisible (true);
    voicingPanel.toFront (false);
    grabKeyboardFocus();   // Escape closes it
}

void CorvaneEditor::showCapture()
{
    capturePanel.setBounds (getLocalBounds());
    capturePanel.setVisible (true);
    capturePanel.toFront (false);
    grabKeyboardFocus();   // Escape closes it
}

bool CorvaneEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (files.size() != 1)
        return false;
    const juce::File file (files[0]);
    return file.hasFileExtension ("wav;nam;json");
}

void CorvaneEditor::filesDropped (const juce::StringArray& files, int, int)
{
    if (! isInterestedInFileDrag (files))
        return;
    const juce::File file (files[0]);
    if (! file.hasFileExtension ("wav"))
    {
        voicingPanel.loadModel (file);
        showVoicing();
        return;
    }
    juce::Component::SafePointer<CorvaneEditor> safeThis (this);
    askWhatAWavIs (file, [safeThis, file] (WavUse use)
                   {
                       auto* editor = safeThis.getComponent();
                       if (editor == nullptr || use == WavUse::none)
                           return;
                       if (use == WavUse::bodyImage)
                           editor->voicingPanel.chooseImage (file.getFullPathName());
                       else
                           editor->voicingPanel.loadImpulseResponse (file);
                       editor->showVoicing();
                   });
}

void CorvaneEditor::closeOverlay (juce::Component& overlay)
{
    overlay.setVisible (false);
    grabKeyboardFocus();
}

std::array<juce::Component*, 4> CorvaneEditor::overlays() noexcept
{
    return { &presetsSidebar, &settingsOverlay, &voicingPanel, &capturePanel };
}

bool CorvaneEditor::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
        for (auto* overlay : overlays())
            if (overlay->isVisible())
            {
                closeOverlay (*overlay);
                return true;
            }
    return false;
}

void CorvaneEditor::switchTunerOn()
{
    tunerButton.setToggleState (true, juce::sendNotificationSync);
}
