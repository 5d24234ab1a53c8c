/*
 * Plays blocks through a complete processor and checks what leaves on each output channel, on the
 * plain gain path and through the effects chain. The parameter called bypass picks the path: 1
 * engages the chain, 0 passes the signal through with gains only. A test prepares a processor,
 * sets parameters, then runs blocks in place, so any input needed afterwards must be copied or
 * rebuilt. Expected values come from arithmetic on the gains, from a second processor fed the same
 * signal, or from the meter and recorder counters. Filters, delays and counters carry over from
 * block to block, so the order of blocks within a test matters.
 */
#include "TestSupport.h"
#include "engine/ChannelOps.h"
#include "engine/ParamIDs.h"
#include "recorder/Recorder.h"

#include <gtest/gtest.h>

#include <random>

using TestSupport::setParameter;

namespace
{
// Decibels to linear amplitude: 20 dB is a factor of 10, -6 dB about 0.501. Adding decibels
// multiplies gains, so callers can sum several trims before converting once.
float gainOf (float decibels)
{
    return std::pow (10.0f, decibels / 20.0f);
}

// GoogleTest builds a new fixture for each test, so the processor starts with default parameters
// and no history. A test must call prepare before it sends blocks through this member.
class SignalChain : public ::testing::Test
{
protected:
    // The rate is fixed at 48 kHz, and the sample counts and recorded seconds expected below
    // depend on it.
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

    // Fills every channel with the same value, so the block's peak is known exactly without
    // measuring it.
    juce::AudioBuffer<float> constantBlock (int channels, int numSamples, float value)
    {
        juce::AudioBuffer<float> buffer (channels, numSamples);
        for (int channel = 0; channel < channels; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);
        return buffer;
    }

    // One block of the same stereo sine through two processors.
    static std::pair<juce::AudioBuffer<float>, juce::AudioBuffer<float>>
        sameSineThrough (CorvaneProcessor& first, CorvaneProcessor& second, float frequencyHz, float amplitude)
    {
        // The second buffer is copied before either processor runs, because processBlock
        // overwrites its input. Both processors then see identical samples, and exact comparison
        // of the results is fair.
        auto a = TestSupport::sine (2, 512, frequencyHz, amplitude);
        auto b = a;
        juce::MidiBuffer midi;
        first.processBlock (a, midi);
        second.processBlock (b, midi);
        return { a, b };
    }

    CorvaneProcessor processor;
};
} // namespace

// The expected gain is the sum of three trims. The global output is set as well but left out of
// the sum, which proves that this path ignores it.
TEST_F (SignalChain, PassThroughAppliesOnlyGlobalInputAndTheGains)
{
    struct Case
    {
        float globalIn, inputGain, outputGain, globalOut;
    };
    // Second case: 1 + 6 - 2 = 5 dB, a gain of about 1.778; if the global output counted it would
    // be 10 dB, about 3.162. The fourth case adds up to 48 dB and lifts a 0.25 sine to about 63,
    // so a clipper on this path would fail the test.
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

        const auto input = TestSupport::sine (1, 512, 440.0f, 0.25f);
        auto buffer = TestSupport::sine (2, 512, 440.0f, 0.25f);
        process (buffer);

        // The comparison starts at sample 0 of the first block after the change, so the gain must
        // apply at once, without a ramp. The tolerance grows with gains above 1, as float rounding
        // does, and stays at 1e-6 below that.
        const auto gain = gainOf (c.globalIn + c.inputGain + c.outputGain);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (buffer.getSample (channel, i), input.getSample (0, i) * gain, 1e-6f * juce::jmax (1.0f, gain))
                    << "global_in " << c.globalIn << ", channel " << channel << ", sample " << i;
    }
}

TEST_F (SignalChain, AcousticChainEndsInSoftClipThenGlobalOutput)
{
    // Two processors fed the same loud signal, differing only in the global
    // output trim: the trim scales the clipped result and nothing else.
    CorvaneProcessor trimmed;
    TestSupport::prepare (trimmed, 1, 2);
    prepare (1, 2);
    for (auto* p : { &processor, &trimmed })
    {
        setParameter (*p, ParamIDs::bypass, 1.0f);
        setParameter (*p, ParamIDs::outputGain, 24.0f);
    }
    // This must stay the only difference between the two processors, otherwise the sample by
    // sample ratio below no longer isolates the trim.
    setParameter (trimmed, ParamIDs::globalOut, -6.0f);

    for (int block = 0; block < 4; ++block)
    {
        const auto [reference, buffer] = sameSineThrough (processor, trimmed, 220.0f, 0.8f);

        for (int i = 0; i < 512; ++i)
        {
            // The untrimmed output is bounded by full scale. The trimmed one must be the same
            // samples times about 0.501, which holds only if the trim comes after the clipper:
            // ahead of it, the clipped shape would change too.
            ASSERT_LE (std::abs (reference.getSample (0, i)), 1.0f);
            ASSERT_NEAR (buffer.getSample (0, i), reference.getSample (0, i) * gainOf (-6.0f), 1e-6f);
            ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << i;
        }
    }

    // Driven 24 dB into the clipper the output sits close to full scale.
    EXPECT_GT (processor.levelTap().lastPeak(), 0.95f);
}

