#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What the benchmarks that drive the whole processor share: setting a
// parameter by its plain value, and the signal they feed it.

inline void setPlain (juce::AudioProcessorValueTreeState& parameters, const char* id, float value)
{
    auto* parameter = parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// A fresh guitar-level signal each block, so no stage sees silence.
inline void fillGuitarNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, (random.nextFloat() - 0.5f) * 0.2f);
}
