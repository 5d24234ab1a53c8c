#include "GuitarSignals.h"
#include "TestSupport.h"
#include "engine/CapoShifter.h"
#include "engine/PitchDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>

using GuitarSignals::Kind;

namespace
{
std::vector<float> shifted (std::vector<float> samples, int capoSemitones, double sampleRate, int blockSize = 512)
{
    CapoShifter capo;
    capo.prepareCapo (sampleRate);
    for (size_t start = 0; start < samples.size(); start += static_cast<size_t> (blockSize))
        capo.process (samples.data() + start,
                      static_cast<int> (std::min (samples.size() - start, static_cast<size_t> (blockSize))),
                      capoSemitones);
    return samples;
}

// Magnitude of one frequency over a stretch of samples (a single DFT bin).
double magnitudeAt (const std::vector<float>& samples, size_t start, size_t length, double frequencyHz,
                    double sampleRate)
{
    std::complex<double> sum;
    for (size_t i = 0; i < length; ++i)
        sum += static_cast<double> (samples[start + i])
               * std::polar (1.0, -2.0 * std::numbers::pi * frequencyHz * static_cast<double> (i) / sampleRate);
    return std::abs (sum) / static_cast<double> (length);
}
} // namespace

TEST (CapoShifter, AtZeroTheSignalIsUntouchedBitForBit)
{
    const auto input = TestSupport::noise (5000, 1.0f, 3);

    const auto output = shifted (input, 0, 48000.0);
    EXPECT_EQ (0, std::memcmp (input.data(), output.data(), input.size() * sizeof (float)));
}

TEST (CapoShifter, SweepAndBufferFollowTheSampleRate)
{
    struct Case { double sampleRate; double sweep; size_t buffer; };
    for (const auto& c : { Case { 44100.0, 2205.0, 8192 }, Case { 48000.0, 2400.0, 8192 },
                           Case { 96000.0, 4800.0, 8192 }, Case { 163840.0, 8192.0, 16384 },
                           Case { 192000.0, 9600.0, 16384 }, Case { 384000.0, 19200.0, 32768 } })
    {
        CapoShifter capo;
        capo.prepareCapo (c.sampleRate);
        EXPECT_DOUBLE_EQ (capo.window(), c.sweep) << c.sampleRate;
        EXPECT_EQ (capo.bufferSize(), c.buffer) << c.sampleRate;
        EXPECT_EQ (capo.writePosition(), 0);
        EXPECT_DOUBLE_EQ (capo.delays()[1], c.sweep / 3.0);
        EXPECT_DOUBLE_EQ (capo.delays()[2], 2.0 * c.sweep / 3.0);
    }
}

TEST (CapoShifter, ConstantInputComesOutUnchangedOnceTheBufferIsFull)
{
    for (const auto sampleRate : { 48000.0, 192000.0 })
        for (const auto semitones : { -12, -5, 1, 7, 12 })
        {
            const auto output = shifted (std::vector<float> (static_cast<size_t> (sampleRate * 0.2), 1.0f),
                                         semitones, sampleRate);
            for (auto i = static_cast<size_t> (sampleRate * CapoShifter::sweepSeconds) + 4; i < output.size(); ++i)
                ASSERT_NEAR (output[i], 1.0f, 1.0e-5f) << semitones << " semitones at " << sampleRate << ", sample " << i;
        }
}