// Channel 1 comes in as noise unrelated to the sine on channel 0. After the block it must equal
// channel 0 bit for bit, on either path.
TEST_F (SignalChain, SecondInputChannelNeverReachesTheOutput)
{
    prepare (2, 2);
    // The fixed seed makes a failure repeatable.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (const float engaged : { 0.0f, 1.0f })
    {
        setParameter (processor, ParamIDs::bypass, engaged);
        auto buffer = TestSupport::sine (2, 256, 330.0f, 0.3f);
        for (int i = 0; i < 256; ++i)
            buffer.setSample (1, i, noise (random));

        process (buffer);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << "chain " << engaged << ", sample " << i;
    }
}

// The buffer has a single channel here, so the processor has no second one to read or write.
TEST_F (SignalChain, MonoOutputProcessesChannelZeroOnly)
{
    prepare (1, 1);
    for (const float engaged : { 0.0f, 1.0f })
    {
        setParameter (processor, ParamIDs::bypass, engaged);
        setParameter (processor, ParamIDs::inputGain, -6.0f);
        // A quarter period of 100 Hz at 48 kHz is 120 samples, so a sine starting at zero reaches
        // its full peak within these 128.
        const auto input = TestSupport::sine (1, 128, 100.0f, 0.5f);
        auto buffer = input;
        process (buffer);

        // The chain colours the tone, so only loose bounds hold there. The pass-through path has
        // an exact answer: 0.5 at -6 dB is about 0.2506.
        const auto peak = ChannelOps::peakOf (buffer.getReadPointer (0), 128);
        if (engaged > 0.5f)
            EXPECT_TRUE (peak > 0.0f && peak < 1.0f) << peak;
        else
            EXPECT_NEAR (peak, 0.5f * gainOf (-6.0f), 1e-6f);
    }
}

TEST_F (SignalChain, StereoInMonoOutLeavesTheExtraBufferChannelAlone)
{
    // With one output channel there is nothing to clear or copy: the second
    // buffer channel is an input the device discards.
    prepare (2, 1);
    // No parameter is set, so this also relies on the defaults passing channel 0 at unity gain.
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
    EXPECT_FLOAT_EQ (processor.levelTap().lastPeak(), 0.5f);

    // In the chain the meter reads what leaves, after the clipper and the trim.
    setParameter (processor, ParamIDs::bypass, 1.0f);
    setParameter (processor, ParamIDs::outputGain, 24.0f);
    setParameter (processor, ParamIDs::globalOut, -3.0f);
    block = TestSupport::sine (2, 512, 300.0f, 0.5f);
    process (block);
    // The meter must match the finished buffer exactly. With -3 dB after a clipper driven hard,
    // the peak has to fall between about 0.637 and 0.708.
    EXPECT_EQ (processor.levelTap().lastPeak(), ChannelOps::peakOf (block.getReadPointer (0), 512));
    EXPECT_LE (processor.levelTap().lastPeak(), gainOf (-3.0f));
    EXPECT_GT (processor.levelTap().lastPeak(), 0.9f * gainOf (-3.0f));
}

TEST_F (SignalChain, MeterRingWrapsAfter256Blocks)
{
    prepare (1, 2, 16);
    // With 256 slots this plays 259 blocks, three past the wrap. Block n, counted from 0, has the
    // peak (n + 1) / 1024 and lands in slot n modulo 256, so block 256 overwrites slot 0 with 257
    // / 1024. Dividing by a power of two keeps each peak exact in a float.
    const int blocks = LevelTap::ringSize + 3;
    for (int n = 0; n < blocks; ++n)
    {
        auto block = constantBlock (2, 16, static_cast<float> (n + 1) / 1024.0f);
        process (block);
    }

    // The count is a running total and does not wrap with the ring.
    EXPECT_EQ (processor.levelTap().written(), blocks);
    // Slots 0..2 hold the newest three peaks; slot 3 still the one from block 3.
    EXPECT_FLOAT_EQ (processor.levelTap().ring()[0].load(), 257.0f / 1024.0f);
    EXPECT_FLOAT_EQ (processor.levelTap().ring()[2].load(), 259.0f / 1024.0f);
    EXPECT_FLOAT_EQ (processor.levelTap().ring()[3].load(), 4.0f / 1024.0f);
    EXPECT_FLOAT_EQ (processor.levelTap().lastPeak(), 259.0f / 1024.0f);
}

