#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The equaliser switched off with its curve kept for later: off puts the
// twelve equaliser values aside and zeroes them, on brings them back. The
// values aside live in the parameter tree as a child of their own, so the
// curve outlives any window, and a saved state (or a preset saved meanwhile)
// keeps it across restarts. Whatever holds the parameter tree can switch it:
// the editor's "EQ" button, a host, a render.
class EqualiserCurveAside
{
public:
    explicit EqualiserCurveAside (juce::AudioProcessorValueTreeState& parameterTree);

    // The tree's child holding the values aside, one property per parameter.
    static const juce::Identifier asideType;

    // What the tree says: a state or preset loaded with the curve aside has
    // the equaliser off.
    bool isAside() const;

    // Aside keeps the values and zeroes them; back gives back the values
    // kept (those that are numbers) and drops the child. Switching to what
    // it is already changes nothing, so a curve aside is never overwritten
    // by the zeros that stand in for it.
    void setAside (bool shouldBeAside);

private:
    void putAside();
    void bringBack();

    juce::AudioProcessorValueTreeState& parameters;
};
