// What single blocks cost in the two convolutions of the chain (the impulse
// response after the model, the body image after it), alone and together:
// the median block and the worst one. The work of a convolution repeats
// with its longest partition, so each position in that cycle gets the
// median of its blocks, and the dearest position is the worst block; a
// block the system happened to interrupt is not. Blocks of 64 at 48 kHz.

#include "engine/BodyImage.h"
#include "engine/ModelStage.h"
#include "dsp/PartitionedConvolver.h"
#include "dsp/RealFFT.h"
#include "app/BuiltInFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;
constexpr int cycle = dsp::PartitionedConvolver::tailPartition / blockSize;
constexpr int cyclesMeasured = 4000;

juce::File scratchFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tambrel-bench-blocks");
    folder.createDirectory();
    return folder;
}

// An 8192-tap response: decaying noise, as a cabinet or room.
juce::String longResponseFile()
{
    const auto file = scratchFolder().getChildFile ("ir.wav");
    file.deleteFile();
    juce::AudioBuffer<float> response (1, 8192);
    juce::Random random (3);
    for (int i = 0; i < response.getNumSamples(); ++i)
        response.setSample (0, i, (random.nextFloat() - 0.5f) * std::exp (-0.0006f * static_cast<float> (i)));
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (file.createOutputStream().release(), sampleRate, 1, 32, {}, 0));
    writer->writeFromAudioSampleBuffer (response, 0, response.getNumSamples());
    return file.getFullPathName();
}

// As the chain sets them up, the image half a partition after the response.
std::unique_ptr<ConvolutionSlot> slotFor (ConvolutionSlot::Designer design, const juce::String& file, int tailPhase)
{
    auto slot = std::make_unique<ConvolutionSlot> (std::move (design), tailPhase);
    slot->prepare (sampleRate, blockSize);
    juce::String whyNot;
    if (! slot->load (file, file, whyNot))
        return nullptr;
    slot->adoptPending();
    return slot;
}

double median (std::vector<double> values)
{
    std::nth_element (values.begin(), values.begin() + static_cast<std::ptrdiff_t> (values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Argument: 1 the response, 2 the image, 3 both.
void convolutionBlocks (benchmark::State& state)
{
    const auto which = state.range (0);
    std::vector<std::unique_ptr<ConvolutionSlot>> slots;
    if ((which & 1) != 0)
        slots.push_back (slotFor (&ModelStage::design, longResponseFile(), 0));
    if ((which & 2) != 0)
    {
        using BuiltInFiles::Item;
        const auto written = BuiltInFiles::write (scratchFolder(), Item::steelImage).wasOk();
        slots.push_back (written ? slotFor (&BodyImage::design, BuiltInFiles::fileIn (scratchFolder(), Item::steelImage).getFullPathName(),
                                            dsp::PartitionedConvolver::tailPartition / 2)
                                 : nullptr);
    }
    if (std::any_of (slots.begin(), slots.end(), [] (const auto& slot) { return slot == nullptr; }))
    {
        state.SkipWithError ("a response did not load");
        return;
    }

    std::vector<float> block (blockSize);
    juce::Random random (1);
    std::vector<std::vector<double>> microseconds (cycle);
    for (auto _ : state)
    {
        for (auto& position : microseconds)
            position.clear();
        for (int n = 0; n < cycle * cyclesMeasured; ++n)
        {
            for (auto& sample : block)
                sample = (random.nextFloat() - 0.5f) * 0.2f;
            const auto start = std::chrono::steady_clock::now();
            for (auto& slot : slots)
                slot->process (block.data(), block.data(), blockSize);
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            microseconds[static_cast<size_t> (n % cycle)].push_back (took.count());
        }
    }

    std::vector<double> all, perPosition;
    for (const auto& position : microseconds)
    {
        all.insert (all.end(), position.begin(), position.end());
        perPosition.push_back (median (position));
    }
    const auto typical = median (all);
    const auto worst = *std::max_element (perPosition.begin(), perPosition.end());
    state.counters["median_us"] = typical;
    state.counters["worst_us"] = worst;
    state.counters["worst_per_median"] = worst / typical;
}
} // namespace

BENCHMARK (convolutionBlocks)->Arg (1)->Arg (2)->Arg (3)->Iterations (1)->Unit (benchmark::kMillisecond);

namespace
{
// One forward and one inverse transform of 2^order real samples.
void realTransformPair (benchmark::State& state)
{
    dsp::RealFFT transform (static_cast<int> (state.range (0)));
    std::vector<float> signal (static_cast<size_t> (transform.size()), 0.25f);
    std::vector<float> re (static_cast<size_t> (transform.numBins())), im (re.size());
    for (auto _ : state)
    {
        transform.forward (signal.data(), re.data(), im.data());
        transform.inverse (re.data(), im.data(), signal.data());
        benchmark::DoNotOptimize (signal[0]);
    }
}
} // namespace

BENCHMARK (realTransformPair)->DenseRange (7, 11);
