/*
 * Checks how a take records two inputs, driving it directly and through the processor that owns
 * one. Each test starts a take, feeds it blocks, and then looks at its state, its meters or the
 * collected samples. A take must be started before it records, and only a complete one can be
 * collected. Metering works without a take, while clipped samples are counted only within one.
 */
#include "engine/CaptureTake.h"

#include "TestSupport.h"
#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
// Successive integers scaled to steps of one millionth, so each sample differs from its
// neighbours. A start of 0 gives 0 to about 0.012 over 12000 samples and a start of 500000 gives
// 0.5 to about 0.512, so a swapped input or a dropped or repeated sample breaks the comparisons.
std::vector<float> ramp (int numSamples, float start)
{
    std::vector<float> samples (static_cast<size_t> (numSamples));
    std::iota (samples.begin(), samples.end(), start);
    for (auto& sample : samples)
        sample *= 1.0e-6f;
    return samples;
}
} // namespace

TEST (CaptureTake, RefusesWithoutAudioOrWithOneInputAndSaysWhy)
{
    struct Case
    {
        double sampleRate;
        int inputs;
        const char* reason;
    };
    // Each row breaks one condition: the first has enough inputs but no sample rate, the others
    // have a valid rate but too few inputs.
    const Case cases[] = {
        { 0.0, 2, "No audio runs" },
        { 48000.0, 1, "needs two inputs: the pickup on input 1 and a microphone on input 2" },
        { 48000.0, 0, "gives no input" },
    };
    for (const auto& c : cases)
    {
        CaptureTake take;
        const auto result = take.start (c.sampleRate, c.inputs, 10.0);
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << result.getErrorMessage();
        // A refused start must leave the take idle, not half started.
        EXPECT_EQ (take.getState(), CaptureTake::idle);
    }
}

TEST (CaptureTake, RecordsBothInputsExactlyAcrossBlocksAndStopsAtItsLength)
{
    constexpr double rate = 1000.0; // a short take: 10 s are 10 000 frames
    CaptureTake take;
    ASSERT_TRUE (take.start (rate, 2, 4.0).wasOk()); // held to the shortest length
    EXPECT_DOUBLE_EQ (take.getLengthSeconds(), CaptureTake::shortestSeconds);

    const auto input1 = ramp (12000, 0.0f), input2 = ramp (12000, 500000.0f);
    // The length ends inside a block: 33 blocks make 9900 frames, so the 34th gives only its first
    // 100 and the remaining blocks are ignored.
    for (size_t start = 0; start < input1.size(); start += 300)
        take.feed (input1.data() + start, input2.data() + start, 300);

    EXPECT_EQ (take.getState(), CaptureTake::complete);
    EXPECT_DOUBLE_EQ (take.getProgress(), 1.0);
    std::vector<float> pickup, microphone;
    double collectedRate = 0.0;
    ASSERT_TRUE (take.collect (pickup, microphone, collectedRate));
    EXPECT_EQ (collectedRate, rate);
    ASSERT_EQ (pickup.size(), 10000u);
    ASSERT_EQ (microphone.size(), 10000u);
    EXPECT_TRUE (std::equal (pickup.begin(), pickup.end(), input1.begin()));
    EXPECT_TRUE (std::equal (microphone.begin(), microphone.end(), input2.begin()));
    // Collecting hands the take over once: it returns to idle, so a second collect fails.
    EXPECT_EQ (take.getState(), CaptureTake::idle);
    EXPECT_FALSE (take.collect (pickup, microphone, collectedRate));
}

TEST (CaptureTake, MetersEachInputAndCountsClippedSamplesOnlyDuringATake)
{
    CaptureTake take;
    const std::vector<float> quiet (64, 0.25f);
    std::vector<float> loud (64, 0.5f);
    // Full scale of either sign counts as clipped, so these two samples give the count of 2 below.
    loud[3] = 1.0f;
    loud[9] = -1.0f;

    // No take has started yet: peaks and the clip flag still respond, but the count stays at 0.
    take.feed (quiet.data(), loud.data(), 64);
    EXPECT_FLOAT_EQ (take.takePeak (0), 0.25f);
    EXPECT_FLOAT_EQ (take.takePeak (1), 1.0f);
    EXPECT_FALSE (take.takeClipped (0));
    EXPECT_TRUE (take.takeClipped (1));
    EXPECT_FALSE (take.takeClipped (1)); // read once
    EXPECT_EQ (take.getClippedSamples (1), 0);

    ASSERT_TRUE (take.start (48000.0, 2, 10.0).wasOk());
    take.feed (quiet.data(), loud.data(), 64);
    EXPECT_EQ (take.getClippedSamples (0), 0);
    EXPECT_EQ (take.getClippedSamples (1), 2);
}

