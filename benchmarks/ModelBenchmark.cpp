// The neural model and impulse-response stages: a 256-tap Linear model, and
// an 8192-tap response at 48 kHz next to juce::dsp::Convolution on the same
// response.

#include "RealTimeFactor.h"

#include "model/dsp/ImpulseResponse.h"
#include "model/nam/Linear.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int taps = 8192;

juce::AudioBuffer<float> decayingResponse()
{
    juce::AudioBuffer<float> response (1, taps);
    juce::Random random (3);
    for (int i = 0; i < taps; ++i)
        response.setSample (0, i, (random.nextFloat() - 0.5f) * std::exp (-0.0006f * static_cast<float> (i)));
    return response;
}

juce::File responseFile()
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tambrel-bench-ir.wav");
    file.deleteFile();
    const auto response = decayingResponse();
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (file.createOutputStream().release(), sampleRate, 1, 32, {}, 0));
    writer->writeFromAudioSampleBuffer (response, 0, taps);
    return file;
}

std::vector<double> guitarNoise (int numSamples)
{
    std::vector<double> samples (static_cast<size_t> (numSamples));
    juce::Random random (1);
    for (auto& sample : samples)
        sample = (random.nextDouble() - 0.5) * 0.2;
    return samples;
}

void impulseResponse8192 (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    dsp::ImpulseResponse response (responseFile().getFullPathName().toStdString(), sampleRate);
    response.prepare (1, blockSize);
    const auto input = guitarNoise (blockSize);
    const double* inputs[] { input.data() };

    for (auto _ : state)
        benchmark::DoNotOptimize (response.process (inputs, 1, blockSize)[0][0]);
    reportRealTimeFactor (state, blockSize);
}

void juceConvolution8192 (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    juce::dsp::Convolution convolution;
    convolution.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), 1 });
    convolution.loadImpulseResponse (decayingResponse(), sampleRate, juce::dsp::Convolution::Stereo::no,
                                     juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);

    juce::AudioBuffer<float> block (1, blockSize);
    juce::dsp::AudioBlock<float> audio (block);
    // The response is loaded in the background and swapped in by process.
    for (int attempt = 0; attempt < 1000 && convolution.getCurrentIRSize() != taps; ++attempt)
    {
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    if (convolution.getCurrentIRSize() != taps)
    {
        state.SkipWithError ("the response was not loaded");
        return;
    }
    // Past the cross-fade to the new response.
    for (int i = 0; i < 100; ++i)
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));

    const auto input = guitarNoise (blockSize);
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
            block.setSample (0, i, static_cast<float> (input[static_cast<size_t> (i)]));
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
    }
    reportRealTimeFactor (state, blockSize);
}

void linearModel256 (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    std::vector<float> weights (256);
    for (size_t i = 0; i < weights.size(); ++i)
        weights[i] = 1.0f / static_cast<float> (i + 1);
    nam::Linear model (1, 1, 256, false, weights, sampleRate);
    model.reset (sampleRate, blockSize);

    const auto input = guitarNoise (blockSize);
    std::vector<double> output (input.size());
    const double* inputs[] { input.data() };
    double* outputs[] { output.data() };
    for (auto _ : state)
    {
        model.process (inputs, outputs, blockSize);
        benchmark::DoNotOptimize (output[0]);
    }
    reportRealTimeFactor (state, blockSize);
}
} // namespace

BENCHMARK (impulseResponse8192)->Arg (64)->Arg (512);
BENCHMARK (juceConvolution8192)->Arg (64)->Arg (512);
BENCHMARK (linearModel256)->Arg (64)->Arg (512);
