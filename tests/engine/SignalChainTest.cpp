/*
 * Runs blocks through processBlock and compares the output, meter and recorder counters with
 * values worked out by hand. Each test calls prepare first, then sets parameters and processes
 * blocks in place. The bypass parameter picks the path: at 0 only global input, input gain and
 * output gain apply, and at 1 the signal goes through the chain, which ends in a soft clip
 * followed by the global output gain.
 */
#include "TestSupport.h"
#include "engine/ChannelOps.h"
#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

#include <random>

using TestSupport::setParameter;

namespace
{
// Decibels to linear amplitude: 0 gives 1, -6 gives about 0.501.
float gainOf (float decibels)
{
    return std::pow (10.0f, decibels / 20.0f);
}

// GoogleTest builds a new fixture for each test, so the processor starts at its defaults every
// time. Within a test, parameters and counters persist from block to block.
class SignalChain : public ::testing::Test
{
protected:
    // Has to run before process. The rate is fixed at 48 kHz, which the recorder test relies on
    // when it turns samples into seconds.
    void prepare (int inputChannels, int outputChannels, int blockSize = 512)
    {
        TestSupport::prepare (processor, inputChannels, outputChannels, 48000.0, blockSize);
    }

    // Runs one block in place, sized as the device's buffer: the larger of
    // the input and output channel counts.
    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // A constant signal has its own magnitude as its peak whatever the block length, which makes
    // the meter readings predictable.
    juce::AudioBuffer<float> constantBlock (int channels, int numSamples, float value)
    {
        juce::AudioBuffer<float> buffer (channels, numSamples);
        for (int channel = 0; channel < channels; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);
        return buffer;
    }

    CorvaneProcessor processor;
};
} // namespace

TEST_F (SignalChain, PassThroughAppliesOnlyGlobalInputAndTheGains)
{
    struct Case
    {
        float globalIn, inputGain, outputGain, globalOut;
    };
    // In decibels. The second row adds up to 1 + 6 - 2 = 5 dB, a gain of about 1.78. The fourth
    // reaches 48 dB, about 251, and lifts the 0.25 sine to nearly 63, so this path must not clip.
    const Case cases[] = {
        { 0, 0, 0, 0 },     { 1, 6, -2, 5 },   { -12, 0, 0, -24 },
        { 0, 24, 24, 0 },   { 0.1f, 0, 0, 0 }, { 0, -24, -24, 24 },
    };

    prepare (1, 2);
    for (const auto& c : cases)
    {
        setParameter (processor, ParamIDs::globalIn, c.globalIn);
        setParameter (processor, ParamIDs::inputGain, c.inputGain);
        setParameter (processor, ParamIDs::outputGain, c.outputGain);
        setParameter (processor, ParamIDs::globalOut, c.globalOut);

        // A separate copy, because process overwrites its buffer.
        const auto input = TestSupport::sine (1, 512, 440.0f, 0.25f);
        auto buffer = TestSupport::sine (2, 512, 440.0f, 0.25f);
        process (buffer);

        // globalOut is left out on purpose: this path must ignore it. The comparison starts at
        // sample 0, so a ramp from the previous case's gain would fail, and the tolerance grows
        // with the gain.
        const auto gain = gainOf (c.globalIn + c.inputGain + c.outputGain);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (buffer.getSample (channel, i), input.getSample (0, i) * gain, 1e-6f * juce::jmax (1.0f, gain))
                    << "global_in " << c.globalIn << ", channel " << channel << ", sample " << i;
    }
}

