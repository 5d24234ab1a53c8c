/*
 * Compares the exciter with a reference that computes the same sum from JUCE's own filter, then
 * checks its two limits: a brilliance too small to matter and a block longer than prepared. Each
 * test calls prepare, then updateHighPass, then process. The exciter works in place, so the
 * expected values or a copy of the input are taken before it runs.
 */
#include "TestSupport.h"
#include "engine/Exciter.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

// The exciter's sum built independently: the framework's own high-pass
// design over the same signal, saturated and added.
std::vector<float> expectedExcitation (const juce::AudioBuffer<float>& input, float amount, float drive)
{
    juce::dsp::IIR::Filter<float> highPass (juce::dsp::IIR::Coefficients<float>::makeHighPass (rate, 7500.0f, 0.707f));
    std::vector<float> result (static_cast<size_t> (input.getNumSamples()));
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        const auto x = input.getSample (0, i);
        // The high-pass keeps its state from sample to sample, so the samples have to go through
        // it once each and in order.
        result[static_cast<size_t> (i)] = x + amount * std::tanh (drive * highPass.processSample (x));
    }
    return result;
}
} // namespace

TEST (Exciter, BrillianceSetsAmountAndDrive)
{
    struct Case
    {
        float brilliance, amount, drive;
    };
    // The amount is 0.2 * brilliance and the drive is 1 + 3 * brilliance: 0.5 gives 0.1 and 2.5.
    const Case cases[] = { { 0.01f, 0.002f, 1.03f }, { 0.5f, 0.1f, 2.5f }, { 1.0f, 0.2f, 4.0f } };

    for (const auto& c : cases)
    {
        Exciter exciter;
        exciter.prepare ({ rate, 256, 2 });
        exciter.updateHighPass (rate);

        juce::AudioBuffer<float> audio (1, 1024);
        juce::Random random (9);
        for (int i = 0; i < 1024; ++i)
            audio.setSample (0, i, random.nextFloat() - 0.5f);
        const auto expected = expectedExcitation (audio, c.amount, c.drive);

        for (int start = 0; start < 1024; start += 256)
            exciter.process (audio.getWritePointer (0, start), 256, c.brilliance);

        for (int i = 0; i < 1024; ++i)
            ASSERT_NEAR (audio.getSample (0, i), expected[static_cast<size_t> (i)], 2e-5f)
                << "brilliance " << c.brilliance << ", sample " << i;
    }
}

TEST (Exciter, TinyAmountAddsNothing)
{
    // 0.004 would give an amount of 0.0008. It has to count as off, bit for bit, whereas 0.01
    // above is already heard.
    for (const float brilliance : { 0.0f, 0.004f })
    {
        Exciter exciter;
        exciter.prepare ({ rate, 512, 2 });
        exciter.updateHighPass (rate);
        auto audio = TestSupport::sine (1, 512, 9000.0f, 0.5f);
        const auto input = audio;
        exciter.process (audio.getWritePointer (0), 512, brilliance);
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (audio.getSample (0, i), input.getSample (0, i)) << brilliance;
    }
}

TEST (Exciter, LongerBlockThanPreparedStillWorks)
{
    Exciter exciter;
    exciter.prepare ({ rate, 64, 2 });
    exciter.updateHighPass (rate);
    auto audio = TestSupport::sine (1, 4096, 9000.0f, 0.5f);
    exciter.process (audio.getWritePointer (0), 4096, 1.0f);
    // A sine of amplitude 0.5 has an RMS of 0.354 by itself, so the second half, far beyond the 64
    // prepared samples, must have kept its full level.
    EXPECT_GT (TestSupport::rms (audio.getReadPointer (0, 2048), 2048), 0.35);
}
