#pragma once

#include "ui/ScaledPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The footer's tuner display: a scale of ticks either side of a note box,
// a fixed centre mark and a needle that leans flat (left) or sharp (right).
// It only paints what its owner last set. The scale is a picture made once
// at the display's scale; a new reading repaints only what it changes on
// the screen: the note, the cents (to 0.1 c) and the needle (to a pixel).
class RealtimeTunerStrip final : public juce::Component
{
public:
    // frequency in Hz (0: nothing detected), note as a MIDI number (A4 = 69;
    // -1: none), cents as smoothed by the owner. Repaints only when what the
    // strip shows changes.
    void setReading (float newFrequency, int newNote, float newCents);
    float getFrequency() const noexcept { return frequency; }
    int getNote() const noexcept { return note; }
    float getCents() const noexcept { return cents; }

    // "A4", "C-1": sharps only, octave = note / 12 - 1.
    static juce::String noteName (int midiNote);
    // "+3.2c", "-12.5c", "+0.0c".
    static juce::String centsText (float cents);
    // Green within 3 cents, gold within 12, red beyond.
    static juce::Colour needleColour (float cents);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // What the strip draws for a reading.
    struct Shown
    {
        bool pitch = false;   // a note and a needle, or "--"
        juce::String noteText, centsText;
        juce::Colour colour;
        float needleX = 0.0f;   // on the display's pixel grid
    };
    Shown showingFor (float readingFrequency, int readingNote, float readingCents) const;
    void repaintChanges (const Shown& before, const Shown& after);
    juce::Rectangle<int> needleArea (float needleX) const;
    void paintScale (juce::Graphics& g) const;
    void paintFrame (juce::Graphics& g) const;

    float frequency = 0.0f;
    int note = -1;
    float cents = 0.0f;
    Shown shown;

    // Set in resized(): the strip's proportions, fonts and text boxes.
    float w = 0.0f, h = 0.0f, cx = 0.0f, cy = 0.0f, boxLeft = 0.0f, boxWidth = 0.0f;
    float scaleLeft = 0.0f, scaleRight = 0.0f, markTop = 0.0f, markHeight = 0.0f;
    juce::Font noteFont, centsFont, dashFont;
    juce::Rectangle<int> noteBox, centsBox, dashBox;
    juce::Path pointer;   // the needle's head, for a needle at x = 0
    const juce::String noReading { "--" };

    ScaledPictures pictures { 2 };   // the scale under the needle, the frame over it
    float displayScale = 1.0f;       // of the last paint: the needle's pixel grid
};