TEST_F (SignalChain, AcousticChainEndsInSoftClipThenGlobalOutput)
{
    prepare (1, 2);
    setParameter (processor, ParamIDs::bypass, 1.0f);
    setParameter (processor, ParamIDs::globalIn, -3.0f);
    setParameter (processor, ParamIDs::inputGain, 6.0f);
    setParameter (processor, ParamIDs::outputGain, 4.0f);
    setParameter (processor, ParamIDs::globalOut, -6.0f);

    const auto input = TestSupport::sine (1, 512, 220.0f, 0.8f);
    auto buffer = TestSupport::sine (2, 512, 220.0f, 0.8f);
    process (buffer);

    for (int i = 0; i < 512; ++i)
    {
        // The three gains ahead of the clip sum to 7 dB, about 2.24. A crest of 0.8 becomes
        // tanh(0.9 * 0.8 * 2.24), about 0.92, and the global output then halves it to about 0.46.
        // Gain after the clip isn't bounded by it.
        const auto expected = std::tanh (0.9f * input.getSample (0, i) * gainOf (-3.0f + 6.0f + 4.0f)) * gainOf (-6.0f);
        ASSERT_NEAR (buffer.getSample (0, i), expected, 1e-6f) << i;
        ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << i;
    }
}

TEST_F (SignalChain, SecondInputChannelNeverReachesTheOutput)
{
    prepare (2, 2);
    // A fixed seed gives the same noise on every run.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (const float engaged : { 0.0f, 1.0f })
    {
        setParameter (processor, ParamIDs::bypass, engaged);
        auto buffer = TestSupport::sine (2, 256, 330.0f, 0.3f);
        for (int i = 0; i < 256; ++i)
            buffer.setSample (1, i, noise (random));

        process (buffer);
        // Channel 1 went in as noise and must come out as an exact copy of channel 0, on both
        // paths.
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << "chain " << engaged << ", sample " << i;
    }
}

TEST_F (SignalChain, MonoOutputProcessesChannelZeroOnly)
{
    prepare (1, 1);
    for (const float engaged : { 0.0f, 1.0f })
    {
        setParameter (processor, ParamIDs::bypass, engaged);
        setParameter (processor, ParamIDs::inputGain, -6.0f);
        const auto input = TestSupport::sine (1, 128, 100.0f, 0.5f);
        auto buffer = input;
        process (buffer);

        // The input crest of 0.5 falls to about 0.251 at -6 dB, and the soft clip brings it to
        // about 0.222. At 48 kHz a quarter period of 100 Hz is 120 samples, so a much shorter
        // block could miss the crest.
        const auto level = engaged > 0.5f ? std::tanh (0.9f * 0.5f * gainOf (-6.0f)) : 0.5f * gainOf (-6.0f);
        EXPECT_NEAR (ChannelOps::peakOf (buffer.getReadPointer (0), 128), level, 1e-3f);
    }
}

TEST_F (SignalChain, StereoInMonoOutLeavesTheExtraBufferChannelAlone)
{
    // With one output channel there is nothing to clear or copy: the second
    // buffer channel is an input the device discards.
    prepare (2, 1);
    auto buffer = constantBlock (2, 64, 0.25f);
    process (buffer);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 63), 0.25f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 63), 0.25f);
}

TEST_F (SignalChain, MeterReportsTheBlockPeakAfterTheOutputStage)
{
    prepare (1, 2);
    auto block = constantBlock (2, 512, 0.5f);
    process (block);
    EXPECT_FLOAT_EQ (processor.lastPeak.load(), 0.5f);

    setParameter (processor, ParamIDs::bypass, 1.0f);
    setParameter (processor, ParamIDs::globalOut, 3.0f);
    block = constantBlock (2, 512, 0.5f);
    process (block);
    // The meter reads after the global output gain: tanh(0.45) is about 0.422, and 3 dB raises it
    // to about 0.596.
    EXPECT_NEAR (processor.lastPeak.load(), std::tanh (0.45f) * gainOf (3.0f), 1e-6f);
}

TEST_F (SignalChain, MeterRingWrapsAfter256Blocks)
{
    prepare (1, 2, 16);
    const int blocks = CorvaneProcessor::peakHistorySize + 3;
    for (int n = 0; n < blocks; ++n)
    {
        // Block n carries the peak (n + 1) / 1024, which a float holds exactly, so each slot
        // reveals which block wrote it.
        auto block = constantBlock (2, 16, static_cast<float> (n + 1) / 1024.0f);
        process (block);
    }

    // The counter isn't wrapped; only the slot index is. Block 256 goes to slot 0 with 257/1024,
    // and block 258 to slot 2 with 259/1024.
    EXPECT_EQ (processor.peakHistoryCounter.load(), blocks);
    // Slots 0..2 hold the newest three peaks; slot 3 still the one from block 3.
    EXPECT_FLOAT_EQ (processor.peakHistory[0].load(), 257.0f / 1024.0f);
    EXPECT_FLOAT_EQ (processor.peakHistory[2].load(), 259.0f / 1024.0f);
    EXPECT_FLOAT_EQ (processor.peakHistory[3].load(), 4.0f / 1024.0f);
    EXPECT_FLOAT_EQ (processor.lastPeak.load(), 259.0f / 1024.0f);
}

