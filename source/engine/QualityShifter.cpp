#include "engine/QualityShifter.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>

namespace
{
using Stretcher = RubberBand::RubberBandStretcher;

// The R2 engine with its short window keeps the latency down; smooth
// transients and independent phases keep sidebands off the partials of
// sustained notes (measured on guitar notes: see the sound benchmark). Its
// time-domain smoothing would take another 10 dB off them but doubles the
// latency, and the R3 engine is cleaner still at twice the latency again.
constexpr auto stretcherOptions = Stretcher::OptionProcessRealTime | Stretcher::OptionEngineFaster
                                  | Stretcher::OptionWindowShort
                                  | Stretcher::OptionTransientsSmooth | Stretcher::OptionPhaseIndependent
                                  | Stretcher::OptionPitchHighConsistency;
constexpr int lowestShift = -12;
constexpr double fadeSeconds = 0.02;

double scaleFor (int capoSemitones)
{
    return std::pow (2.0, capoSemitones / 12.0);
}

// Hands the stretcher at most this many samples at a time: given more, the
// R2 engine works through them a hop per call and its output falls behind.
int chunkSizeFor (double sampleRate)
{
    return sampleRate > 100000.0 ? 128 : 64;
}

// The library reports what it had to do unplanned (such as allocating in
// real-time mode) through this, rather than on the standard error from the
// audio thread; the messages are counted, not printed.
struct CountingLog final : Stretcher::Logger
{
    explicit CountingLog (std::atomic<int>& countToKeep) : count (countToKeep) {}
    void log (const char*) override { ++count; }
    void log (const char*, double) override { ++count; }
    void log (const char*, double, double) override { ++count; }
    std::atomic<int>& count;
};

size_t powerOfTwoAtLeast (size_t size)
{
    size_t result = 1;
    while (result < size)
        result *= 2;
    return result;
}
} // namespace

QualityShifter::QualityShifter() = default;
QualityShifter::~QualityShifter() = default;

bool QualityShifter::supports (double sampleRate) noexcept
{
    // Below 32 kHz the library changes its window with the scale, and its
    // output no longer keeps to one latency; above 192 kHz it is not made
    // to run.
    return sampleRate >= 32000.0 && sampleRate <= 192000.0;
}

void QualityShifter::prepare (double sampleRate, int maximumBlockSize)
{
    if (! supports (sampleRate))
    {
        stretcher.reset();
        latency = 0;
        return;
    }

    chunkSize = chunkSizeFor (sampleRate);
    fadeLength = std::max (1, static_cast<int> (fadeSeconds * sampleRate));

    stretcher = std::make_unique<Stretcher> (static_cast<size_t> (sampleRate), 1,
                                             std::make_shared<CountingLog> (reports), stretcherOptions);
    stretcher->setMaxProcessSize (static_cast<size_t> (chunkSize));

    // The stretcher makes what a scale needs the first time it meets the
    // scale; met here, every shift is ready before the audio thread asks.
    // Each scale's pad and start delay are noted on the way: the delay
    // grows as the pitch goes down, and at low rates the window too.
    retrieved.assign (static_cast<size_t> (16 * chunkSize) + 16384, 0.0f);
    auto largestPad = 0;
    auto largestLag = 0;
    for (int semitones = lowestShift; semitones <= -lowestShift; ++semitones)
    {
        stretcher->setPitchScale (scaleFor (semitones));
        const auto pad = static_cast<int> (stretcher->getPreferredStartPad());
        const auto delay = static_cast<int> (stretcher->getStartDelay());
        startDelays[static_cast<size_t> (semitones - lowestShift)] = delay;
        largestPad = std::max (largestPad, pad);
        largestLag = std::max (largestLag, pad + delay);
        for (int pass = 0; pass < 4; ++pass)
        {
            const float* channels[] = { retrieved.data() };
            stretcher->process (channels, static_cast<size_t> (chunkSize), false);
            float* outputs[] = { retrieved.data() };
            while (stretcher->available() > 0)
                stretcher->retrieve (outputs, std::min (static_cast<size_t> (stretcher->available()), retrieved.size()));
        }
    }

    // The largest pad and start delay, plus the stretcher's output arriving
    // in bursts up to half a pad behind (measured across shifts, changes of
    // shift and block sizes at 32 to 192 kHz), and a chunk to spare.
    latency = largestLag + largestPad / 2 + chunkSize;

    const auto ringSize = powerOfTwoAtLeast (static_cast<size_t> (2 * latency + std::max (maximumBlockSize, 1) + 4 * chunkSize));
    wet.assign (ringSize, 0.0f);
    dry.assign (ringSize, 0.0f);
    reset();
    reports = 0;
}

