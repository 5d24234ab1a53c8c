#pragma once

#include "engine/MonoBiquad.h"

#include <vector>

// High-frequency exciter: the signal above 7.5 kHz is saturated and added
// back. `brilliance` sets both the level (0.2 b) and the drive (3 b + 1).
class Exciter
{
public:
    // Prepares the high-pass and sizes the scratch buffer for the largest block.
    void prepare (const juce::dsp::ProcessSpec& spec);

    void updateHighPass (double sampleRate) noexcept;

    void process (float* samples, int numSamples, float brilliance) noexcept;

private:
    MonoBiquad exciterHighPass;
    std::vector<float> exciterScratch;
};
