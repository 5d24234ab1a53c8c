/*
 * Plays test signals through a whole CorvaneProcessor and checks the tuner's published readings
 * and the capo's shifted sound. The fixture's play cuts a stretch of a mono signal into blocks.
 * The tuner gathers samples across blocks into windows of 4096 and publishes frequency, note,
 * cents and a raised analyses count when one is full, so consecutive play calls carry on the same
 * window. The capo comes before the tuner, which therefore reads the shifted pitch.
 */
#include "GuitarSignals.h"
#include "TestSupport.h"
#include "engine/CapoShifter.h"
#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

using GuitarSignals::Kind;
using TestSupport::setParameter;

namespace
{
// The capo and the tuner as the block callback runs them: before the
// branch on `bypass`, so in both paths.
class PitchStages : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::prepare (processor, 1, 2); }

    // Feeds samples [from, to) of a mono signal in blocks; returns the
    // processed stereo output of those samples.
    juce::AudioBuffer<float> play (const std::vector<float>& signal, size_t from, size_t to, int blockSize = 512)
    {
        juce::AudioBuffer<float> output (2, static_cast<int> (to - from));
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        for (auto start = from; start < to; start += static_cast<size_t> (blockSize))
        {
            // The last block is cut short to end exactly at the requested sample, which lets a
            // test stop one sample before a window is full.
            const auto numSamples = static_cast<int> (std::min (to - start, static_cast<size_t> (blockSize)));
            block.setSize (2, numSamples, false, false, true);
            block.clear();
            block.copyFrom (0, 0, signal.data() + start, numSamples);
            processor.processBlock (block, midi);
            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom (channel, static_cast<int> (start - from), block, channel, 0, numSamples);
        }
        return output;
    }

    static std::vector<float> sine (float frequencyHz, size_t length)
    {
        const auto buffer = TestSupport::sine (1, static_cast<int> (length), frequencyHz, 0.5f);
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + length };
    }

    CorvaneProcessor processor;
};
} // namespace

TEST_F (PitchStages, TunerPublishesAReadingForEveryFullWindow)
{
    processor.tunerTap().enabled = true;
    const auto signal = sine (110.0f, 3 * 4096 + 100);

    play (signal, 0, 4095, 256);
    EXPECT_EQ (processor.tunerTap().analyses.load(), 0u);
    EXPECT_EQ (processor.tunerTap().note.load(), -1);

    play (signal, 4095, 4096);
    EXPECT_EQ (processor.tunerTap().analyses.load(), 1u);
    EXPECT_NEAR (processor.tunerTap().frequency.load(), 110.0f, 0.01f);
    // Note numbers are MIDI's, with 69 at 440 Hz: 110 Hz is two octaves lower, so 69 - 24 = 45.
    EXPECT_EQ (processor.tunerTap().note.load(), 45);
    EXPECT_LT (std::abs (processor.tunerTap().cents.load()), 0.1f);

    // A block longer than a window publishes every window it completes.
    play (signal, 4096, signal.size(), 8192 + 100);
    // The single block of 8292 samples completed two windows, which makes three with the first;
    // the last 100 samples belong to an unfinished window.
    EXPECT_EQ (processor.tunerTap().analyses.load(), 3u);
}

TEST_F (PitchStages, SilencePublishesNoPitch)
{
    processor.tunerTap().enabled = true;
    // Leftovers of an earlier reading. A silent window still counts as an analysis, and it must
    // overwrite them with 0, -1 and 0 rather than leave the old note standing.
    processor.tunerTap().frequency = 123.0f;
    processor.tunerTap().note = 50;
    processor.tunerTap().cents = 12.0f;

    play (std::vector<float> (4096, 0.0f), 0, 4096);
    EXPECT_EQ (processor.tunerTap().analyses.load(), 1u);
    EXPECT_EQ (processor.tunerTap().frequency.load(), 0.0f);
    EXPECT_EQ (processor.tunerTap().note.load(), -1);
    EXPECT_EQ (processor.tunerTap().cents.load(), 0.0f);
}

TEST_F (PitchStages, SwitchedOffTunerTouchesNothingAndResumesItsWindow)
{
    const auto signal = sine (110.0f, 4096);

    processor.tunerTap().enabled = true;
    play (signal, 0, 1000);

    // Switched off: noise goes by unheard, and the readings stay put.
    processor.tunerTap().enabled = false;
    processor.tunerTap().frequency = 1.0f;
    processor.tunerTap().note = 2;
    processor.tunerTap().cents = 3.0f;
    juce::Random random (5);
    std::vector<float> noise (20000);
    for (auto& sample : noise)
        sample = random.nextFloat() * 2.0f - 1.0f;
    play (noise, 0, noise.size());
    EXPECT_EQ (processor.tunerTap().analyses.load(), 0u);
    EXPECT_EQ (processor.tunerTap().frequency.load(), 1.0f);
    EXPECT_EQ (processor.tunerTap().note.load(), 2);
    EXPECT_EQ (processor.tunerTap().cents.load(), 3.0f);

    // Back on, the window is completed from where it stopped: it holds one
    // unbroken stretch of the sine.
    processor.tunerTap().enabled = true;
    // The 1000 samples from before plus these 3095 make 4095, one short of a window. Had noise got
    // into it, the reading below would not come within 0.01 Hz of 110.
    play (signal, 1000, 4095);
    EXPECT_EQ (processor.tunerTap().analyses.load(), 0u);
    play (signal, 4095, 4096);
    EXPECT_EQ (processor.tunerTap().analyses.load(), 1u);
    EXPECT_NEAR (processor.tunerTap().frequency.load(), 110.0f, 0.01f);
}

TEST_F (PitchStages, CapoShiftsBothPathsAndTheTunerHearsIt)
{
    for (const auto chainEngaged : { false, true })
    {
        SCOPED_TRACE (chainEngaged ? "acoustic chain" : "pass-through");
        TestSupport::prepare (processor, 1, 2);
        setParameter (processor, ParamIDs::bypass, chainEngaged ? 1.0f : 0.0f);
        setParameter (processor, ParamIDs::capo, 12.0f);
        // Any spread could make the two channels differ, and the comparison below needs them equal
        // sample by sample.
        setParameter (processor, ParamIDs::doublerSpread, 0.0f);
        processor.tunerTap().enabled = true;
        processor.tunerTap().analyses = 0;

        const auto signal = GuitarSignals::make (Kind::sawtooth, 110.0f, 48000, 48000.0);
        const auto output = play (signal, 0, signal.size());

        // 48000 / 4096 is 11.7, so at least 11 windows are complete. Twelve semitones up turn 110
        // Hz into 220 Hz, which is note 57.
        EXPECT_GE (processor.tunerTap().analyses.load(), 11u);
        EXPECT_EQ (processor.tunerTap().note.load(), 57);
        EXPECT_LT (std::abs (processor.tunerTap().cents.load()), 5.0f);

        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (0, i), output.getSample (1, i)) << i;

        if (! chainEngaged)
        {
            // With unity gains the pass-through path carries exactly the
            // shifter's output.
            auto expected = signal;
            CapoShifter capo;
            capo.prepareCapo (48000.0);
            // Here the whole signal goes through in one call, while the processor had it in blocks
            // of 512, so exact equality also requires that the shifter's output does not depend on
            // the block length.
            capo.process (expected.data(), static_cast<int> (expected.size()), 12);
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (0, i), expected[static_cast<size_t> (i)]) << i;
        }
    }
}