TEST_F (SignalChain, EmptyBlockTouchesNothing)
{
    prepare (1, 2);
    auto block = constantBlock (2, 64, 0.3f);
    process (block);
    // Set after the first block, so that block isn't recorded and any count at the end could only
    // come from the empty one.
    processor.recordState = 1;

    juce::AudioBuffer<float> empty (2, 0);
    process (empty);

    EXPECT_EQ (processor.peakHistoryCounter.load(), 1);
    EXPECT_FLOAT_EQ (processor.lastPeak.load(), 0.3f);
    EXPECT_EQ (processor.recordedSamples, 0.0);
}

TEST_F (SignalChain, RecorderCountersAdvanceOnlyWhileRecording)
{
    prepare (1, 2);
    struct Step
    {
        int state;
        double samplesAfter;
    };
    // Only state 1 advances the counters. State 2 holds them, and going back to 1 continues from
    // 480 instead of starting over. Each block of 480 samples adds 0.01 s.
    const Step steps[] = { { 0, 0 }, { 1, 480 }, { 2, 480 }, { 1, 960 } };
    for (const auto& step : steps)
    {
        processor.recordState = step.state;
        auto block = constantBlock (2, 480, 0.1f);
        process (block);
        EXPECT_EQ (processor.recordedSamples, step.samplesAfter);
        EXPECT_DOUBLE_EQ (processor.recordedSeconds.load(), step.samplesAfter / 48000.0);
    }
}

TEST_F (SignalChain, SwitchesWithoutAStageLeaveTheSoundAlone)
{
    prepare (1, 2);
    setParameter (processor, ParamIDs::bypass, 1.0f);
    // The blocks run one after another through the same processor, so exact equality also requires
    // that nothing carries over between them at these settings.
    auto reference = TestSupport::sine (2, 512, 440.0f, 0.5f);
    process (reference);

    for (const auto* id : { ParamIDs::piezoMic, ParamIDs::capoQuality })
    {
        setParameter (processor, id, 1.0f);
        auto buffer = TestSupport::sine (2, 512, 440.0f, 0.5f);
        process (buffer);
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (0, i), reference.getSample (0, i)) << id;
        // Switched back so that the next switch is tried alone.
        setParameter (processor, id, 0.0f);
    }
}

// Every parameter at either end of its range, both paths: the output stays
// finite, and silence in gives silence out.
TEST_F (SignalChain, ExtremeSettingsStayFiniteAndSilenceStaysSilent)
{
    prepare (1, 2, 256);
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (const bool atMaximum : { false, true })
    {
        // Takes normalised values, so 0 and 1 are the ends of every range. This sets bypass as
        // well, which is why the inner loop sets it again for each path.
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (atMaximum ? 1.0f : 0.0f);
        for (const float engaged : { 0.0f, 1.0f })
        {
            setParameter (processor, ParamIDs::bypass, engaged);

            juce::AudioBuffer<float> buffer (2, 256);
            for (int i = 0; i < 256; ++i)
                buffer.setSample (0, i, noise (random));
            process (buffer);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 256; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));

            juce::AudioBuffer<float> silence (2, 256);
            // JUCE leaves a new buffer's samples uninitialised, so silence has to be written. It
            // follows the noise block, and the peaks must be exactly zero, so a tail ringing on
            // from the noise would fail.
            silence.clear();
            process (silence);
            EXPECT_EQ (ChannelOps::peakOf (silence.getReadPointer (0), 256), 0.0f);
            EXPECT_EQ (ChannelOps::peakOf (silence.getReadPointer (1), 256), 0.0f);
        }
    }
}