TEST (CaptureTake, ACancelledOrInterruptedTakeHoldsNothingToCollect)
{
    CaptureTake take;
    const std::vector<float> block (256, 0.1f);
    std::vector<float> pickup, microphone;
    double rate = 0.0;

    ASSERT_TRUE (take.start (48000.0, 2, 10.0).wasOk());
    take.feed (block.data(), block.data(), 256);
    take.cancel();
    // Cancelling goes back to idle, whereas an interruption stays visible as its own state. Blocks
    // fed after either are not recorded.
    EXPECT_EQ (take.getState(), CaptureTake::idle);
    take.feed (block.data(), block.data(), 256);
    EXPECT_FALSE (take.collect (pickup, microphone, rate));

    ASSERT_TRUE (take.start (48000.0, 2, 10.0).wasOk());
    take.interrupt();
    EXPECT_EQ (take.getState(), CaptureTake::interrupted);
    take.feed (block.data(), block.data(), 256);
    EXPECT_DOUBLE_EQ (take.getProgress(), 0.0);
    EXPECT_FALSE (take.collect (pickup, microphone, rate));
}

TEST (CaptureTake, TheProcessorHearsTheRawInputsBeforeItsTrimAndRestartsInterruptATake)
{
    CorvaneProcessor processor;
    // A setting other than zero, so that peaks measured after the trim would not match the raw 0.5
    // and 0.25.
    TestSupport::setParameter (processor, ParamIDs::globalIn, 12.0f);
    TestSupport::prepare (processor, 2, 2, 48000.0, 480);
    ASSERT_TRUE (processor.startCapture (10.0).wasOk());

    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;
    buffer.clear();
    buffer.setSample (0, 10, 0.5f);
    buffer.setSample (1, 20, -0.25f);
    processor.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (processor.captureTake().takePeak (0), 0.5f);
    EXPECT_FLOAT_EQ (processor.captureTake().takePeak (1), 0.25f);
    // 10 s at 48000 Hz are 480000 frames, so one block of 480 is a thousandth of the take.
    EXPECT_NEAR (processor.captureTake().getProgress(), 480.0 / 480000.0, 1.0e-9);

    processor.prepareToPlay (44100.0, 480);
    EXPECT_EQ (processor.captureTake().getState(), CaptureTake::interrupted);
    // After the release there is no running rate, so a new take is refused for that reason
    // although two inputs were set up.
    processor.releaseResources();
    EXPECT_TRUE (processor.startCapture (10.0).getErrorMessage().contains ("No audio runs"));

    CorvaneProcessor mono;
    TestSupport::prepare (mono, 1, 2);
    EXPECT_TRUE (mono.startCapture (10.0).getErrorMessage().contains ("two inputs"));
}

TEST (CaptureTake, APickupOnlyTakeRecordsInput1FromAOneInputDeviceAndRefusesNoInput)
{
    constexpr double rate = 1000.0;
    CaptureTake take;
    EXPECT_TRUE (take.start (rate, 0, 10.0, CaptureTake::Inputs::pickupOnly).getErrorMessage().contains ("needs the pickup on input 1"));
    EXPECT_TRUE (take.start (0.0, 1, 10.0, CaptureTake::Inputs::pickupOnly).getErrorMessage().contains ("No audio runs"));
    ASSERT_TRUE (take.start (rate, 1, 10.0, CaptureTake::Inputs::pickupOnly).wasOk());

    const auto input1 = ramp (12000, 0.0f);
    // Without a second input the pointer is null, which a pickup-only take must accept.
    for (size_t start = 0; start < input1.size(); start += 300)
        take.feed (input1.data() + start, nullptr, 300);

    EXPECT_EQ (take.getState(), CaptureTake::complete);
    // Starts non-empty to show that collecting clears what the caller's vector held.
    std::vector<float> pickup, microphone { 1.0f };
    double collectedRate = 0.0;
    ASSERT_TRUE (take.collect (pickup, microphone, collectedRate));
    ASSERT_EQ (pickup.size(), 10000u);
    EXPECT_TRUE (std::equal (pickup.begin(), pickup.end(), input1.begin()));
    EXPECT_TRUE (microphone.empty());
}

TEST (CaptureTake, APickupOnlyTakeFromATwoInputDeviceLeavesTheSecondInputOut)
{
    CaptureTake take;
    ASSERT_TRUE (take.start (1000.0, 2, 10.0, CaptureTake::Inputs::pickupOnly).wasOk());
    const auto input1 = ramp (10000, 0.0f);
    const std::vector<float> loud (10000, 1.0f);
    // One block of exactly the take's length completes it, with no further block needed.
    take.feed (input1.data(), loud.data(), 10000);
    EXPECT_EQ (take.getState(), CaptureTake::complete);

    std::vector<float> pickup, microphone;
    double rate = 0.0;
    ASSERT_TRUE (take.collect (pickup, microphone, rate));
    EXPECT_EQ (pickup.size(), 10000u);
    EXPECT_TRUE (microphone.empty());
}
