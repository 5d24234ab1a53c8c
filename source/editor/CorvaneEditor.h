#pragma once

#include "editor/CapoLatencyCaption.h"
#include "editor/EditorLayout.h"
#include "editor/EditorSizeLimits.h"
#include "editor/EqSwitch.h"
#include "editor/FooterKnob.h"
#include "editor/PedalboardBackdrop.h"
#include "editor/PedalboardPictures.h"
#include "editor/PresetTracker.h"
#include "editor/RecorderPresenter.h"
#include "editor/TunerButton.h"
#include "editor/WavUseQuestion.h"
#include "ui/FineDragSlider.h"
#include "ui/AdvancedRecorderPanel.h"
#include "ui/AudioSettingsOverlay.h"
#include "ui/EQPanel.h"
#include "ui/FilmstripKnobLookAndFeel.h"
#include "ui/FootswitchButton.h"
#include "ui/LampSwitch.h"
#include "ui/PremiumKnobLookAndFeel.h"
#include "ui/PresetsSidebar.h"
#include "ui/RealtimeTunerStrip.h"
#include "ui/CapturePanel.h"
#include "ui/VoicingPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

#include <memory>

class CorvaneProcessor;

// The pedalboard: a stage picture carrying the six tone knobs, the piezo/mic
// toggle and the two footswitches, a header with the preset name, the
// voicing and the settings, and a footer with seven small knobs (the last
// the body image's mix), the tuner and the equaliser switch; beside the
// transpose knob, the capo's quality switch and the latency that mode adds.
// It builds, binds and places the controls; the controls draw themselves.
// A 66 ms timer copies what the audio side publishes (recorder state and
// time, levels, tuner, latency) into the panels.
class CorvaneEditor final : public juce::AudioProcessorEditor,
                            public juce::FileDragAndDropTarget,
                            private juce::Timer
{
public:
    explicit CorvaneEditor (CorvaneProcessor& processorToEdit);
    // The processor's editor factory: a new editor the caller owns.
    static juce::AudioProcessorEditor* create (CorvaneProcessor& processorToEdit);
    ~CorvaneEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Escape closes an open overlay.
    bool keyPressed (const juce::KeyPress& key) override;

    // The footer's tuner switch, on and off.
    void toggleTuner();

    static juce::String transposeText (double semitones);

    // The panels, for tests and tools that look at them.
    AdvancedRecorderPanel& getRecorderPanel() noexcept { return recorderPanel; }
    RealtimeTunerStrip& getTunerStrip() noexcept { return tunerStrip; }
    PresetsSidebar& getPresetsSidebar() noexcept { return presetsSidebar; }
    AudioSettingsOverlay& getSettingsOverlay() noexcept { return settingsOverlay; }
    VoicingPanel& getVoicingPanel() noexcept { return voicingPanel; }
    CapturePanel& getCapturePanel() noexcept { return capturePanel; }
    EQPanel& getEqPanel() noexcept { return eqPanel; }
    EqSwitch& getEqSwitch() noexcept { return eqSwitch; }
    LampSwitch& getCapoQualitySwitch() noexcept { return capoQualitySwitch; }
    const juce::Label& getCapoLatencyCaption() const noexcept { return capoLatencyCaption; }
    RecorderPresenter& getRecorderPresenter() noexcept { return recorderPresenter; }
    juce::String getPresetLabelText() const { return presetNameLabel.getText(); }
    void showPresets();
    void showSettings();
    void showVoicing();
    void showCapture();

    // A file dropped on the window: a model file loads the model; a WAV file
    // is asked about (a body image or an impulse response). The voicing
    // panel opens to say what happened.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    using WavUse = ::WavUse;
    // How the window asks what a dropped WAV file is; by default a dialog.
    std::function<void (const juce::File&, std::function<void (WavUse)>)> askWhatAWavIs;
    // As a click on the tuner button does.
    void switchTunerOn();
    // What a change of the parameter tree does, once it reaches the message
    // thread: the preset name turns to "Custom" unless the change was the
    // loaded preset's own values arriving.
    void markIfPresetModified() { presetTracker.checkForChanges(); }
    // One timer tick, as the timer runs it.
    void refreshFromProcessor() { timerCallback(); }

private:
    using SliderAttachment = juce::SliderParameterAttachment;
    using ButtonAttachment = juce::ButtonParameterAttachment;

    void setUpStageKnob (juce::Slider& knob);
    std::unique_ptr<SliderAttachment> attachSlider (juce::Slider& slider, const char* parameterId);
    std::unique_ptr<ButtonAttachment> attachButton (juce::Button& button, const char* parameterId);
    void refreshCapoLatency();
    void rescalePictures();
    void timerCallback() override;
    void openOverlay (juce::Component& overlay);
    void closeOverlay (juce::Component& overlay);
    // The panels that cover the editor: Escape closes the open one.
    std::array<juce::Component*, 4> overlays() noexcept;

    CorvaneProcessor& audioProcessor;

    const PedalboardPictures pictures;

    FineDragSlider inputGainKnob, outputGainKnob, attackKnob, bodyKnob, airKnob, brillianceKnob;
    juce::Label inputGainLabel, outputGainLabel, attackLabel, bodyLabel, airLabel, brillianceLabel,
        piezoMicLabel, acousticLabel, reverbLabel;
    juce::ImageButton piezoMicButton;
    std::unique_ptr<FootswitchButton> acousticSwitch, reverbSwitch;

    std::unique_ptr<SliderAttachment> inputGainAttachment, outputGainAttachment, attackAttachment, bodyAttachment,
        airAttachment, brillianceAttachment;
    std::unique_ptr<ButtonAttachment> acousticAttachment, reverbAttachment, piezoMicAttachment;

    FilmstripKnobLookAndFeel filmstripKnobLnf;
    PremiumKnobLookAndFeel premiumKnobLnf;

    FooterKnob transposeKnob;
    LampSwitch capoQualitySwitch { "HQ" };
    CapoLatencyCaption capoLatencyCaption;
    std::unique_ptr<ButtonAttachment> capoQualityAttachment;
    FooterKnob gateKnob, compKnob, doublerKnob, globalInKnob, imageKnob, globalOutKnob;

    AdvancedRecorderPanel recorderPanel;
    RecorderPresenter recorderPresenter;
    juce::ImageButton presetsButton;
    juce::Label presetNameLabel;
    PresetTracker presetTracker;
    PresetsSidebar presetsSidebar;
    EQPanel eqPanel;

    juce::ImageButton settingsButton;
    AudioSettingsOverlay settingsOverlay;
    juce::TextButton voicingButton { "VOICING" };
    VoicingPanel voicingPanel;
    CaptureSession captureSession;
    CapturePanel capturePanel;

    TunerButton tunerButton { pictures.tuningFork };
    RealtimeTunerStrip tunerStrip;
    bool tunerActive = false;

    EqSwitch eqSwitch;
    EditorSizeLimits sizeLimits;
    juce::LookAndFeel_V4 tooltipLook;
    juce::TooltipWindow tooltips { this, 700 };

    juce::Rectangle<int> stageBounds;

    // Everything behind the controls, drawn once per size at the display's scale.
    PedalboardBackdrop backdrop { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneEditor)
};
