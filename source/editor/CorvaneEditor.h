#pragma once

#include "editor/EditorLayout.h"
#include "ui/AdvancedRecorderPanel.h"
#include "ui/AudioSettingsOverlay.h"
#include "ui/EQPanel.h"
#include "ui/FilmstripKnobLookAndFeel.h"
#include "ui/FootswitchButton.h"
#include "ui/PremiumKnobLookAndFeel.h"
#include "ui/PresetsSidebar.h"
#include "ui/RealtimeTunerStrip.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

class CorvaneProcessor;

// The pedalboard: a stage picture carrying the six tone knobs, the piezo/mic
// toggle and the two footswitches, a header with the preset name and the
// settings, and a footer with six small knobs, the tuner and the equaliser
// switch. It builds, binds and places the controls; the controls draw
// themselves. A 66 ms timer copies what the audio side publishes (recorder
// state and time, levels, tuner) into the panels.
class CorvaneEditor final : public juce::AudioProcessorEditor,
                            private juce::Timer,
                            private juce::ValueTree::Listener
{
public:
    explicit CorvaneEditor (CorvaneProcessor& processorToEdit);
    ~CorvaneEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The footer's switches: the tuner on and off, and the equaliser, which
    // zeroes its twelve parameters when switched off and restores them when
    // switched on again.
    void toggleTuner();
    void toggleEq();

    static juce::String transposeText (double semitones);
    // "%02d:%02d" of whole seconds: 75.9 s reads 01:15, 6000 s 100:00.
    static juce::String recordingTimeText (double seconds);
    // The level columns of the recorder screen, oldest first, from the ring
    // of block peaks and the number of peaks written so far.
    static std::vector<float> levelColumns (const std::array<std::atomic<float>, 256>& ring, int written, int columns);

    void updateRecorderState();
    void launchRecordingsFolderChooser();

    // The panels, for tests and tools that look at them.
    AdvancedRecorderPanel& getRecorderPanel() noexcept { return recorderPanel; }
    RealtimeTunerStrip& getTunerStrip() noexcept { return tunerStrip; }
    PresetsSidebar& getPresetsSidebar() noexcept { return presetsSidebar; }
    AudioSettingsOverlay& getSettingsOverlay() noexcept { return settingsOverlay; }
    EQPanel& getEqPanel() noexcept { return eqPanel; }
    juce::String getPresetLabelText() const { return presetNameLabel.getText(); }
    void showPresets();
    void showSettings();
    // As a click on the tuner button does.
    void switchTunerOn();
    // What a change of the parameter tree does, once it reaches the message
    // thread: the preset name turns to "Custom" unless the change was the
    // loaded preset's own values arriving.
    void markIfPresetModified();
    // One timer tick, as the timer runs it.
    void refreshFromProcessor() { timerCallback(); }

private:
    using SliderAttachment = juce::SliderParameterAttachment;
    using ButtonAttachment = juce::ButtonParameterAttachment;

    static void setUpCaption (juce::Label& caption);
    void setUpStageKnob (juce::Slider& knob);
    void setUpFooterKnob (juce::Slider& knob, juce::Label& caption, const juce::String& text,
                          std::unique_ptr<SliderAttachment>& attachment, const char* parameterId,
                          double minimum, double maximum, double interval, int decimals,
                          const juce::String& suffix, int dragSensitivity);
    std::unique_ptr<SliderAttachment> attachSlider (juce::Slider& slider, const char* parameterId);
    std::unique_ptr<ButtonAttachment> attachButton (juce::Button& button, const char* parameterId);
    void setTunerButtonLook (bool on);
    void rescalePictures();
    void timerCallback() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void adoptNativeTitleBar();
    void presetLoaded (const juce::String& name);
    bool parametersStillAsLoaded() const;

    CorvaneProcessor& audioProcessor;

    juce::Image stageImage, backgroundImage;
    juce::Image pedalUpImage, pedalDownImage, ledOffImage, ledOnImage;
    juce::Image piezoOffImage, piezoOnImage;

    juce::Slider inputGainKnob, outputGainKnob, attackKnob, bodyKnob, airKnob, brillianceKnob;
    juce::Label inputGainLabel, outputGainLabel, attackLabel, bodyLabel, airLabel, brillianceLabel,
        piezoMicLabel, acousticLabel, reverbLabel;
    juce::ImageButton piezoMicButton;
    std::unique_ptr<FootswitchButton> acousticSwitch, reverbSwitch;

    std::unique_ptr<SliderAttachment> inputGainAttachment, outputGainAttachment, attackAttachment, bodyAttachment,
        airAttachment, brillianceAttachment;
    std::unique_ptr<ButtonAttachment> acousticAttachment, reverbAttachment, piezoMicAttachment;

    FilmstripKnobLookAndFeel filmstripKnobLnf;
    PremiumKnobLookAndFeel premiumKnobLnf;
    juce::Image knobStripImage;
    std::shared_ptr<juce::FileChooser> recordingsFolderChooser;

    std::unique_ptr<SliderAttachment> transposeAttachment;
    juce::Slider transposeKnob;
    juce::Label transposeLabel;
    juce::Slider gateKnob;
    juce::Label gateLabel;
    std::unique_ptr<SliderAttachment> gateAttachment;
    juce::Slider compKnob;
    juce::Label compLabel;
    std::unique_ptr<SliderAttachment> compAttachment;
    juce::Slider doublerKnob;
    juce::Label doublerLabel;
    std::unique_ptr<SliderAttachment> doublerAttachment;
    juce::Slider globalInKnob;
    juce::Label globalInLabel;
    std::unique_ptr<SliderAttachment> globalInAttachment;
    juce::Slider globalOutKnob;
    juce::Label globalOutLabel;
    std::unique_ptr<SliderAttachment> globalOutAttachment;

    AdvancedRecorderPanel recorderPanel;
    juce::ImageButton presetsButton;
    juce::Label presetNameLabel;
    juce::String currentPresetName { "Default Voss" };
    PresetsSidebar presetsSidebar;
    EQPanel eqPanel;

    juce::ImageButton settingsButton;
    AudioSettingsOverlay settingsOverlay;

    juce::ImageButton tunerButton;
    juce::Image tunerImage;
    RealtimeTunerStrip tunerStrip;
    bool tunerActive = false;

    juce::TextButton eqButton { "EQ" };
    bool eqEnabled = true;
    std::map<juce::String, float> savedEqValues;

    juce::Rectangle<int> stageBounds;

    // The parameter values right after the last preset load: the tree
    // catching up with them is not a change of the preset.
    std::vector<float> loadedPresetValues;

    // The two big pictures, scaled once per size so a repaint only copies them.
    juce::Image scaledStage, scaledBackground;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneEditor)
};