void QualityShifter::reset() noexcept
{
    if (stretcher == nullptr)
        return;

    stretcher->reset();
    stretcher->setPitchScale (1.0);
    std::fill (wet.begin(), wet.end(), 0.0f);
    std::fill (dry.begin(), dry.end(), 0.0f);
    wetWritten = 0;
    position = 0;
    missing = 0;
    shift = 0;
    wetMix = 0.0f;
    wetMixStep = 0.0f;
    spliceLeft = 0;

    // Primed with the pad of silence the library asks for; the start delay
    // it names is trimmed from its output, so that its stream lines up with
    // the input at the scale it starts with.
    const auto pad = static_cast<int> (stretcher->getPreferredStartPad());
    startDelay = static_cast<int> (stretcher->getStartDelay());
    toDiscard = startDelay;
    std::fill (retrieved.begin(), retrieved.end(), 0.0f);
    for (int done = 0; done < pad; done += chunkSize)
        feedStretcher (retrieved.data(), std::min (chunkSize, pad - done));
    wetOffset = previousOffset = offsetFor (0);
}

int QualityShifter::offsetFor (int capoSemitones) const noexcept
{
    // At another scale the stream lags the input by the difference in the
    // start delays; the offset takes that back out of the fixed latency.
    return latency - (startDelays[static_cast<size_t> (capoSemitones - lowestShift)] - startDelay);
}

void QualityShifter::feedStretcher (const float* samples, int numSamples) noexcept
{
    const float* channels[] = { samples };
    stretcher->process (channels, static_cast<size_t> (numSamples), false);
    collectOutput();
}

void QualityShifter::collectOutput() noexcept
{
    const auto mask = static_cast<std::int64_t> (wet.size()) - 1;
    for (auto available = stretcher->available(); available > 0; available = stretcher->available())
    {
        float* channels[] = { retrieved.data() };
        const auto count = stretcher->retrieve (channels, std::min (static_cast<size_t> (available), retrieved.size()));
        if (count == 0)
            break;

        auto from = static_cast<size_t> (0);
        if (toDiscard > 0)
        {
            from = std::min (count, static_cast<size_t> (toDiscard));
            toDiscard -= static_cast<int> (from);
        }
        for (auto i = from; i < count; ++i)
            wet[static_cast<size_t> (wetWritten++ & mask)] = retrieved[i];
    }
}

void QualityShifter::setShift (int capoSemitones) noexcept
{
    if (capoSemitones == shift)
        return;

    const auto target = capoSemitones == 0 ? 0.0f : 1.0f;
    wetMixStep = (target - wetMix) / static_cast<float> (fadeLength);

    // The scale stays where it was while the plain input takes over, so
    // the shifted stream fades out unchanged.
    if (capoSemitones != 0)
    {
        stretcher->setPitchScale (scaleFor (capoSemitones));
        const auto offset = offsetFor (capoSemitones);
        if (offset != wetOffset)
        {
            previousOffset = wetOffset;
            wetOffset = offset;
            spliceLeft = wetMix > 0.0f ? fadeLength : 0;
        }
    }
    shift = capoSemitones;
}

float QualityShifter::wetAt (std::int64_t index) noexcept
{
    if (index < 0)
        return 0.0f;
    if (index >= wetWritten)
    {
        ++missing;
        return 0.0f;
    }
    return wet[static_cast<size_t> (index & (static_cast<std::int64_t> (wet.size()) - 1))];
}

float QualityShifter::nextSample (float input) noexcept
{
    const auto mask = static_cast<std::int64_t> (dry.size()) - 1;
    dry[static_cast<size_t> (position & mask)] = input;
    const auto plain = position >= latency ? dry[static_cast<size_t> ((position - latency) & mask)] : 0.0f;

    if (wetMixStep != 0.0f)
    {
        wetMix += wetMixStep;
        if ((wetMixStep > 0.0f && wetMix >= 1.0f) || (wetMixStep < 0.0f && wetMix <= 0.0f))
        {
            wetMix = wetMixStep > 0.0f ? 1.0f : 0.0f;
            wetMixStep = 0.0f;
        }
    }

    auto shifted = 0.0f;
    if (wetMix > 0.0f)
    {
        shifted = wetAt (position - wetOffset);
        if (spliceLeft > 0)
        {
            // Raised-cosine crossfade from the old read offset to the new.
            const auto progress = 1.0f - static_cast<float> (spliceLeft) / static_cast<float> (fadeLength);
            const auto weight = 0.5f - 0.5f * std::cos (3.14159265f * progress);
            shifted = weight * shifted + (1.0f - weight) * wetAt (position - previousOffset);
            --spliceLeft;
        }
    }

    ++position;
    return wetMix * shifted + (1.0f - wetMix) * plain;
}

void QualityShifter::process (float* samples, int numSamples, int capoSemitones) noexcept
{
    if (stretcher == nullptr)
        return;

    setShift (capoSemitones);

    for (int done = 0; done < numSamples;)
    {
        const auto count = std::min (chunkSize, numSamples - done);
        feedStretcher (samples + done, count);
        for (int i = 0; i < count; ++i)
            samples[done + i] = nextSample (samples[done + i]);
        done += count;
    }
}
