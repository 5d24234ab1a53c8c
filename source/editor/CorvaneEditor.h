#pragma once

#include "editor/EditorLayout.h"
#include "ui/FilmstripKnobLookAndFeel.h"
#include "ui/FootswitchButton.h"
#include "ui/PremiumKnobLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>

class CorvaneProcessor;

// The pedalboard: a stage picture carrying the six tone knobs, the piezo/mic
// toggle and the two footswitches, a header with the preset name and the
// settings, and a footer with six small knobs, the tuner and the equaliser
// switch. It builds, binds and places the controls; the controls draw
// themselves.
class CorvaneEditor final : public juce::AudioProcessorEditor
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

    juce::ImageButton presetsButton;
    juce::Label presetNameLabel;
    juce::String currentPresetName { "Default Voss" };

    juce::ImageButton settingsButton;

    juce::ImageButton tunerButton;
    juce::Image tunerImage;
    bool tunerActive = false;

    juce::TextButton eqButton { "EQ" };
    bool eqEnabled = true;
    std::map<juce::String, float> savedEqValues;

    juce::Rectangle<int> stageBounds;

    // The two big pictures, scaled once per size so a repaint only copies them.
    juce::Image scaledStage, scaledBackground;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneEditor)
};
