#pragma once

#include <juce_graphics/juce_graphics.h>

// Where every control of the pedalboard goes for a window of a given size:
// a header band, a footer band and the stage picture between them with a
// panel on each side. All proportions are of the window (or of the stage
// picture, for the stage's own controls), computed in 32-bit floats and
// truncated, so the same size always gives the same pixels.
struct EditorLayout
{
    using Rect = juce::Rectangle<int>;

    // stageAspect: the stage picture's width / height.
    static EditorLayout compute (int width, int height, float stageAspect);

    // The dark bands at the top and the bottom, which paint draws too.
    static int headerHeightFor (int height);
    static int footerHeightFor (int height);

    // The height of the footer knobs' value line, at the bottom of each knob.
    static constexpr int footerValueHeight = 16;

    int headerHeight = 0, footerHeight = 0, stageTopMargin = 0;

    // Header.
    Rect presetsButton, presetNameLabel, settingsButton;
    Rect voicingButton;   // left of the settings, opens the voicing panel

    // Footer: the two global knobs at the ends, the tuner, the four effect
    // knobs centred as a group, the body image's knob after them, the
    // equaliser switch. The capo's quality switch stands just left of the
    // transpose knob, level with its dial, and the latency it adds shows
    // under it, on the line of the knob's value.
    Rect globalInKnob, globalInLabel, globalOutKnob, globalOutLabel;
    Rect tunerButton, tunerStrip;
    Rect transposeKnob, gateKnob, compKnob, doublerKnob;
    Rect transposeLabel, gateLabel, compLabel, doublerLabel;
    Rect capoQualitySwitch, capoLatencyCaption;
    float capoLatencyFontHeight = 0.0f;
    Rect imageKnob, imageLabel;
    Rect eqButton;
    float footerCaptionFontHeight = 0.0f;

    // Stage: the picture, the side panels and the controls on the picture.
    Rect stageBounds, recorderPanel, eqPanel;
    Rect inputGainKnob, outputGainKnob, piezoMicButton;
    Rect attackKnob, bodyKnob, airKnob, brillianceKnob;
    Rect acousticSwitch, reverbSwitch;
    Rect inputGainLabel, outputGainLabel, piezoMicLabel;
    Rect attackLabel, bodyLabel, airLabel, brillianceLabel;
    Rect acousticLabel, reverbLabel;
    float stageCaptionFontHeight = 0.0f;
};
