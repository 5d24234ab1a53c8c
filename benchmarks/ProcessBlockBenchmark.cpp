// Real-time factor of the block callback: processing time / audio time.
// A factor of 0.01 means one second of audio takes 10 ms of one core.

#include "engine/CorvaneProcessor.h"
#include "engine/ParamIDs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace
{
constexpr double sampleRate = 48000.0;

enum class Path { passThrough, chain };

void setPlain (juce::AudioProcessorValueTreeState& parameters, const char* id, float value)
{
    auto* parameter = parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void processBlock (benchmark::State& state, Path path)
{
    const auto blockSize = static_cast<int> (state.range (0));

    CorvaneProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    setPlain (processor.parameters, ParamIDs::bypass, path == Path::chain ? 1.0f : 0.0f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (1);
    for (auto _ : state)
    {
        // A fresh guitar-level signal each block, so no stage sees silence.
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (0, i, (random.nextFloat() - 0.5f) * 0.2f);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // Audio seconds per iteration, reported as time per audio second.
    state.counters["rtf"] = benchmark::Counter (blockSize / sampleRate,
                                                benchmark::Counter::kIsIterationInvariantRate
                                                    | benchmark::Counter::kInvert);
}

void passThroughPath (benchmark::State& state) { processBlock (state, Path::passThrough); }
void chainPath (benchmark::State& state) { processBlock (state, Path::chain); }
} // namespace

BENCHMARK (passThroughPath)->Arg (64)->Arg (512);
BENCHMARK (chainPath)->Arg (64)->Arg (512);

int main (int argc, char** argv)
{
    // The processor may write its first-run files: keep them out of the real home.
    std::string home = "/tmp/tambrel-bench-home-XXXXXX";
    if (mkdtemp (home.data()) == nullptr)
        return 1;
    setenv ("HOME", home.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);

    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        benchmark::Initialize (&argc, argv);
        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    juce::File (home).deleteRecursively();
    return 0;
}
