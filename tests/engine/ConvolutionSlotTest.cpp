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
