/*
 * Feeds arbitrary bytes to the WAV reader, the model loader and the state restore, and plays audio
 * through whatever they accept. Refused input is a normal outcome and ends quietly, while trouble
 * shows as a crash, a sanitizer report or an abort. The WAV target goes through a scratch file
 * because its readers take a path; the other two work from memory.
 */
#include "FuzzTargets.h"

#include "app/CorvaneProcessor.h"

#include "model/dsp/ImpulseResponse.h"
#include "io/WavReader.h"
#include "model/nam/ModelFileText.h"
#include "model/nam/ModelLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace FuzzTargets
{
namespace
{
// Blocks of a full and of an odd length.
constexpr int blockLengths[] { 64, 7 };

// The process id keeps fuzzers running side by side apart. Calls within one process share the
// path, so they must not overlap.
std::string scratchFile()
{
    return (std::filesystem::temp_directory_path() / ("tambrel-fuzz-" + std::to_string (getpid()) + ".wav")).string();
}
} // namespace

void wavFile (const std::uint8_t* data, std::size_t size)
{
    const auto path = scratchFile();
    {
        // The inner scope closes the file, and so flushes it, before it is read. Truncation drops
        // the tail of a longer earlier input.
        std::ofstream file (path, std::ios::binary | std::ios::trunc);
        file.write (reinterpret_cast<const char*> (data), static_cast<std::streamsize> (size));
    }

    std::vector<float> samples;
    double sampleRate = 0.0;
    if (dsp::loadWav (path, samples, sampleRate) != dsp::WavLoadResult::Success)
        return;

    // Must hold at least as many frames as the largest entry in blockLengths.
    const std::vector<double> input (64, 0.5);
    for (const auto targetRate : { 48000.0, 44100.0 })
    {
        // Opens the file by path again, so the scratch file has to stay in place until here.
        dsp::ImpulseResponse response (path, targetRate);
        if (! response.usable())
            continue;

        const double* inputs[] { input.data() };
        for (const auto frames : blockLengths)
            response.process (inputs, 1, frames);
    }
}

void modelJson (const std::uint8_t* data, std::size_t size)
{
    try
    {
        // As the loader reads a file's text, nesting bound included.
        const auto root = nam::parseModelText (std::string (reinterpret_cast<const char*> (data), size));
        nam::ModelFileData record;
        const auto model = nam::loadModelJson (root, record);
        if (model == nullptr)
            return;

        // Prepares for blocks of up to 64 frames, the size of the buffers below, so blockLengths
        // must not exceed it.
        model->reset (48000.0, 64);
        const auto channelBuffers = [] (int count)
        { return std::vector<std::vector<double>> (static_cast<size_t> (count), std::vector<double> (64, 0.25)); };
        auto inputBuffers = channelBuffers (model->getNumInputChannels());
        auto outputBuffers = channelBuffers (model->getNumOutputChannels());

        // These point into the inner vectors, which must not be resized while the model runs.
        std::vector<const double*> inputs;
        for (const auto& buffer : inputBuffers)
            inputs.push_back (buffer.data());
        std::vector<double*> outputs;
        for (auto& buffer : outputBuffers)
            outputs.push_back (buffer.data());

        for (const auto frames : blockLengths)
            model->process (inputs.data(), outputs.data(), frames);
    }
    catch (const std::exception&)
    {
        // Refusing a file with an error is the expected outcome.
    }
}
void savedState (const std::uint8_t* data, std::size_t size)
{
    // A new processor for each input, so a finding depends on these bytes alone.
    CorvaneProcessor processor;
    processor.setStateInformation (data, static_cast<int> (size));

    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        // getValue is normalised, hence the range 0 to 1. NaN passes both comparisons, so it needs
        // the finite check.
        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            std::abort();
    }

    // prepareToPlay doesn't set the rate and block size that JUCE's base class reports, so they
    // are set first, as a host does.
    processor.setRateAndBufferSizeDetails (48000.0, 64);
    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    // A single full-scale impulse in an otherwise silent block.
    block.setSample (0, 0, 1.0f);
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 64; ++i)
            if (! std::isfinite (block.getSample (channel, i)))
                std::abort();
}
} // namespace FuzzTargets