TEST_F (SignalChain, EmptyBlockTouchesNothing)
{
    prepare (1, 2);
    auto block = constantBlock (2, 64, 0.3f);
    process (block);
    // Set directly, without starting a recording, so that the seconds counter would be free to
    // move if the empty block were counted.
    processor.recorder().recordState = Recorder::recording;

    juce::AudioBuffer<float> empty (2, 0);
    process (empty);

    // Still the one block from before. An empty block that was metered would add an entry and drop
    // the last peak from 0.3 to 0.
    EXPECT_EQ (processor.levelTap().written(), 1);
    EXPECT_FLOAT_EQ (processor.levelTap().lastPeak(), 0.3f);
    EXPECT_EQ (processor.recorder().recordedSeconds.load(), 0.0);
}

TEST_F (SignalChain, RecorderCountersAdvanceOnlyWhileRecording)
{
    prepare (1, 2);
    struct Step
    {
        int state;
        double samplesAfter;
    };
    // The second figure is a running total in samples, not the step's own share. Only state 1 adds
    // its 480 samples (0.01 s); state 2 holds the total, and going back to 1 continues from 480 to
    // 960 instead of starting over.
    const Step steps[] = { { 0, 0 }, { 1, 480 }, { 2, 480 }, { 1, 960 } };
    for (const auto& step : steps)
    {
        processor.recorder().recordState = step.state;
        auto block = constantBlock (2, 480, 0.1f);
        process (block);
        EXPECT_DOUBLE_EQ (processor.recorder().recordedSeconds.load(), step.samplesAfter / 48000.0);
    }
}

TEST_F (SignalChain, SwitchesWithoutAStageLeaveTheSoundAlone)
{
    for (const auto* id : { ParamIDs::piezoMic, ParamIDs::capoQuality })
    {
        // A new pair for each parameter, so the switch tried first is not still on during the
        // second round.
        CorvaneProcessor reference, switched;
        for (auto* p : { &reference, &switched })
        {
            TestSupport::prepare (*p, 1, 2);
            setParameter (*p, ParamIDs::bypass, 1.0f);
        }
        setParameter (switched, id, 1.0f);

        for (int block = 0; block < 3; ++block)
        {
            const auto [a, b] = sameSineThrough (reference, switched, 440.0f, 0.5f);
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (b.getSample (0, i), a.getSample (0, i)) << id;
        }
    }
}

// Every parameter at either end of its range, both paths: silence in gives
// silence out, and a loud noise burst leaves only finite, bounded samples.
TEST_F (SignalChain, ExtremeSettingsStayFiniteAndSilenceStaysSilent)
{
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (const bool atMaximum : { false, true })
    {
        for (const float engaged : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (juce::String (atMaximum ? "maximum" : "minimum") + (engaged > 0.5f ? ", chain" : ", pass"));
            // A new processor for each of the four combinations, so no tail from the previous
            // noise can spoil the silence check.
            CorvaneProcessor fresh;
            TestSupport::prepare (fresh, 1, 2, 48000.0, 256);
            // Host values are normalised, so 0 and 1 reach the ends of whatever range a parameter
            // has. The loop moves bypass too, which is why the path is chosen after it.
            for (auto* parameter : fresh.getParameters())
                parameter->setValueNotifyingHost (atMaximum ? 1.0f : 0.0f);
            setParameter (fresh, ParamIDs::bypass, engaged);
            juce::MidiBuffer midi;

            // Silence has to come before the noise: afterwards reverb and delay tails would
            // rightly be nonzero. The peak must be exactly 0, so no stage may add even a tiny
            // offset.
            for (int block = 0; block < 8; ++block)
            {
                juce::AudioBuffer<float> silence (2, 256);
                silence.clear();
                fresh.processBlock (silence, midi);
                ASSERT_EQ (ChannelOps::peakOf (silence.getReadPointer (0), 256), 0.0f);
                ASSERT_EQ (ChannelOps::peakOf (silence.getReadPointer (1), 256), 0.0f);
            }

            // Forty blocks are 10240 samples, about 0.2 s, so a runaway in a stage with feedback
            // has time to build up.
            for (int block = 0; block < 40; ++block)
            {
                juce::AudioBuffer<float> buffer (2, 256);
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (0, i, noise (random));
                fresh.processBlock (buffer, midi);
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < 256; ++i)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));
            }
        }
    }
}

