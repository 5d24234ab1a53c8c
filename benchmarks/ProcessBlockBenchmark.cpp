// Real-time factor of the block callback and of each stage alone:
// processing time / audio time at 48 kHz. A factor of 0.01 means one second
// of audio takes 10 ms of one core.

#include "engine/AttackShaper.h"
#include "engine/CompressorStage.h"
#include "app/CorvaneProcessor.h"
#include "engine/Doubler.h"
#include "engine/Equaliser.h"
#include "engine/Exciter.h"
#include "engine/NoiseGate.h"
#include "engine/PitchDetector.h"
#include "engine/ParamIDs.h"
#include "engine/ReverbStage.h"
#include "engine/ToneFilters.h"
#include "engine/VirtualCapo.h"

#include "ProcessorSetup.h"
#include "RealTimeFactor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;

// Blocks run before the timing starts, so that what a stage does once (the
// quality capo's fade-in, filling delay lines) is not counted.
constexpr double warmUpSeconds = 0.5;

int warmUpBlocks (int blockSize)
{
    // Rounds down to whole blocks: 24000 samples make 375 blocks of 64, but 46 blocks of 512,
    // slightly under half a second.
    return static_cast<int> (warmUpSeconds * sampleRate) / blockSize;
}

// From least to most work: the chain switched off, the chain at its defaults, the chain with the
// optional stages and the tuner on, and the same with the capo in quality mode.
enum class Path { passThrough, chain, fullChain, fullChainQualityCapo };

