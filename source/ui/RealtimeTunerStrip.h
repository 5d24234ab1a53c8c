#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The footer's tuner display: a scale of ticks either side of a note box,
// a fixed centre mark and a needle that leans flat (left) or sharp (right).
// It only paints what its owner last wrote.
class RealtimeTunerStrip final : public juce::Component
{
public:
    float frequency = 0.0f;   // Hz; 0 means nothing detected
    int note = -1;            // MIDI note number (A4 = 69); -1 means none
    float cents = 0.0f;       // deviation from the note, as smoothed by the owner

    // "A4", "C-1": sharps only, octave = note / 12 - 1.
    static juce::String noteName (int midiNote);
    // "+3.2c", "-12.5c", "+0.0c".
    static juce::String centsText (float cents);
    // Green within 3 cents, gold within 12, red beyond.
    static juce::Colour needleColour (float cents);

    void paint (juce::Graphics& g) override;
};
