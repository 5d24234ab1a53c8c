/*
 * Builds the pedalboard window, binds its controls to the processor's parameters, places them and
 * keeps them up to date. Moves of the bound controls reach the parameters through attachments,
 * while readings the processor publishes come back through the timer. The overlays share one way
 * of opening and closing, which hands the keyboard focus back to the editor so that Escape works.
 * A resize computes one layout, places the children by it and ends with the backdrop. The
 * constructor must finish its wiring before it sets the size, and the destructor undoes that
 * wiring before the members go.
 */
#include "editor/CorvaneEditor.h"

#include "app/CorvaneProcessor.h"
#include "editor/BoardCaption.h"
#include "editor/SwitchHalo.h"
#include "engine/ParamIDs.h"
#include "ui/ImageButtonLook.h"
#include "ui/Palette.h"
#include "ui/ParameterAttachments.h"
#include "ui/StandaloneHost.h"

namespace
{
constexpr int defaultWidth = 1600, defaultHeight = 900;
// Width over height, used by resized when the stage picture is not valid, so that no division by a
// zero height can happen.
constexpr float fallbackStageAspect = 0.6666667f;
} // namespace

juce::AudioProcessorEditor* CorvaneEditor::create (CorvaneProcessor& processorToEdit)
{
    return new CorvaneEditor (processorToEdit);
}