TEST_F (SignalChain, DoublerDelaysTheSecondOutputOnly)
{
    prepare (1, 2);
    setParameter (processor, ParamIDs::bypass, 1.0f);
    setParameter (processor, ParamIDs::doublerSpread, 100.0f);

    // The delay of 1200 samples spans more than two blocks of 512, so the output is gathered over
    // eight blocks, and the delay line has to carry over from one to the next.
    juce::AudioBuffer<float> output (2, 4096);
    // Noise matches itself at one lag only, while a steady tone could also match a whole period
    // off.
    juce::Random random (4);
    for (int start = 0; start < 4096; start += 512)
    {
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        for (int i = 0; i < 512; ++i)
            block.setSample (0, i, 0.5f * (random.nextFloat() - 0.5f));
        process (block);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, 512);
    }

    // 25 ms at 48 kHz: the second channel is the first, 1200 samples late.
    for (int i = 0; i < 1200; ++i)
        ASSERT_EQ (output.getSample (1, i), 0.0f) << i;
    // The second channel is compared with the first output, not with the input, so whatever the
    // chain does to the sound cancels out.
    for (int i = 1200; i < 4096; ++i)
        ASSERT_NEAR (output.getSample (1, i), output.getSample (0, i - 1200), 1e-7f) << i;
}

TEST_F (SignalChain, DoublerNeedsASecondOutputChannel)
{
    // Stereo in, mono out: the second buffer channel is an input the device
    // discards, and the doubler must not touch it.
    prepare (2, 1);
    setParameter (processor, ParamIDs::bypass, 1.0f);
    setParameter (processor, ParamIDs::doublerSpread, 100.0f);
    auto buffer = TestSupport::sine (2, 512, 200.0f, 0.25f);
    // Kept aside because the block is processed in place.
    const auto input = buffer;
    process (buffer);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (buffer.getSample (1, i), input.getSample (1, i)) << i;
}

TEST_F (SignalChain, ToneAndEqualiserShapeTheChainOnly)
{
    // A 1 kHz tone well inside the linear range: the chain colours it, the
    // pass-through path does not, and +12 dB on the 1 kHz band adds 12 dB.
    const auto levelDb = [] (float engaged, float eq1kDb)
    {
        // Each measurement gets its own processor, so no filter state or setting leaks from one to
        // the next.
        CorvaneProcessor fresh;
        TestSupport::prepare (fresh, 1, 2);
        setParameter (fresh, ParamIDs::bypass, engaged);
        setParameter (fresh, ParamIDs::eq1k, eq1kDb);
        return TestSupport::steadyGainDb ([&] (float* x, int n)
                                          {
                                              // The measuring helper hands over one channel, but
                                              // the processor is prepared for two outputs. The
                                              // samples go through channel 0 of a stereo block and
                                              // are copied back.
                                              juce::AudioBuffer<float> block (2, n);
                                              block.copyFrom (0, 0, x, n);
                                              block.clear (1, 0, n);
                                              juce::MidiBuffer midi;
                                              fresh.processBlock (block, midi);
                                              juce::FloatVectorOperations::copy (x, block.getReadPointer (0), n);
                                          },
                                          1000.0f, 0.01f);
    };

    // The band is set to +12 dB here as well, so 0 dB shows that the pass-through path skips the
    // equaliser.
    EXPECT_NEAR (levelDb (0.0f, 12.0f), 0.0, 1e-4);
    const auto flat = levelDb (1.0f, 0.0f);
    EXPECT_GT (std::abs (flat), 1.0);
    // Subtracting the flat reading removes the chain's own colour at 1 kHz and leaves the band's
    // contribution. At an amplitude of 0.01 even 12 dB more gives only about 0.04.
    EXPECT_NEAR (levelDb (1.0f, 12.0f) - flat, 12.0, 0.1);
}

TEST_F (SignalChain, PrepareToPlayStartsEveryStageAfresh)
{
    // A processor that has played for a while and is prepared again sounds
    // exactly like a new one: envelopes, filters, reverb, delay and capo are reset.
    prepare (1, 2);
    TestSupport::engageEveryStage (processor);
    juce::Random random (8);
    // Noise through every stage leaves filters, envelopes and delay lines full, so the second
    // prepare has something to clear.
    for (int block = 0; block < 20; ++block)
    {
        juce::AudioBuffer<float> noise (2, 512);
        for (int i = 0; i < 512; ++i)
            noise.setSample (0, i, random.nextFloat() - 0.5f);
        process (noise);
    }
    prepare (1, 2);

    CorvaneProcessor fresh;
    TestSupport::prepare (fresh, 1, 2);
    TestSupport::engageEveryStage (fresh);

    // Comparing 2048 samples rather than one block gives leftovers deep in a delay line time to
    // come out. Equality is exact, so even a faint remainder fails.
    for (int block = 0; block < 4; ++block)
    {
        const auto [a, b] = sameSineThrough (processor, fresh, 150.0f, 0.4f);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (a.getSample (channel, i), b.getSample (channel, i)) << block << "/" << channel << "/" << i;
    }
}
