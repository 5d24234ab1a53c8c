/*
 * Shifts pitch by reading a circular buffer at moving distances behind the write position. process
 * passes samples one at a time to shiftSample, which stores the input, moves the voices' delays by
 * the current rate and sums their windowed, interpolated reads. listen shares the buffer and write
 * position but leaves the delays alone, and prepareCapo must run before either handles sound.
 */
#include "engine/CapoShifter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr size_t minimumBufferSize = 8192;

// The smallest power of two that holds a full sweep plus the interpolator's
// neighbours, and never less than 8192.
size_t bufferSizeFor (double sweepSamples)
{
    auto size = minimumBufferSize;
    // A 0.05 s sweep is 2400 samples at 48000 Hz and fits in 8192; at 192000 Hz it is 9600, so the
    // size doubles to 16384.
    while (static_cast<double> (size) <= sweepSamples + 4.0)
        size *= 2;
    return size;
}

// Four-point cubic (Catmull-Rom) interpolation between y0 and y1.
float cubic (float yMinus1, float y0, float y1, float y2, float f) noexcept
{
    const auto a = 1.5f * (y0 - y1) + 0.5f * (y2 - yMinus1);
    const auto b = yMinus1 - 2.5f * y0 + 2.0f * y1 - 0.5f * y2;
    const auto c = 0.5f * (y1 - yMinus1);
    return ((a * f + b) * f + c) * f + y0;
}
} // namespace

double CapoShifter::rateFor (int capoSemitones) noexcept
{
    // This is the change of delay per sample: 12 semitones give 1 - 2 = -1, so the read point
    // advances two samples for each one written, an octave up.
    return 1.0 - std::pow (2.0, capoSemitones / 12.0);
}

void CapoShifter::prepareCapo (double sampleRate)
{
    if (sampleRate <= 0.0)
        return;

    capoWindow = sampleRate * sweepSeconds;
    capoBuffer.assign (bufferSizeFor (capoWindow), 0.0f);
    capoMask = static_cast<int> (capoBuffer.size()) - 1;
    capoWritePos = 0;
    capoDelays = { 0.0, capoWindow / 3.0, 2.0 * capoWindow / 3.0 };
    capoRate = rateFor (lastCapo);
}

void CapoShifter::process (float* samples, int numSamples, int capoSemitones) noexcept
{
    if (capoSemitones != lastCapo)
    {
        lastCapo = capoSemitones;
        capoRate = rateFor (capoSemitones);
    }

    if (capoSemitones == 0 || capoWindow <= 0.0 || capoBuffer.empty())
        return;

    for (int i = 0; i < numSamples; ++i)
        samples[i] = shiftSample (samples[i]);
}

void CapoShifter::listen (const float* samples, int numSamples) noexcept
{
    if (capoBuffer.empty())
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        capoBuffer[static_cast<size_t> (capoWritePos)] = samples[i];
        capoWritePos = (capoWritePos + 1) & capoMask;
    }
}

float CapoShifter::shiftSample (float input) noexcept
{
    const auto size = static_cast<double> (capoBuffer.size());
    // The mask also wraps negative indices: -1 becomes the last slot.
    const auto at = [this] (int index) { return capoBuffer[static_cast<size_t> (index & capoMask)]; };

    capoBuffer[static_cast<size_t> (capoWritePos)] = input;

    double sum = 0.0;
    for (auto& delay : capoDelays)
    {
        auto d = delay + capoRate;
        if (d >= capoWindow)
            d -= capoWindow;
        else if (d < 0.0)
            d += capoWindow;
        if (d < 0.0)
            d = 0.0;
        // Adding the window to a tiny negative d can round to exactly capoWindow; this brings it
        // back inside the sweep.
        if (d >= capoWindow)
            d = capoWindow - 0.001;
        delay = d;

        // Raised-cosine (Hann) weight: zero at both ends of the sweep, so
        // the jump back at the wrap is silent.
        const auto weight = (1.0 - std::cos (2.0 * std::numbers::pi * d / capoWindow)) / 2.0;

        // Reading at least one sample back means the cubic needs nothing newer than the input just
        // stored: at d = 1 the fraction is 0, so the neighbour at index + 2 drops out.
        auto position = std::fmod (capoWritePos - std::max (1.0, d), size);
        if (position < 0.0)
            position += size;
        const auto index = static_cast<int> (std::floor (position));
        const auto fraction = static_cast<float> (position - index);

        const auto value = cubic (at (index - 1), at (index), at (index + 1), at (index + 2), fraction);
        sum += static_cast<double> (value) * weight;
    }

    capoWritePos = (capoWritePos + 1) & capoMask;

    // Three Hann windows a third of a sweep apart sum to 1.5.
    return static_cast<float> (sum * 2.0 / 3.0);
}
