/*
 * Holds the state shared by all models and the default block processing, which copies input to
 * output. A reset stores the host's settings, sets the block size and then runs silence through
 * the virtual process, so a derived model warms up through its own code. The order matters,
 * because warming up uses the block size just set.
 */
#include "model/nam/DSP.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace nam
{
DSP::DSP (int inputChannels, int outputChannels, double modelSampleRate)
{
    if (inputChannels <= 0 || outputChannels <= 0)
        throw std::runtime_error ("Channel counts must be positive");

    // Each channel gets its own buffers: a corrupt file must not ask for millions.
    if (inputChannels > maxChannels || outputChannels > maxChannels)
        throw std::runtime_error ("Channel counts above " + std::to_string (maxChannels) + " are not supported");

    numInputChannels = inputChannels;
    numOutputChannels = outputChannels;
    expectedSampleRate = modelSampleRate;
}

void DSP::warmUp()
{
    // The call is virtual, so a derived class also sizes its own buffers before the first block.
    if (maxBlockSize == 0)
        setMaxBlockSize (4096);

    const auto samplesToRun = warmUpSamples();
    if (samplesToRun <= 0)
        return;

    const auto blockSize = std::max (maxBlockSize, 1);
    const auto silence = [blockSize] (int channels)
    { return std::vector<std::vector<double>> (static_cast<size_t> (channels), std::vector<double> (static_cast<size_t> (blockSize), 0.0)); };
    auto inputs = silence (numInputChannels);
    auto outputs = silence (numOutputChannels);

    // These pointers refer to the inner vectors' storage, so the vectors must not be resized while
    // they are in use.
    std::vector<const double*> inputPointers;
    for (const auto& channel : inputs)
        inputPointers.push_back (channel.data());
    std::vector<double*> outputPointers;
    for (auto& channel : outputs)
        outputPointers.push_back (channel.data());

    // Only whole blocks are run, so the count is rounded up: 5000 samples at a block size of 4096
    // take two blocks, 8192 samples.
    for (int processed = 0; processed < samplesToRun; processed += blockSize)
        process (inputPointers.data(), outputPointers.data(), blockSize);
}

void DSP::process (const double* const* input, double* const* output, int numFrames)
{
    const auto frames = static_cast<size_t> (std::max (numFrames, 0));
    const auto shared = std::min (numInputChannels, numOutputChannels);
    for (int channel = 0; channel < shared; ++channel)
        std::copy (input[channel], input[channel] + frames, output[channel]);
    for (int channel = shared; channel < numOutputChannels; ++channel)
        std::fill (output[channel], output[channel] + frames, 0.0);
}

void DSP::reset (double sampleRate, int newMaxBlockSize)
{
    hostSampleRate = sampleRate;
    hasHostSampleRate = true;
    setMaxBlockSize (newMaxBlockSize);
    warmUp();
}

// Zero makes warmUp stop after setting the block size; a model that needs settling overrides this.
int DSP::warmUpSamples() const
{
    return 0;
}

void DSP::setMaxBlockSize (int size)
{
    maxBlockSize = size;
}

void DSP::setLoudness (double value)
{
    loudness = value;
    hasLoudness = true;
}

void DSP::setInputLevel (double dBu)
{
    inputLevel = { true, static_cast<float> (dBu) };
}

void DSP::setOutputLevel (double dBu)
{
    outputLevel = { true, static_cast<float> (dBu) };
}
} // namespace nam
