#pragma once

#include <vector>

// Test tones that look like a guitar to a pitch detector: rich in
// harmonics, some with a fundamental weaker than the second harmonic.
namespace GuitarSignals
{
enum class Kind
{
    sawtooth,         // every harmonic, 1/n in amplitude
    pluckedString,    // Karplus-Strong: a decaying string, harmonics fading faster
    weakFundamental   // harmonics 0.3, 1, 0.2, 0.5, 0.15, 0.1: the octave dominates, and half
                      // the period correlates almost as well as the period
};

const char* nameOf (Kind kind);

std::vector<float> make (Kind kind, float frequencyHz, int numSamples, double sampleRate, float amplitude = 0.5f);

// MIDI note (A4 = 440 Hz = 69) and cents of a frequency.
double semitonesOf (double frequencyHz);
double centsBetween (double measuredHz, double expectedHz);
} // namespace GuitarSignals
