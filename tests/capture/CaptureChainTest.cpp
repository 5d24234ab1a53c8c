/*
 * Compares the capture chain's rendering of a pickup recording with what the separate render tool
 * makes of the same recording, and checks cancelling. Both sides use the same preset and capo
 * mode, and the tool's stereo file is averaged to one channel for the comparison. The chain works
 * on a processor lent by the caller, so the tests also check that its body mix is put back and
 * that it can render again after a cancel.
 */
#include "capture/CaptureChain.h"

#include "TestSupport.h"
#include "app/CorvaneProcessor.h"
#include "engine/ParamIDs.h"
#include "app/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double rate = 44100.0;

// A few plucked notes, not a whole number of blocks long.
std::vector<float> pickupRecording()
{
    // 132,600 samples: six notes of 22,050 samples and the first 300 of a seventh. The length is
    // not a multiple of 16, nor therefore of any larger power of two.
    const auto noise = TestSupport::noise (3 * 44100 + 300, 0.4f, 8);
    std::vector<float> pickup (noise.size());
    // The decay starts afresh every half second and falls to about e^-5, or 0.7 percent, by the
    // end of each note.
    for (size_t n = 0; n < pickup.size(); ++n)
        pickup[n] = noise[n] * std::exp (-5.0f * static_cast<float> (n % 22050) / 22050.0f);
    return pickup;
}
} // namespace

// What tambrel-render makes of the pickup at the same settings with
// --set bodyMix=0, as the mean of its two channels: whatever mix the
// processor held before, and lined up with the pickup also when the capo's
// quality mode adds latency.
TEST (CaptureChain, PlaysThePickupAsTheRenderDoesWithTheImageOff)
{
    const auto pickup = pickupRecording();
    const TestSupport::ScratchFolder scratch;
    juce::AudioBuffer<float> file (1, static_cast<int> (pickup.size()));
    file.copyFrom (0, 0, pickup.data(), file.getNumSamples());
    TestSupport::writeWav (scratch.file ("pickup.wav"), file, rate);

    for (const auto quality : { false, true })
    {
        SCOPED_TRACE (quality ? "capo in its quality mode" : "capo in its default mode");
        const auto rendered = TestSupport::runTool (TAMBREL_RENDER_PATH, { "--preset", "Gentle Voss", "--set", "bodyMix=0",
                                                                          "--set", quality ? "capoQuality=1" : "capoQuality=0",
                                                                          scratch.file ("pickup.wav").getFullPathName(),
                                                                          scratch.file ("chain.wav").getFullPathName() });
        ASSERT_EQ (rendered.exitCode, 0) << rendered.output;
        const auto expected = TestSupport::readWav (scratch.file ("chain.wav"));
        ASSERT_EQ (expected.audio.getNumChannels(), 2);

        CorvaneProcessor processor;
        FactoryPresets::apply ("Gentle Voss", processor.parameters);
        // Set to a value the render must not use, so that the test can see it being switched to 0
        // during the render and returned to 100 afterwards.
        TestSupport::setParameter (processor, ParamIDs::bodyMix, 100.0f);
        TestSupport::setParameter (processor, ParamIDs::capoQuality, quality ? 1.0f : 0.0f);

        std::vector<float> mixDuringTheRender;
        std::vector<float> chainOutput;
        // The progress callback doubles as a probe: it runs while the render is under way and
        // notes the mix at that moment. Returning true lets the render go on.
        const auto result = CaptureChain::render (processor, pickup, rate, chainOutput, [&] (double)
        {
            mixDuringTheRender.push_back (TestSupport::getParameter (processor, ParamIDs::bodyMix));
            return true;
        });
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        // The output must be as long as the pickup, so any latency has to be made up for at both
        // ends. The loop below compares sample by sample, and a shift would show there.
        ASSERT_EQ (chainOutput.size(), pickup.size());
        for (size_t n = 0; n < chainOutput.size(); ++n)
        {
            const auto i = static_cast<int> (n);
            const auto mean = 0.5 * (static_cast<double> (expected.audio.getSample (0, i)) + static_cast<double> (expected.audio.getSample (1, i)));
            ASSERT_NEAR (static_cast<double> (chainOutput[n]), mean, 1e-6) << n;
        }

        // Without this the loop below would pass even if the callback had never been called.
        ASSERT_FALSE (mixDuringTheRender.empty());
        for (const auto mix : mixDuringTheRender)
            EXPECT_EQ (mix, 0.0f);
        EXPECT_EQ (TestSupport::getParameter (processor, ParamIDs::bodyMix), 100.0f);
    }
}

TEST (CaptureChain, ProgressCancelsAndNothingIsHandedBack)
{
    const auto pickup = pickupRecording();
    CorvaneProcessor processor;
    // Starts with one sample in it, so finding it empty after the cancel shows that the render
    // cleared it.
    std::vector<float> chainOutput { 1.0f };
    // The callback returns false once the fraction reaches 0.3, which asks the render to stop
    // partway.
    const auto result = CaptureChain::render (processor, pickup, rate, chainOutput, [] (double fraction) { return fraction < 0.3; });
    EXPECT_EQ (result.getErrorMessage(), "cancelled");
    EXPECT_TRUE (chainOutput.empty());

    // The processor plays again afterwards.
    EXPECT_TRUE (CaptureChain::render (processor, pickup, rate, chainOutput).wasOk());
    // The same vector is used for the second render and must now hold the whole length, with
    // nothing left over from the cancelled one.
    EXPECT_EQ (chainOutput.size(), pickup.size());
}
