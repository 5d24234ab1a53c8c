#pragma once

#include "engine/CorvaneProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace TestSupport
{
// Sets a parameter to a plain value the way a host does.
void setParameter (juce::AudioProcessor& processor, const juce::String& id, float plainValue);
float getParameter (juce::AudioProcessor& processor, const juce::String& id);

// A layout of inputChannels in and outputChannels out, prepared at the rate.
void prepare (CorvaneProcessor& processor, int inputChannels, int outputChannels,
              double sampleRate = 48000.0, int blockSize = 512);

juce::AudioBuffer<float> sine (int channels, int numSamples, float frequencyHz, float amplitude,
                               double sampleRate = 48000.0);

// A fresh folder under the test's home, removed when the object goes.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

private:
    juce::File folder;
};

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bits = 32);

struct WavContents
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    unsigned int bitsPerSample = 0;
    bool usesFloatingPointData = false;
};
WavContents readWav (const juce::File& file);
} // namespace TestSupport
