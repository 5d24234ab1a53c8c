#include "ModelTestFiles.h"
#include "TestSupport.h"
#include "engine/ConvolutionSlot.h"
#include "engine/ModelStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

// Until its first prepare a slot plays nothing, so a checker may stand in for
// the designer there; from the first prepare on the designer designs, for
// the prepared rate. A checker's refusal refuses the load.
TEST (ConvolutionSlot, ACheckerStandsInForTheDesignerUntilTheFirstPrepare)
{
    std::vector<std::string> calls;
    const auto recording = [&calls] (std::string name, bool succeeds)
    {
        return [&calls, name, succeeds] (const ResponseFile&, double sampleRate, ConvolutionSlot::Design& designed,
                                         juce::String& whyNot)
        {
            calls.push_back (name + " " + std::to_string (static_cast<int> (sampleRate)));
            designed.taps = { 1.0f, 0.5f };
            if (! succeeds)
                whyNot = "refused by " + name;
            return succeeds;
        };
    };
    juce::String whyNot;
    const auto samples = ResponseFile::fromSamples ("/response.wav", { 1.0f, 0.25f }, 48000.0, whyNot);
    ASSERT_NE (samples, nullptr) << whyNot;

    ConvolutionSlot slot (recording ("designer", true), 0, recording ("checker", true));
    ASSERT_TRUE (slot.load ("/response.wav", samples, whyNot)) << whyNot;
    slot.prepare (44100.0, 256);
    const auto other = ResponseFile::fromSamples ("/other.wav", { 0.5f }, 48000.0, whyNot);
    ASSERT_TRUE (slot.load ("/other.wav", other, whyNot)) << whyNot;
    EXPECT_EQ (calls, (std::vector<std::string> { "checker 48000", "designer 44100", "designer 44100" }));

    ConvolutionSlot refusing (recording ("designer", true), 0, recording ("checker", false));
    whyNot.clear();
    EXPECT_FALSE (refusing.load ("/response.wav", samples, whyNot));
    EXPECT_EQ (whyNot, "refused by checker");
    EXPECT_EQ (refusing.getFile(), nullptr);
}

// A response checked before the first prepare, of which the prepared rate
// makes nothing, plays on as designed for the rate it was checked at (as
// one designed there would).
TEST (ConvolutionSlot, AResponseTheFirstRateRefusesIsDesignedForTheRateItWasCheckedAt)
{
    std::vector<double> designedRates;
    const auto designer = [&designedRates] (const ResponseFile&, double sampleRate, ConvolutionSlot::Design& designed,
                                            juce::String& whyNot)
    {
        designedRates.push_back (sampleRate);
        designed.taps = { 0.5f };
        whyNot = "not at this rate";
        return sampleRate == 48000.0;
    };
    const auto checker = [] (const ResponseFile&, double, ConvolutionSlot::Design& designed, juce::String&)
    {
        designed.taps = { 0.25f };
        return true;
    };
    juce::String whyNot;
    ConvolutionSlot slot (designer, 0, checker);
    ASSERT_TRUE (slot.load ("/response.wav", ResponseFile::fromSamples ("/response.wav", { 1.0f }, 48000.0, whyNot), whyNot));
    slot.prepare (44100.0, 64);
    EXPECT_EQ (designedRates, (std::vector<double> { 44100.0, 48000.0 }));

    slot.adoptPending();
    const std::vector<float> input (64, 1.0f);
    std::vector<float> output (64, 0.0f);
    slot.process (input.data(), output.data(), 64);
    EXPECT_EQ (output[10], 0.5f) << "the design for 48 kHz plays";
}