// Members are built in the order the header declares them, not in the order of this list. That
// order matters: premiumKnobLnf has to come before the footer knobs that are given it,
// recorderPanel before recorderPresenter, captureSession before capturePanel, and pictures before
// tunerButton.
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
      recorderPresenter (processorToEdit.recorder(), processorToEdit.levelTap(), [&processorToEdit] { return processorToEdit.startRecording(); },
                         recorderPanel),
      presetTracker (processorToEdit.parameters, "Default Voss"),
      presetsSidebar (processorToEdit.parameters), voicingPanel (processorToEdit.voicing()), captureSession (processorToEdit),
      capturePanel (captureSession, processorToEdit.captureTake()),
      eqSwitch (processorToEdit.parameters)
{
    filmstripKnobLnf.setFilmstrip (pictures.knobFilmstrip);
    // The casts give the braced list a single element type; three pointers to different classes
    // would not compile here.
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

    ImageButtonLook::set (piezoMicButton, pictures.piezoOff, pictures.piezoOn, 1.0f, 1.0f, 1.0f);
    // Each click has to flip the toggle state, because that state is what the button's attachment
    // writes to the parameter.
    piezoMicButton.setClickingTogglesState (true);
    addAndMakeVisible (piezoMicButton);
    piezoMicAttachment = attachButton (piezoMicButton, ParamIDs::piezoMic);

    // Both footswitches are created here and not with the members, and resized uses them without a
    // null check, so they must exist before setSize is called below.
    acousticSwitch = std::make_unique<FootswitchButton> ("Acoustic", pictures.pedalUp, pictures.pedalDown, pictures.ledOff, pictures.ledOn);
    addAndMakeVisible (*acousticSwitch);
    acousticAttachment = attachButton (*acousticSwitch, ParamIDs::bypass);
    acousticSwitch->setTitle ("Acoustic");
    acousticSwitch->setTooltip ("Acoustic: the acoustic chain on or off");
    reverbSwitch = std::make_unique<FootswitchButton> ("Reverb", pictures.pedalUp, pictures.pedalDown, pictures.ledOff, pictures.ledOn);
    addAndMakeVisible (*reverbSwitch);
    reverbAttachment = attachButton (*reverbSwitch, ParamIDs::reverbOn);

    addAndMakeVisible (transposeKnob);
    auto& transposeDial = transposeKnob.getKnob();
    // With the wheel off, scrolling over the dial cannot change the transposition by accident.
    transposeDial.setScrollWheelEnabled (false);
    // Over the parameter's own text, which the attachment installed.
    transposeDial.textFromValueFunction = transposeText;
    // A new text function does not change text that is already shown, so the readout is refreshed
    // by hand.
    transposeDial.updateText();
    // The capo's quality mode: in tune, but played late by the latency
    // shown under the switch while it is on.
    addAndMakeVisible (capoQualitySwitch);
    capoQualityAttachment = attachButton (capoQualitySwitch, ParamIDs::capoQuality);
    // After the attachment, which installs the parameter's own tooltip.
    capoQualitySwitch.setTooltip ("High-quality capo: in tune, adds latency");
    // Added without being made visible: showLatency decides that, and the refresh on the next line
    // gives the caption its first state.
    addChildComponent (capoLatencyCaption);
    refreshCapoLatency();
    for (auto* knob : { &gateKnob, &compKnob, &doublerKnob, &globalInKnob, &globalOutKnob, &imageKnob })
        addAndMakeVisible (*knob);

    addAndMakeVisible (recorderPanel);

    eqPanel.attachToParameters (audioProcessor.parameters);
    eqPanel.setControlsEnabled (true);
    addAndMakeVisible (eqPanel);

    ImageButtonLook::set (presetsButton, pictures.logo, pictures.logo, 1.0f, 0.85f, 0.7f);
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
    // Saving and loading tell the tracker the same thing, so a preset that was just saved counts
    // as the loaded one.
    presetsSidebar.onPresetLoaded = presetsSidebar.onPresetSaved = [this] (const juce::String& name)
    { presetTracker.presetLoaded (name); };
    presetsSidebar.onCloseRequested = [this] { closeOverlay (presetsSidebar); };
    // These two hooks let the processor's voicing add to a preset's tree on saving and read it
    // back on loading.
    presetsSidebar.addToSavedPreset = [this] (juce::ValueTree& tree) { audioProcessor.voicing().addVoicing (tree); };
    presetsSidebar.restoreFromLoadedPreset = [this] (const juce::ValueTree& tree) { return audioProcessor.voicing().restoreVoicing (tree); };
    addChildComponent (presetsSidebar);

    ImageButtonLook::set (settingsButton, pictures.gear, pictures.gear, 1.0f, 0.85f, 0.6f);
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
    // Only a click clears the old message. The timer and a dropped file call showVoicing without
    // clearing, because there the panel opens to show a message.
    voicingButton.onClick = [this]
    {
        voicingPanel.clearMessage();
        showVoicing();
    };
    addAndMakeVisible (voicingButton);
    voicingPanel.onCloseRequested = [this] { closeOverlay (voicingPanel); };
    // The voicing panel is hidden directly and not through closeOverlay, as opening the capture
    // panel grabs the keyboard focus anyway.
    voicingPanel.onCaptureRequested = [this]
    {
        voicingPanel.setVisible (false);
        showCapture();
    };
    addChildComponent (voicingPanel);
    capturePanel.onCloseRequested = [this] { closeOverlay (capturePanel); };
    addChildComponent (capturePanel);
    askWhatAWavIs = WavUseQuestion::askInADialog;

    StandaloneHost::unmuteInputIfFeedbackFlagged();
    // Said once, on the recorder's message line, which the player sees
    // without it standing in the way.
    if (const auto notice = StandaloneHost::keepUnreadableSettings(); notice.isNotEmpty())
        recorderPanel.setMessage (notice, true);

    // A window opens on the tuner as the processor has it: an earlier window
    // may have left it on.
    tunerActive = audioProcessor.tunerTap().enabled.load();
    // Set without a notification and before onClick is assigned, so that taking over the state
    // does not run toggleTuner, which writes to the processor.
    tunerButton.setToggleState (tunerActive, juce::dontSendNotification);
    tunerButton.showOn (tunerActive);
    tunerButton.onClick = [this] { toggleTuner(); };
    addAndMakeVisible (tunerButton);
    addAndMakeVisible (tunerStrip);

    eqSwitch.onSwitched = [this] (bool on)
    {
        eqPanel.setControlsEnabled (on);
        // The editor paints the halo, not the switch, so a repaint of the switch's own area would
        // leave old glow around its edges.
        repaint (eqSwitch.getBounds().expanded (4));   // its halo
    };
    // Replaces the enabled state set earlier with the one the switch has now; from here on
    // onSwitched keeps the two together.
    eqPanel.setControlsEnabled (eqSwitch.isOn());
    addAndMakeVisible (eqSwitch);

    // Tab moves through the controls; keys nobody else takes (Escape) end here.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setWantsKeyboardFocus (true);
    startTimer (66);
    setConstrainer (&sizeLimits);
    setOpaque (true);   // the backdrop covers every pixel
    // This calls resized at once, so it stays after the creation of everything that resized
    // places.
    setSize (defaultWidth, defaultHeight);
    // The first argument lets the window be resized, the second leaves out the corner grip.
    setResizable (true, false);
}