void processBlock (benchmark::State& state, Path path)
{
    const auto blockSize = static_cast<int> (state.range (0));

    CorvaneProcessor processor;
    // JUCE's prepareToPlay does not itself store the rate and block size that the processor's
    // getters return, so they are set first, as a host wrapper does.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    auto& parameters = processor.parameters;
    // The parameter reads the other way round from its name: 0 passes the input through, 1 runs
    // the chain.
    setPlain (parameters, ParamIDs::bypass, path == Path::passThrough ? 0.0f : 1.0f);

    // These are set after prepareToPlay, so the processor meets the changes while it plays. The
    // warm-up blocks below take in the transitions, such as the quality capo's fade-in.
    if (path == Path::fullChain || path == Path::fullChainQualityCapo)
    {
        setPlain (parameters, ParamIDs::attack, 1.0f);
        setPlain (parameters, ParamIDs::compAmount, 50.0f);
        setPlain (parameters, ParamIDs::reverbOn, 1.0f);
        setPlain (parameters, ParamIDs::air, 0.5f);
        setPlain (parameters, ParamIDs::doublerSpread, 50.0f);
        setPlain (parameters, ParamIDs::eq1k, 6.0f);
        setPlain (parameters, ParamIDs::capo, 5.0f);
        setPlain (parameters, ParamIDs::capoQuality, path == Path::fullChainQualityCapo ? 1.0f : 0.0f);
        // The tuner is switched by a flag on its tap, not by a parameter. With it on, its analysis
        // is part of the measured blocks.
        processor.tunerTap().enabled = true;
    }

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (1);
    for (int block = warmUpBlocks (blockSize); --block >= 0;)
    {
        fillGuitarNoise (buffer, random);
        processor.processBlock (buffer, midi);
    }
    for (auto _ : state)
    {
        // processBlock overwrites the buffer, so it needs new input each time. The fill is inside
        // the timed loop and adds the same small cost to every path, pass-through included.
        fillGuitarNoise (buffer, random);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealTimeFactor (state, blockSize);
}

// BENCHMARK registers a function that takes only the state, so each wrapper fixes one path and
// gives it a name of its own in the results.
void passThroughPath (benchmark::State& state) { processBlock (state, Path::passThrough); }
void chainPath (benchmark::State& state) { processBlock (state, Path::chain); }
void fullChainPath (benchmark::State& state) { processBlock (state, Path::fullChain); }
void fullChainQualityCapoPath (benchmark::State& state) { processBlock (state, Path::fullChainQualityCapo); }

// One stage alone over channel 0 (or the whole buffer), as the chain runs it.
template <typename Run>
void stage (benchmark::State& state, Run&& run)
{
    const auto blockSize = static_cast<int> (state.range (0));
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (1);
    for (int block = warmUpBlocks (blockSize); --block >= 0;)
    {
        fillGuitarNoise (buffer, random);
        // The stage object lives in the caller and is captured by reference, so the state it
        // builds up here carries over into the timed loop.
        run (buffer, blockSize);
    }
    for (auto _ : state)
    {
        fillGuitarNoise (buffer, random);
        run (buffer, blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealTimeFactor (state, blockSize);
}

juce::dsp::ProcessSpec specFor (const benchmark::State& state)
{
    // The maximum block size is the benchmark's own argument, which is also the length of every
    // block that stage passes on.
    return { sampleRate, static_cast<juce::uint32> (state.range (0)), 2 };
}

void noiseGate (benchmark::State& state)
{
    NoiseGate gate;
    gate.prepare (sampleRate);
    stage (state, [&] (auto& buffer, int n) { gate.process (buffer.getWritePointer (0), n, -40.0f); });
}

void attackShaper (benchmark::State& state)
{
    AttackShaper shaper;
    shaper.prepare (sampleRate);
    stage (state, [&] (auto& buffer, int n) { shaper.shapeAttack (buffer.getWritePointer (0), n, 1.0f); });
}

void exciter (benchmark::State& state)
{
    Exciter exciter;
    exciter.prepare (specFor (state));
    // Done once before the timing, so the factor covers process alone and not the filter update.
    exciter.updateHighPass (sampleRate);
    stage (state, [&] (auto& buffer, int n) { exciter.process (buffer.getWritePointer (0), n, 0.5f); });
}

void toneFilters (benchmark::State& state)
{
    ToneFilters filters;
    filters.prepare (specFor (state));
    // As with the exciter, the update stays outside the timed loop.
    filters.update (sampleRate, 0.5f, 0.5f);
    stage (state, [&] (auto& buffer, int n) { filters.process (buffer.getWritePointer (0), n); });
}

void equaliser (benchmark::State& state)
{
    Equaliser equaliser;
    equaliser.prepare (specFor (state));
    Equaliser::Settings settings;
    // Raises the band at index 5 by 6 dB; the other settings keep their defaults.
    settings.bandsDb[5] = 6.0f;
    stage (state, [&] (auto& buffer, int n) { equaliser.process (buffer.getWritePointer (0), n, settings); });
}

void compressor (benchmark::State& state)
{
    CompressorStage compressor;
    compressor.prepare (specFor (state));
    // The same amount as compAmount in the full chain, so the two results can be related.
    stage (state, [&] (auto& buffer, int n) { compressor.process (buffer.getWritePointer (0), n, 50.0f); });
}

void reverb (benchmark::State& state)
{
    ReverbStage reverb;
    reverb.prepare (sampleRate);
    // Takes the whole stereo buffer, where the other stages get a single channel.
    stage (state, [&] (auto& buffer, int n) { reverb.process (buffer, n, true, 0.5f); });
}

void doubler (benchmark::State& state)
{
    Doubler doubler;
    doubler.prepare (specFor (state));
    // Works in place on channel 1, unlike the other single-channel stages, which get channel 0.
    stage (state, [&] (auto& buffer, int n) { doubler.process (buffer.getWritePointer (1), n, 50.0f, sampleRate); });
}

// The capo as the chain runs it, in either mode, at +5 semitones.
void capoInMode (benchmark::State& state, bool quality)
{
    VirtualCapo capo;
    // The mode goes to prepare as well as to process and stays the same throughout, so no change
    // of mode is ever timed.
    capo.prepare (sampleRate, static_cast<int> (state.range (0)), quality);
    stage (state, [&] (auto& buffer, int n) { capo.process (buffer.getWritePointer (0), n, 5, quality); });
}

void capo (benchmark::State& state) { capoInMode (state, false); }
void capoQuality (benchmark::State& state) { capoInMode (state, true); }

// One analysis of a whole window at once. The tuner spreads the same work
// over the blocks that fill the window; the rtf counter spreads it over the
// window's 4096 samples.
void tunerAnalysis (benchmark::State& state)
{
    PitchDetector detector;
    detector.prepare (sampleRate);
    std::vector<float> window (PitchDetector::windowSize);
    // A steady 110 Hz sine: one period is about 436 samples, so the window holds a little over
    // nine of them.
    for (size_t i = 0; i < window.size(); ++i)
        window[i] = 0.3f * std::sin (2.0f * juce::MathConstants<float>::pi * 110.0f * static_cast<float> (i)
                                     / static_cast<float> (sampleRate));

    for (auto _ : state)
        benchmark::DoNotOptimize (detector.detectPitch (window.data()));
    // The window lasts 85.3 ms at 48 kHz, so an analysis taking 0.85 ms gives a factor of about
    // 0.01.
    reportRealTimeFactor (state, PitchDetector::windowSize);
}
} // namespace

// The argument is the block size, read back as state.range (0): 64 samples last 1.33 ms and 512
// last 10.7 ms.
BENCHMARK (passThroughPath)->Arg (64)->Arg (512);
BENCHMARK (chainPath)->Arg (64)->Arg (512);
BENCHMARK (fullChainPath)->Arg (64)->Arg (512);
BENCHMARK (fullChainQualityCapoPath)->Arg (64)->Arg (512);
BENCHMARK (noiseGate)->Arg (64)->Arg (512);
BENCHMARK (attackShaper)->Arg (64)->Arg (512);
BENCHMARK (exciter)->Arg (64)->Arg (512);
BENCHMARK (toneFilters)->Arg (64)->Arg (512);
BENCHMARK (equaliser)->Arg (64)->Arg (512);
BENCHMARK (compressor)->Arg (64)->Arg (512);
BENCHMARK (reverb)->Arg (64)->Arg (512);
BENCHMARK (doubler)->Arg (64)->Arg (512);
BENCHMARK (capo)->Arg (64)->Arg (512);
BENCHMARK (capoQuality)->Arg (64)->Arg (512);
// Takes no argument, because the detector's window size is fixed.
BENCHMARK (tunerAnalysis)->Unit (benchmark::kMillisecond);