TEST (CapoShifter, ChangingTheTranspositionKeepsBufferPositionAndVoices)
{
    CapoShifter capo;
    capo.prepareCapo (48000.0);
    auto block = std::vector<float> (1000, 0.25f);
    capo.process (block.data(), 1000, 5);

    const auto bufferBefore = capo.buffer();
    const auto delaysBefore = capo.delays();
    const auto positionBefore = capo.writePosition();

    capo.process (block.data(), 0, -5);
    EXPECT_DOUBLE_EQ (capo.rate(), 1.0 - std::pow (2.0, -5.0 / 12.0));
    EXPECT_EQ (capo.buffer(), bufferBefore);
    EXPECT_EQ (capo.delays(), delaysBefore);
    EXPECT_EQ (capo.writePosition(), positionBefore);

    // At 0 the stage stands still and keeps its stale state for later.
    capo.process (block.data(), 1000, 0);
    EXPECT_EQ (capo.buffer(), bufferBefore);
    EXPECT_EQ (capo.delays(), delaysBefore);
    EXPECT_EQ (capo.writePosition(), positionBefore);

    // Back on, the voices continue from where they were.
    capo.process (block.data(), 1, -5);
    for (size_t voice = 0; voice < 3; ++voice)
        EXPECT_NEAR (capo.delays()[voice], std::fmod (delaysBefore[voice] + capo.rate(), capo.window()), 1.0e-9);
    EXPECT_EQ (capo.writePosition(), positionBefore + 1);
}

// The transposition as the tuner's detector reads it, window by window after
// the first sweep, on tones with the harmonics of a guitar string. The three
// voices mix the string from moments up to 50 ms apart, so on a decaying
// string single readings wander by a few cents around the shifted pitch:
// each reading stays within 8 cents, and their average within 5.
TEST (CapoShifter, TransposesHarmonicRichTones)
{
    struct Case { int semitones; float inputHz; };
    const Case cases[] = { { 12, 110.0f }, { -12, 220.0f }, { 5, 110.0f }, { -5, 220.0f }, { 7, 146.832f } };

    for (const auto sampleRate : { 48000.0, 44100.0 })
        for (const auto kind : { Kind::sawtooth, Kind::pluckedString })
            for (const auto& c : cases)
            {
                SCOPED_TRACE (testing::Message() << GuitarSignals::nameOf (kind) << " " << c.inputHz << " Hz "
                                                 << c.semitones << " semitones at " << sampleRate);
                const auto expectedHz = static_cast<double> (c.inputHz) * std::pow (2.0, c.semitones / 12.0);
                const auto output = shifted (GuitarSignals::make (kind, c.inputHz, static_cast<int> (sampleRate), sampleRate),
                                             c.semitones, sampleRate);
                PitchDetector detector;
                detector.prepare (sampleRate);
                double centsSum = 0.0;
                int windows = 0;
                for (size_t start = PitchDetector::windowSize; start + PitchDetector::windowSize <= output.size();
                     start += PitchDetector::windowSize, ++windows)
                {
                    const auto measured = detector.detectPitch (output.data() + start);
                    ASSERT_GT (measured, 0.0f) << "window at " << start;
                    const auto cents = GuitarSignals::centsBetween (measured, expectedHz);
                    EXPECT_LT (std::abs (cents), 8.0) << "window at " << start;
                    centsSum += cents;
                }
                EXPECT_LT (std::abs (centsSum / windows), 5.0);
            }
}

// On a pure sine the three voices carry the shifted tone with phases that
// depend on the input frequency. For 100 Hz the voices are a third of a
// sweep (800 samples, 1 2/3 periods) apart, so at +12 their 200 Hz carriers
// cancel and only the sidebands of the 20 Hz sweep remain: the output is a
// clean 220 Hz (with a weaker 180 Hz), not 200 Hz.
TEST (CapoShifter, PureSineAtAnOctaveUpCancelsAtSomeFrequencies)
{
    constexpr double sampleRate = 48000.0;
    std::vector<float> input (48000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.5f * static_cast<float> (std::sin (2.0 * std::numbers::pi * 100.0 * static_cast<double> (i) / sampleRate));

    const auto output = shifted (input, 12, sampleRate);
    const auto at = [&] (double hz) { return magnitudeAt (output, 4800, 38400, hz, sampleRate); };

    EXPECT_LT (at (200.0), 0.01 * at (220.0));
    EXPECT_GT (at (220.0), at (180.0));
    EXPECT_GT (at (220.0), 0.1);
}
