/*
 * Synthesises test tones and converts frequencies to note numbers and cents. make picks one of two
 * generators by kind: harmonics sums sines from a table of amplitudes, pluck runs a noise-filled
 * delay line. Both return numSamples mono samples and keep no state between calls, so the same
 * arguments give the same tone.
 */
#include "GuitarSignals.h"

#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace GuitarSignals
{
namespace
{
std::vector<float> harmonics (const std::vector<float>& amplitudes, float frequencyHz, int numSamples,
                              double sampleRate, float amplitude)
{
    std::vector<float> samples (static_cast<size_t> (numSamples), 0.0f);
    // Dividing by the sum of the amplitudes keeps the peak within amplitude even if all the sines
    // crest together.
    float total = 0.0f;
    for (const auto a : amplitudes)
        total += a;

    for (size_t h = 0; h < amplitudes.size(); ++h)
    {
        const auto harmonicHz = static_cast<double> (frequencyHz) * static_cast<double> (h + 1);
        // A harmonic at or above half the sample rate would alias to a false pitch. At 1000 Hz and
        // 48 kHz the 24th lands on 24000 and ends the loop, leaving 23; total still includes those
        // left out, so the tone is a little quieter.
        if (harmonicHz >= sampleRate / 2.0)
            break;
        const auto gain = static_cast<double> (amplitude * amplitudes[h] / total);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] += static_cast<float> (gain * std::sin (2.0 * std::numbers::pi * harmonicHz
                                                                * static_cast<double> (i) / sampleRate));
    }
    return samples;
}

std::vector<float> pluck (float frequencyHz, int numSamples, double sampleRate, float amplitude)
{
    // Karplus-Strong: a noise burst circulating through a delay line and a
    // two-point average. The loop delay is the period; the average adds half
    // a sample, so the line is read half a sample short, interpolated.
    const auto loopDelay = sampleRate / static_cast<double> (frequencyHz) - 0.5;
    // The spare slots keep both interpolated reads within samples already written. For 441 Hz at
    // 44.1 kHz loopDelay is 99.5 and the line has 103 slots.
    const auto lineSize = static_cast<size_t> (loopDelay) + 4;
    std::vector<double> line (lineSize, 0.0);
    // The fixed seed makes the burst, and so the tone, repeatable.
    std::mt19937 random (1234);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    for (auto& value : line)
        value = noise (random);

    std::vector<float> samples (static_cast<size_t> (numSamples));
    size_t write = 0;
    double previous = 0.0;
    for (auto& sample : samples)
    {
        // Adding lineSize keeps the position positive before it is cut to an unsigned index. With
        // the 103 slots above and write at 0 it is 3.5, halfway between slots 3 and 4.
        const auto readPosition = static_cast<double> (write) - loopDelay + static_cast<double> (lineSize);
        const auto index = static_cast<size_t> (readPosition);
        const auto fraction = readPosition - static_cast<double> (index);
        const auto delayed = line[index % lineSize] * (1.0 - fraction) + line[(index + 1) % lineSize] * fraction;
        // The average dampens high harmonics faster than low ones; 0.996 makes the whole string
        // die away.
        const auto next = 0.996 * 0.5 * (delayed + previous);
        previous = delayed;
        line[write] = next;
        write = (write + 1) % lineSize;
        sample = static_cast<float> (static_cast<double> (amplitude) * next);
    }
    return samples;
}
} // namespace

const char* nameOf (Kind kind)
{
    switch (kind)
    {
        case Kind::sawtooth: return "sawtooth";
        case Kind::pluckedString: return "plucked string";
        case Kind::weakFundamental: return "weak fundamental";
    }
    return "?";
}

std::vector<float> make (Kind kind, float frequencyHz, int numSamples, double sampleRate, float amplitude)
{
    switch (kind)
    {
        case Kind::sawtooth:
        {
            std::vector<float> amplitudes;
            for (int n = 1; n <= 40; ++n)
                amplitudes.push_back (1.0f / static_cast<float> (n));
            return harmonics (amplitudes, frequencyHz, numSamples, sampleRate, amplitude);
        }
        case Kind::pluckedString: return pluck (frequencyHz, numSamples, sampleRate, amplitude);
        case Kind::weakFundamental:
            // The amplitudes sum to 2.25, so at amplitude 0.5 the second harmonic gets about 0.222
            // and the fundamental 0.067.
            return harmonics ({ 0.3f, 1.0f, 0.2f, 0.5f, 0.15f, 0.1f }, frequencyHz, numSamples, sampleRate, amplitude);
    }
    return {};
}

double semitonesOf (double frequencyHz)
{
    return 12.0 * std::log2 (frequencyHz / 440.0) + 69.0;
}

double centsBetween (double measuredHz, double expectedHz)
{
    // Positive when measured is sharp: 880 against 440 gives 1200. Both frequencies must be above
    // zero.
    return 1200.0 * std::log2 (measuredHz / expectedHz);
}
} // namespace GuitarSignals
