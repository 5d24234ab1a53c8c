#pragma once

#include "dsp/BiquadDesigns.h"

#include <juce_dsp/juce_dsp.h>

// A second-order IIR filter in the framework's per-channel duplicator: one
// shared coefficient set, one filter state per prepared channel. The chain
// is mono, so only the first state ever runs.
class MonoBiquad
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Copies a design into the shared coefficient set; the filter state is
    // kept. Does nothing while there is no coefficient set.
    void setDesign (const BiquadDesigns::Design& design) noexcept;

    // Runs the first filter state over the samples; the framework then snaps
    // tiny state values to zero.
    void process (float* samples, int numSamples) noexcept;

    const juce::dsp::IIR::Coefficients<float>* coefficients() const noexcept { return filter.state.get(); }

private:
    juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>> filter;
};
