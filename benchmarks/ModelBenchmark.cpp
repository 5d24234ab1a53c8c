// The neural model and impulse-response stages: a 256-tap Linear model; an
// 8192-tap response through the stage, through the direct form and through
// juce::dsp::Convolution; and the whole chain with both.

#include "RealTimeFactor.h"

#include "app/CorvaneProcessor.h"
#include "engine/ParamIDs.h"
#include "model/dsp/ImpulseResponse.h"
#include "dsp/PartitionedConvolver.h"
#include "model/nam/Linear.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int taps = 8192;

// The fixed seed gives the same taps on every call, so the cases compare like with like. The
// envelope falls to exp (-4.9), about 0.007, at the last tap.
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
    // A JUCE output stream opens an existing file at its end, so a file left by an earlier call
    // must go first or the new data would be appended to it.
    file.deleteFile();
    const auto response = decayingResponse();
    // The writer takes ownership of the released stream. It is destroyed when the function
    // returns, which completes the WAV header and closes the file before the caller reads it.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (file.createOutputStream().release(), sampleRate, 1, 32, {}, 0));
    writer->writeFromAudioSampleBuffer (response, 0, taps);
    return file;
}

// One block of repeatable noise within 0.1 of zero, in double because the direct form and the
// Linear model take double samples. The benchmarks make it once and feed the same block in every
// iteration.
std::vector<double> guitarNoise (int numSamples)
{
    std::vector<double> samples (static_cast<size_t> (numSamples));
    juce::Random random (1);
    for (auto& sample : samples)
        sample = (random.nextDouble() - 0.5) * 0.2;
    return samples;
}

// The response as the stage holds it at a device rate: resampled from the
// 48 kHz file, scaled and cut to 8192 taps.
dsp::ImpulseResponse responseAt (double rate)
{
    // The file is written anew on each call. At 192 kHz its 8192 taps would resample to 32768, so
    // the cut leaves the same number of taps as at 48 kHz and the cases differ in rate, not in
    // length.
    return dsp::ImpulseResponse (responseFile().getFullPathName().toStdString(), rate);
}

// The response's taps through the partitioned convolution the chain plays
// them with; arguments: rate, block size.
void impulseResponseStage (benchmark::State& state)
{
    const auto rate = static_cast<double> (state.range (0));
    const auto blockSize = static_cast<int> (state.range (1));
    const auto response = responseAt (rate);
    // getTaps holds the response last tap first; reading it backwards gives setResponse the taps
    // in time order.
    const std::vector<float> natural (response.getTaps().rbegin(), response.getTaps().rend());
    dsp::PartitionedConvolver convolver;
    convolver.setResponse (natural.data(), natural.size());
    const auto noise = guitarNoise (blockSize);
    const std::vector<float> input (noise.begin(), noise.end());
    std::vector<float> output (input.size());

    for (auto _ : state)
    {
        convolver.process (input.data(), output.data(), blockSize);
        benchmark::DoNotOptimize (output[0]);
    }
    reportRealTimeFactor (state, blockSize, rate);
}

// The direct form, the reference; arguments: rate, block size.
void impulseResponseDirectForm (benchmark::State& state)
{
    const auto rate = static_cast<double> (state.range (0));
    const auto blockSize = static_cast<int> (state.range (1));
    auto response = responseAt (rate);
    const auto input = guitarNoise (blockSize);
    // process takes an array of channel pointers, here with a single channel.
    const double* inputs[] { input.data() };

    for (auto _ : state)
        benchmark::DoNotOptimize (response.process (inputs, 1, blockSize)[0][0]);
    reportRealTimeFactor (state, blockSize, rate);
}