// Takes the wiring apart by hand while every member still exists. The timer stops first so that no
// tick meets a half-dismantled editor. The look-and-feels come last: filmstripKnobLnf is declared
// after the stage knobs and is therefore destroyed before them.
CorvaneEditor::~CorvaneEditor()
{
    stopTimer();
    // The base class outlives sizeLimits, a member of this class, so it must not keep a pointer to
    // it.
    setConstrainer (nullptr);

    // Attachments before the controls they bind, in a fixed order.
    for (auto* attachment : { &inputGainAttachment, &outputGainAttachment, &attackAttachment, &bodyAttachment,
                              &airAttachment, &brillianceAttachment })
        attachment->reset();
    for (auto* attachment : { &acousticAttachment, &reverbAttachment, &piezoMicAttachment, &capoQualityAttachment })
        attachment->reset();

    // These callbacks capture this and reach other members, so they are emptied before any member
    // is destroyed.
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

// Only positive values get a written sign: 2.0 gives "+2 st", 0.0 gives "0 st" and -3.0 gives "-3
// st". The fraction is dropped, so 1.9 gives "+1 st" and -0.5 gives "0 st".
juce::String CorvaneEditor::transposeText (double semitones)
{
    const auto n = static_cast<int> (semitones);   // truncated towards zero
    return (n > 0 ? "+" + juce::String (n) : juce::String (n)) + " st";
}

void CorvaneEditor::refreshCapoLatency()
{
    // The processor reports the latency as the parameter changes, whoever
    // changes it (this switch, a preset, the host, automation).
    const auto* quality = audioProcessor.parameters.getRawParameterValue (ParamIDs::capoQuality);
    // A parameter that is not found counts as off, and 0.5 splits the raw values 0 and 1 of a
    // switch. The number passed on is the whole latency the processor reports, so the caption is
    // only as current as that report.
    capoLatencyCaption.showLatency (quality != nullptr && quality->load() > 0.5f, audioProcessor.getLatencySamples(),
                                    audioProcessor.getSampleRate());
}

void CorvaneEditor::setUpStageKnob (juce::Slider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The slider does not own the look it is given, which is why the destructor unhooks it again.
    knob.setLookAndFeel (&filmstripKnobLnf);
    // The knob has no text box: its value shows beside it while it moves.
    knob.setPopupDisplayEnabled (true, false, this);
    addAndMakeVisible (knob);
}

// Slider and parameter follow each other for as long as the returned object is held. Resetting it
// ends the link, so the result must be stored in a member.
std::unique_ptr<CorvaneEditor::SliderAttachment> CorvaneEditor::attachSlider (juce::Slider& slider, const char* parameterId)
{
    return ParameterAttachments::attach (audioProcessor.parameters, parameterId, slider);
}

std::unique_ptr<CorvaneEditor::ButtonAttachment> CorvaneEditor::attachButton (juce::Button& button, const char* parameterId)
{
    return ParameterAttachments::attach (audioProcessor.parameters, parameterId, button);
}

// Runs from the button's onClick, when the button has already changed, so it reads the toggle
// state and does not flip it. Called directly, it only applies the button's present state once
// more.
void CorvaneEditor::toggleTuner()
{
    const auto on = tunerButton.getToggleState();
    tunerActive = on;
    audioProcessor.tunerTap().enabled.store (on);
    tunerButton.showOn (on);
    if (! on)
    {
        // The published reading is put back to its empty values, so the last note is not left
        // there for the next time the tuner is switched on.
        audioProcessor.tunerTap().frequency.store (0.0f);
        audioProcessor.tunerTap().note.store (-1);
        audioProcessor.tunerTap().cents.store (0.0f);
        // With tunerActive false the timer no longer feeds the strip, so it gets its last reading
        // here. The factor equals one timer step towards zero: 20 cents become 15.
        tunerStrip.setReading (0.0f, -1, tunerStrip.getCents() * 0.75f);
    }
    repaint();
}

// The halos go over the backdrop but under the controls, since children are painted after their
// parent. The backdrop comes first and has to fill the whole area, as the editor declared itself
// opaque.
void CorvaneEditor::paint (juce::Graphics& g)
{
    backdrop.paint (g);
    SwitchHalo::paint (g, tunerButton.getBounds(), tunerActive);
    SwitchHalo::paint (g, eqSwitch.getBounds(), eqSwitch.isOn());
}

// Must run after stageBounds is set, which is why resized calls it last; earlier, the backdrop
// would get the stage position of the previous size.
void CorvaneEditor::rescalePictures()
{
    // The backdrop draws its pictures at the display's scale when it paints.
    backdrop.setPictures (pictures.background, pictures.stage);
    backdrop.setLayout (getLocalBounds(), stageBounds);
}

void CorvaneEditor::resized()
{
    const auto& stage = pictures.stage;
    // Without the casts this would be a division of whole numbers: a picture of 800 by 1200 would
    // give 0 and not 0.667.
    const auto aspect = stage.isValid()
                            ? static_cast<float> (stage.getWidth()) / static_cast<float> (stage.getHeight())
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
    // Each row ties a knob to its own dial and caption rectangles. A footer knob left out of this
    // table would not be placed at all.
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
        // Many sizes give the same caption height, and then the label keeps its font and needs no
        // extra repaint.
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
    // Rebuilt at each opening and before it is shown, so the sidebar does not come up with the
    // content of the last time.
    presetsSidebar.content->rebuild();
    openOverlay (presetsSidebar);
}

void CorvaneEditor::showSettings()
{
    openOverlay (settingsOverlay);
}

void CorvaneEditor::timerCallback()
{
    // The editor is in no window yet while its constructor runs, so this is asked on each tick
    // instead; the call has to bear being repeated.
    if (audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        StandaloneHost::adoptNativeTitleBar (*this);
    recorderPresenter.refresh();
    eqSwitch.refresh();
    refreshCapoLatency();

    // Said once, in the panel that shows what plays instead (a state may be
    // restored before the editor opens or while it is open).
    if (const auto notices = audioProcessor.takeNotices(); ! notices.isEmpty())
    {
        // The panel is refreshed and opened first, so that the notices are the last thing put into
        // it. It comes to the front even if another overlay is open.
        showVoicing();
        voicingPanel.showProblem (notices.joinIntoString (" "));
    }

    if (tunerActive)
    {
        // Each tick moves the shown cents a quarter of the way to the published value, which calms
        // the display: from 0 towards 20 it goes to 5, then 8.75, then about 11.6. Frequency and
        // note are passed on unsmoothed.
        const auto cents = tunerStrip.getCents();
        tunerStrip.setReading (audioProcessor.tunerTap().frequency.load(), audioProcessor.tunerTap().note.load(),
                               cents + (audioProcessor.tunerTap().cents.load() - cents) * 0.25f);
    }
}

void CorvaneEditor::showVoicing()
{
    voicingPanel.refresh();
    openOverlay (voicingPanel);
}

void CorvaneEditor::showCapture()
{
    openOverlay (capturePanel);
}

// Takes exactly one file and judges it by its extension alone, in upper or lower case, without
// opening it. What the file holds is first looked at after the drop.
bool CorvaneEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (files.size() != 1)
        return false;
    const juce::File file (files[0]);
    return file.hasFileExtension ("wav;nam;json");
}

void CorvaneEditor::filesDropped (const juce::StringArray& files, int, int)
{
    // The test is repeated because this method can also be called without a drag that asked first;
    // it also guarantees that files[0] exists.
    if (! isInterestedInFileDrag (files))
        return;
    const juce::File file (files[0]);
    // After the test above, a file that is not a WAV can only be .nam or .json, so it goes to the
    // model loader without a question.
    if (! file.hasFileExtension ("wav"))
    {
        voicingPanel.loadModel (file);
        showVoicing();
        return;
    }
    // The answer may come after the window has closed. The safe pointer turns null by then, and
    // the file is captured by value so that it outlives this call.
    juce::Component::SafePointer<CorvaneEditor> safeThis (this);
    askWhatAWavIs (file, [safeThis, file] (WavUse use)
                   {
                       auto* editor = safeThis.getComponent();
                       // With no choice made, nothing is loaded and the voicing panel stays as it
                       // was.
                       if (editor == nullptr || use == WavUse::none)
                           return;
                       if (use == WavUse::bodyImage)
                           editor->voicingPanel.chooseImage (file.getFullPathName());
                       else
                           editor->voicingPanel.loadImpulseResponse (file);
                       editor->showVoicing();
                   });
}

void CorvaneEditor::openOverlay (juce::Component& overlay)
{
    // Sized at each opening, because resized passes over hidden overlays and the window may have
    // changed since the last time.
    overlay.setBounds (getLocalBounds());
    overlay.setVisible (true);
    // False keeps the overlay from taking the focus, which goes to the editor on the next line.
    overlay.toFront (false);
    grabKeyboardFocus();   // Escape closes it
}

// Hiding the overlay takes the focus away from any control inside it, so the editor claims it
// again and goes on receiving keys.
void CorvaneEditor::closeOverlay (juce::Component& overlay)
{
    overlay.setVisible (false);
    grabKeyboardFocus();
}

// Both resized and keyPressed go by this list, so a new overlay must be added here and the array
// size raised in the header as well.
std::array<juce::Component*, 4> CorvaneEditor::overlays() noexcept
{
    return { &presetsSidebar, &settingsOverlay, &voicingPanel, &capturePanel };
}

// One press closes one overlay, the first visible one in the order of overlays(); two open ones
// take two presses. False passes the key on to whoever is next, so Escape is used up only when it
// closed something.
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
    // The synchronous notification runs onClick, and with it toggleTuner, before this returns. If
    // the button is already on, nothing changes and no click is sent.
    tunerButton.setToggleState (true, juce::sendNotificationSync);
}
