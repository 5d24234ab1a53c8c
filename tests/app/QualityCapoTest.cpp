#include "TestSupport.h"
#include "engine/CapoShifter.h"
#include "engine/ParamIDs.h"
#include "engine/QualityShifter.h"
#include "engine/VirtualCapo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using TestSupport::setParameter;

namespace
{
std::vector<float> sineWave (double frequencyHz, double sampleRate, size_t length, float amplitude = 0.5f)
{
    std::vector<float> samples (length);
    for (size_t i = 0; i < length; ++i)
        samples[i] = amplitude * static_cast<float> (std::sin (2.0 * std::numbers::pi * frequencyHz * static_cast<double> (i) / sampleRate));
    return samples;
}

// The frequency of a clean tone from its upward zero crossings, placed
// between samples by linear interpolation: a small fraction of a cent over
// a second of signal.
double toneFrequency (const float* samples, size_t length, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < length; ++i)
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            const auto before = static_cast<double> (samples[i - 1]);
            const auto at = static_cast<double> (i - 1) + before / (before - static_cast<double> (samples[i]));
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

double centsBetween (double measured, double expected)
{
    return 1200.0 * std::log2 (measured / expected);
}

// Runs a mono signal through a stage in blocks of the given sizes, in turn.
template <typename Stage>
void runInBlocks (std::vector<float>& signal, std::initializer_list<int> sizes, Stage&& stage)
{
    auto size = sizes.begin();
    for (size_t start = 0; start < signal.size();)
    {
        const auto count = static_cast<int> (std::min<size_t> (static_cast<size_t> (*size), signal.size() - start));
        stage (signal.data() + start, count, start);
        start += static_cast<size_t> (count);
        if (++size == sizes.end())
            size = sizes.begin();
    }
}

// The largest step between neighbouring samples: a click shows as a step
// far above what the tone itself ever takes.
float largestStep (const std::vector<float>& samples, size_t from)
{
    auto largest = 0.0f;
    for (auto i = std::max<size_t> (from, 1); i < samples.size(); ++i)
        largest = std::max (largest, std::abs (samples[i] - samples[i - 1]));
    return largest;
}
} // namespace

// In tune at every device rate, whatever the blocks; the stretcher always
// delivers in time and never has to do anything unplanned (allocate) once
// prepared, also when the shift changes while playing.
TEST (QualityShifter, ShiftsInTuneAtEveryRateWithoutRunningShort)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (testing::Message() << sampleRate << " Hz");
        QualityShifter shifter;
        shifter.prepare (sampleRate, 512);
        EXPECT_GT (shifter.latencySamples(), 0);
        EXPECT_LT (shifter.latencySamples(), static_cast<int> (0.05 * sampleRate)) << "latency under 50 ms";

        const auto second = static_cast<size_t> (sampleRate);
        auto signal = sineWave (220.0, sampleRate, 4 * second);
        runInBlocks (signal, { 512, 37, 200, 1 }, [&] (float* samples, int count, size_t start)
                     { shifter.process (samples, count, start < 2 * second ? 5 : -7); });

        EXPECT_EQ (shifter.shortfalls(), 0);
        EXPECT_EQ (shifter.libraryReports(), 0);
        for (const auto& [from, shift] : { std::pair { second, 5 }, std::pair { 3 * second, -7 } })
        {
            const auto measured = toneFrequency (signal.data() + from, second - static_cast<size_t> (shifter.latencySamples()), sampleRate);
            EXPECT_LT (std::abs (centsBetween (measured, 220.0 * std::pow (2.0, shift / 12.0))), 1.0) << "shift " << shift;
        }
    }
}

// At no shift the input comes out exactly, the latency late; shifted, a
// burst comes out about as late too (its pitch moves, its time does not).
TEST (QualityShifter, EveryShiftPlaysTheSameLatencyLate)
{
    constexpr double sampleRate = 48000.0;
    QualityShifter shifter;
    shifter.prepare (sampleRate, 256);
    const auto latency = static_cast<size_t> (shifter.latencySamples());

    const auto input = TestSupport::noise (24000, 0.3f, 7);
    auto output = input;
    runInBlocks (output, { 256 }, [&] (float* samples, int count, size_t) { shifter.process (samples, count, 0); });
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (output[i], i < latency ? 0.0f : input[i - latency]) << "sample " << i;

    for (const auto shift : { -12, -5, 5, 12 })
    {
        shifter.reset();
        // A 2 ms Gaussian burst of 1 kHz, one second in, after a second of steady tone.
        constexpr size_t burstAt = 72000;
        std::vector<float> signal (96000, 0.0f);
        for (size_t i = 0; i < 36000; ++i)
            signal[i] = 0.3f * static_cast<float> (std::sin (2.0 * std::numbers::pi * 220.0 * static_cast<double> (i) / sampleRate));
        for (size_t i = 60000; i < signal.size(); ++i)
        {
            const auto t = (static_cast<double> (i) - burstAt) / sampleRate;
            signal[i] = static_cast<float> (std::exp (-t * t / (2.0 * 0.002 * 0.002)) * std::sin (2.0 * std::numbers::pi * 1000.0 * t));
        }
        runInBlocks (signal, { 256 }, [&] (float* samples, int count, size_t) { shifter.process (samples, count, shift); });

        double energy = 0.0, moment = 0.0;
        for (size_t i = 60000; i < signal.size(); ++i)
        {
            const auto power = static_cast<double> (signal[i]) * static_cast<double> (signal[i]);
            energy += power;
            moment += static_cast<double> (i) * power;
        }
        const auto lagMs = (moment / energy - static_cast<double> (burstAt + latency)) / sampleRate * 1000.0;
        EXPECT_LT (std::abs (lagMs), 5.0) << "shift " << shift << ": the burst's centre is " << lagMs << " ms off the latency";
    }
}