// The framework's convolution with the same taps, neither trimmed nor
// normalised.
void juceConvolution (benchmark::State& state)
{
    const auto rate = static_cast<double> (state.range (0));
    const auto blockSize = static_cast<int> (state.range (1));
    const auto stage = responseAt (rate);
    const auto& reversed = stage.getTaps();
    const auto length = static_cast<int> (reversed.size());
    juce::AudioBuffer<float> response (1, length);
    // Turns the taps back into time order: with 8192 of them, sample 0 comes from element 8191.
    for (int i = 0; i < length; ++i)
        response.setSample (0, i, reversed[reversed.size() - 1 - static_cast<size_t> (i)]);

    juce::dsp::Convolution convolution;
    convolution.prepare ({ rate, static_cast<juce::uint32> (blockSize), 1 });
    // The response is declared at the rate given to prepare and is not trimmed, so the convolution
    // neither resamples nor shortens it. The wait below depends on that, because it compares the
    // loaded size with length.
    convolution.loadImpulseResponse (std::move (response), rate, juce::dsp::Convolution::Stereo::no,
                                     juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);

    juce::AudioBuffer<float> block (1, blockSize);
    juce::dsp::AudioBlock<float> audio (block);
    // The response is loaded in the background and swapped in by process.
    for (int attempt = 0; attempt < 1000 && convolution.getCurrentIRSize() != length; ++attempt)
    {
        // With 2 ms of sleep after each try, the loader gets at least two seconds before the case
        // is given up.
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    if (convolution.getCurrentIRSize() != length)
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
        // The convolution replaces the block in place, so the input has to be copied in again each
        // time. Without this, every iteration would filter the previous output. The copy is part
        // of the measured time.
        for (int i = 0; i < blockSize; ++i)
            block.setSample (0, i, static_cast<float> (input[static_cast<size_t> (i)]));
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
    }
    reportRealTimeFactor (state, blockSize, rate);
}

// The whole block callback with the acoustic chain on at its defaults, a
// 256-tap Linear model and the response; argument: block size at 48 kHz.
void chainWithModelAndResponse (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    std::string weights;
    // The weights 0.5, 0.25, 0.166667 and so on, joined by commas with none before the first.
    // There must be as many as the receptive_field in the JSON below, since the model has no bias.
    for (int i = 0; i < 256; ++i)
        weights += (i == 0 ? "" : ",") + std::to_string (0.5 / (i + 1));
    const auto model = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tambrel-bench-256.nam");
    model.replaceWithText (R"({"version": "0.5.4", "architecture": "Linear", "config": {"receptive_field": 256, "bias": false}, "weights": [)"
                           + weights + "]}");

    CorvaneProcessor processor;
    // Both files are loaded before prepareToPlay, and a failure of either skips the case, so that
    // a chain lacking one of them is never reported as the whole.
    if (! processor.voicing().loadModel (model.getFullPathName()) || ! processor.voicing().loadImpulseResponse (responseFile().getFullPathName()))
    {
        state.SkipWithError ("the model or the response did not load");
        return;
    }
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    auto* bypass = processor.parameters.getParameter (ParamIDs::bypass);
    // Despite its name, this parameter at 1 switches the chain on; the pass-through benchmark sets
    // it to 0.
    bypass->setValueNotifyingHost (1.0f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (1);
    for (auto _ : state)
    {
        // Fresh noise goes into channel 0 only, and drawing it counts towards the measured time.
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (0, i, (random.nextFloat() - 0.5f) * 0.2f);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealTimeFactor (state, blockSize);
}

void linearModel256 (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    std::vector<float> weights (256);
    for (size_t i = 0; i < weights.size(); ++i)
        weights[i] = 1.0f / static_cast<float> (i + 1);
    // One input, one output and 256 taps without a bias, so the weights are exactly the taps. The
    // model is built directly here, with no file to parse.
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

// Side by side, at 48 and 192 kHz in blocks of 64 and 512.
BENCHMARK (impulseResponseStage)->ArgsProduct ({ { 48000, 192000 }, { 64, 512 } });
// The same four cases as the stage above, so each has a counterpart to compare with. A block of 64
// lasts 1333 us at 48 kHz but only 333 us at 192 kHz.
BENCHMARK (impulseResponseDirectForm)->ArgsProduct ({ { 48000, 192000 }, { 64, 512 } });
BENCHMARK (juceConvolution)->ArgsProduct ({ { 48000, 192000 }, { 64, 512 } });
BENCHMARK (linearModel256)->Arg (64)->Arg (512);
BENCHMARK (chainWithModelAndResponse)->Arg (64)->Arg (512);
