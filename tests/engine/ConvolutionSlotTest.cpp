#include "ModelTestFiles.h"
#include "TestSupport.h"
#include "engine/ConvolutionSlot.h"
#include "engine/ModelStage.h"

#include <gtest/gtest.h>

#include <cmath>

// A slot that only listens for a while (its owner at 0 %), in blocks of any
// size down to single samples, then plays: from then on it plays exactly
// what a slot that played all along plays.
TEST (ConvolutionSlot, ListeningKeepsTheHistoryAPlayingSlotHas)
{
    const TestSupport::ScratchFolder scratch;
    std::string samples;
    for (int i = 0; i < 3000; ++i)
        samples += ModelTestFiles::leFloat (std::exp (-0.002f * static_cast<float> (i)) * std::sin (0.3f * static_cast<float> (i)));
    const auto file = scratch.file ("response.wav").getFullPathName();
    ModelTestFiles::writeFile (file.toStdString(), ModelTestFiles::WavBytes().format (3, 1, 48000, 32).data (samples).bytes());

    const auto input = TestSupport::noise (20000, 0.5f, 4);
    const auto played = [&] (int listenedSamples, int listenBlock)
    {
        ConvolutionSlot slot (&ModelStage::design);
        juce::String whyNot;
        EXPECT_TRUE (slot.load (file, file, whyNot)) << whyNot;
        slot.prepare (48000.0, 256);
        std::vector<float> output (input.size(), 0.0f);
        for (int start = 0; start < listenedSamples; start += listenBlock)
            slot.listen (input.data() + start, std::min (listenBlock, listenedSamples - start));
        for (auto start = static_cast<size_t> (listenedSamples); start < input.size(); start += 37)
        {
            const auto count = static_cast<int> (std::min<size_t> (37, input.size() - start));
            slot.process (input.data() + start, output.data() + start, count);
        }
        return output;
    };

    const auto reference = played (0, 1);
    for (const auto listenBlock : { 1, 5, 64, 100 })
    {
        const auto output = played (7003, listenBlock);
        for (size_t n = 7003; n < input.size(); ++n)
            ASSERT_NEAR (output[n], reference[n], 1.0e-5f) << "listening in blocks of " << listenBlock << ", sample " << n;
    }
}

// Clearing a slot leaves the input as it is: while playing (after a
// crossfade) and when the clear reaches the slot while no block runs.
TEST (ConvolutionSlot, AClearedSlotPassesTheInput)
{
    const TestSupport::ScratchFolder scratch;
    const auto file = scratch.file ("response.wav").getFullPathName();
    juce::AudioBuffer<float> response (1, 500);
    for (int i = 0; i < response.getNumSamples(); ++i)
        response.setSample (0, i, std::exp (-0.01f * static_cast<float> (i)) * std::cos (0.2f * static_cast<float> (i)));
    TestSupport::writeWav (juce::File (file), response, 48000.0);
    const auto input = TestSupport::noise (24064, 0.5f, 9);   // whole blocks of 256

    for (const auto settled : { false, true })
    {
        ConvolutionSlot slot (&ModelStage::design);
        juce::String whyNot;
        ASSERT_TRUE (slot.load (file, file, whyNot)) << whyNot;
        slot.prepare (48000.0, 256);
        std::vector<float> output (input.size(), 0.0f);
        slot.adoptPending();
        slot.process (input.data(), output.data(), 256);
        const auto playedSample = output.at (100), inputSample = input.at (100);
        EXPECT_GT (std::abs (playedSample - inputSample), 1.0e-6f) << "the response plays";

        slot.clear();
        EXPECT_TRUE (slot.getPath().isEmpty());
        EXPECT_TRUE (slot.getFile() == nullptr);
        if (settled)
            slot.prepare (48000.0, 256);
        for (size_t start = 256; start < input.size(); start += 256)
        {
            slot.adoptPending();
            slot.process (input.data() + start, output.data() + start, 256);
        }
        // Past the crossfade (50 ms), the input itself.
        for (size_t n = 4800; n < input.size(); ++n)
            ASSERT_EQ (output[n], input[n]) << (settled ? "settled, " : "playing, ") << "sample " << n;
    }
}