// Below 32 kHz the library changes its window with the pitch, and above
// 192 kHz it is not made to run: there the time-domain shifter stands in
// and nothing is reported late.
TEST (QualityShifter, StandsAsideAtRatesItDoesNotRunAt)
{
    for (const auto sampleRate : { 8000.0, 22050.0, 352800.0 })
    {
        CorvaneProcessor processor;
        setParameter (processor, ParamIDs::capoQuality, 1.0f);
        TestSupport::prepare (processor, 1, 2, sampleRate, 256);
        EXPECT_EQ (processor.getLatencySamples(), 0) << sampleRate;

        CorvaneProcessor reference;
        TestSupport::prepare (reference, 1, 2, sampleRate, 256);
        for (auto* p : { &processor, &reference })
            setParameter (*p, ParamIDs::capo, 5.0f);
        auto played = TestSupport::sine (2, 256, 220.0f, 0.3f, sampleRate);
        auto expected = played;
        juce::MidiBuffer midi;
        processor.processBlock (played, midi);
        reference.processBlock (expected, midi);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (played.getSample (0, i), expected.getSample (0, i)) << sampleRate << " Hz, sample " << i;
    }
}

// Off, the capo is the time-domain shifter and nothing else, bit for bit;
// the latency the host is told follows the mode.
TEST (VirtualCapoInProcessor, TheDefaultModeIsTheTimeDomainShifterAndAddsNoLatency)
{
    CorvaneProcessor processor;
    TestSupport::prepare (processor, 1, 2, 48000.0, 256);
    setParameter (processor, ParamIDs::bypass, 0.0f);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    CapoShifter reference;
    reference.prepareCapo (48000.0);
    const auto input = TestSupport::noise (48000, 0.3f, 3);
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    for (size_t start = 0; start + 256 <= input.size(); start += 256)
    {
        const auto capo = start < 24000 ? 5 : -3;
        setParameter (processor, ParamIDs::capo, static_cast<float> (capo));
        block.clear();
        block.copyFrom (0, 0, input.data() + start, 256);
        processor.processBlock (block, midi);

        std::vector<float> expected (input.begin() + static_cast<long> (start), input.begin() + static_cast<long> (start) + 256);
        reference.process (expected.data(), 256, capo);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (block.getSample (0, i), expected[static_cast<size_t> (i)]) << "sample " << start + static_cast<size_t> (i);
    }

    setParameter (processor, ParamIDs::capoQuality, 1.0f);
    EXPECT_EQ (processor.getLatencySamples(), processor.capoQualityLatency());
    EXPECT_GT (processor.getLatencySamples(), 0);
    setParameter (processor, ParamIDs::capoQuality, 0.0f);
    EXPECT_EQ (processor.getLatencySamples(), 0);
}

// A steady tone through every kind of change while playing: the mode on and
// off at a shift and at 0, the shift up, down, to 0 and back in the quality
// mode. No step between neighbouring samples may stand out from those the
// steady tones take. (The time-domain shifter on its own jumps when its
// shift goes to 0, where it stops; that is left as it always was.)
TEST (VirtualCapo, SwitchingModeOrShiftWhilePlayingDoesNotClick)
{
    constexpr double sampleRate = 48000.0;
    constexpr float amplitude = 0.5f;
    constexpr double toneHz = 330.0;
    VirtualCapo capo;
    capo.prepare (sampleRate, 128, false);

    struct Change
    {
        size_t at;
        int shift;
        bool quality;
    };
    const std::vector<Change> changes {
        { 0, 5, false }, { 24000, 5, true }, { 60000, -7, true }, { 84000, 0, true }, { 108000, 12, true },
        { 132000, 12, false }, { 168000, -5, true }, { 192000, 0, false },
    };
    auto signal = sineWave (toneHz, sampleRate, 216000, amplitude);
    runInBlocks (signal, { 128, 64, 100 }, [&] (float* samples, int count, size_t start)
                 {
                     auto change = changes.begin();
                     while (std::next (change) != changes.end() && std::next (change)->at <= start)
                         ++change;
                     capo.process (samples, count, change->shift, change->quality);
                 });

    // The highest tone played is an octave up; a sine's largest step is
    // 2 pi f A / rate. The time-domain shifter's sweeps add a little.
    const auto toneStep = static_cast<float> (2.0 * std::numbers::pi * 2.0 * toneHz * static_cast<double> (amplitude) / sampleRate);
    const auto step = largestStep (signal, 2400);
    EXPECT_LT (step, 1.5f * toneStep) << "largest step " << step << " against the tone's " << toneStep;
    EXPECT_EQ (capo.qualityMode().shortfalls(), 0);
}
