/*
 * Drives an offline runner with a processor whose output tells where each sample came from: the
 * input counts upwards from 1, and the processor repeats it a known number of samples late. The
 * tests compare what the runner hands to its output callback with that count, compensated and as
 * played, and read the recorded block sizes to see how the play was cut up. Further tests cover
 * the hooks around each block and a refused layout. A play follows a successful prepare.
 */
#include "app/OfflineRunner.h"
#include "StubProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Plays its input channel 0 on every output channel, delaySamples late,
// and says so as its latency; remembers the sizes of the blocks it played.
class DelayProcessor : public StubProcessor
{
public:
    explicit DelayProcessor (int delay)
        : StubProcessor (BusesProperties().withInput ("In", juce::AudioChannelSet::stereo())
                                           .withOutput ("Out", juce::AudioChannelSet::stereo())),
          delaySamples (delay)
    {
    }

    void prepareToPlay (double, int) override
    {
        setLatencySamples (delaySamples);
        // One slot more than the delay lets a sample be written before the one delaySamples older
        // is read. With a delay of 3 there are 4 slots: sample 3 goes into slot 3, and slot 0,
        // holding sample 0, is read. With no delay the single slot returns what was just written.
        line.assign (static_cast<size_t> (delaySamples) + 1, 0.0f);
        prepared = true;
    }
    void releaseResources() override { prepared = false; }
    bool isBusesLayoutSupported (const BusesLayout& layout) const override
    {
        return ! layout.getMainInputChannelSet().isDisabled() && layout.getMainInputChannelSet().size() <= 2
               && layout.getMainOutputChannelSet().size() <= 2;
    }
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        blockSizes.push_back (buffer.getNumSamples());
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            line[written % line.size()] = buffer.getSample (0, i);
            const auto out = line[(written + 1) % line.size()];
            ++written;
            for (int channel = 0; channel < getTotalNumOutputChannels(); ++channel)
                buffer.setSample (channel, i, out);
        }
    }

    const juce::String getName() const override { return "delay"; }

    int delaySamples;
    bool prepared = false;
    std::vector<int> blockSizes;

private:
    std::vector<float> line;
    // Not reset by prepareToPlay: line is cleared there, and only the distance between the written
    // and the read slot matters.
    size_t written = 0;
};

// Frame n of the input is n + 1, so every output frame says where it came from.
void countFrames (juce::AudioBuffer<float>& block, juce::int64 position, int numFrames)
{
    for (int i = 0; i < numFrames; ++i)
        block.setSample (0, i, static_cast<float> (position + i + 1));
}
} // namespace

TEST (OfflineRunner, CompensatedOutputLinesUpWithTheInputAndIsAsLong)
{
    struct Case { int delay; int blockSize; juce::int64 frames; };
    const Case cases[] = { { 0, 64, 1000 }, { 100, 64, 1000 }, { 100, 512, 1000 }, { 700, 64, 1000 }, { 3, 1, 10 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.delay) + " late, blocks of " + juce::String (c.blockSize));
        DelayProcessor processor (c.delay);
        OfflineRunner runner (processor);
        ASSERT_TRUE (runner.prepare ({ 44100.0, c.blockSize, 1, 2 }));
        EXPECT_TRUE (processor.prepared);
        EXPECT_EQ (runner.getLatencySamples(), c.delay);

        std::vector<float> left, right;
        EXPECT_TRUE (runner.play (c.frames, countFrames, [&] (const juce::AudioBuffer<float>& block, int start, int numFrames)
        {
            ASSERT_EQ (block.getNumChannels(), 2);
            for (int i = start; i < start + numFrames; ++i)
            {
                left.push_back (block.getSample (0, i));
                right.push_back (block.getSample (1, i));
            }
        }));
        ASSERT_EQ (static_cast<juce::int64> (left.size()), c.frames);
        for (size_t n = 0; n < left.size(); ++n)
        {
            ASSERT_EQ (left[n], static_cast<float> (n + 1)) << n;
            ASSERT_EQ (right[n], left[n]) << n;
        }

        // Every block but the last is of the block size, as a device plays them.
        const auto played = c.frames + c.delay;
        // The delay is played on top of the input to flush the last frames out. For 1000 frames,
        // 100 late, in blocks of 64, 1100 are played: (1100 + 63) / 64 gives 18 blocks.
        ASSERT_EQ (static_cast<juce::int64> (processor.blockSizes.size()), (played + c.blockSize - 1) / c.blockSize);
        for (size_t b = 0; b + 1 < processor.blockSizes.size(); ++b)
            EXPECT_EQ (processor.blockSizes[b], c.blockSize);
        // In that case 1099 / 64 is 17, so the last block has 1100 - 17 * 64 = 12 frames.
        // Subtracting 1 first makes an exact multiple end in a full block, not an empty one.
        EXPECT_EQ (processor.blockSizes.back(), static_cast<int> (played - (played - 1) / c.blockSize * c.blockSize));

        runner.release();
        EXPECT_FALSE (processor.prepared);
    }
}

TEST (OfflineRunner, AsPlayedTheOutputIsWhatEachBlockGave)
{
    DelayProcessor processor (5);
    OfflineRunner runner (processor);
    ASSERT_TRUE (runner.prepare ({ 48000.0, 4, 2, 1 }));
    std::vector<float> output;
    runner.play (10, countFrames, [&] (const juce::AudioBuffer<float>& block, int start, int numFrames)
    {
        for (int i = start; i < start + numFrames; ++i)
            output.push_back (block.getSample (0, i));
    }, OfflineRunner::Latency::asPlayed);
    // Ten frames in and ten out: the five silent ones stay at the front, and input frames 6 to 10
    // are still in the delay line when the play ends.
    const std::vector<float> expected { 0, 0, 0, 0, 0, 1, 2, 3, 4, 5 };
    EXPECT_EQ (output, expected);
}

TEST (OfflineRunner, TheHooksSeeEveryBlockAndMayStopThePlay)
{
    DelayProcessor processor (0);
    OfflineRunner runner (processor);
    ASSERT_TRUE (runner.prepare ({ 48000.0, 100, 1, 1 }));
    std::vector<juce::int64> before, after;
    // The hook refuses at 300, before the fourth block, so it runs once more than afterEachBlock,
    // whose count includes the block just played.
    runner.beforeEachBlock = [&] (juce::int64 done) { before.push_back (done); return done < 300; };
    runner.afterEachBlock = [&] (juce::int64 done) { after.push_back (done); };
    EXPECT_FALSE (runner.play (1000, countFrames));
    EXPECT_EQ (before, (std::vector<juce::int64> { 0, 100, 200, 300 }));
    EXPECT_EQ (after, (std::vector<juce::int64> { 100, 200, 300 }));
    EXPECT_EQ (processor.blockSizes.size(), 3u);
}

TEST (OfflineRunner, ALayoutTheProcessorRefusesPreparesNothing)
{
    struct MonoOnly : DelayProcessor
    {
        MonoOnly() : DelayProcessor (0) {}
        // Refuses the stereo input asked for below, though the base class would take it.
        bool isBusesLayoutSupported (const BusesLayout& layout) const override
        {
            return layout.getMainInputChannelSet() == juce::AudioChannelSet::mono();
        }
    } processor;
    OfflineRunner runner (processor);
    EXPECT_FALSE (runner.prepare ({ 48000.0, 64, 2, 1 }));
    EXPECT_FALSE (processor.prepared);
}
