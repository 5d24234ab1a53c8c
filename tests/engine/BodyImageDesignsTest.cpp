/*
 * Checks that designs obtained through a BodyImageDesigns object match those BodyImage computes
 * directly, for the same image and sample rate. Synthetic images go down both paths: freshDesign
 * calls BodyImage::design and serves as the reference, while sharedDesign asks the object under
 * test, and expectSame compares the two results. The tests repeat requests on one
 * BodyImageDesigns, since a wrongly reused design can only show once an earlier request has been
 * made. They also cover refused images, requests from several threads at once and the variant made
 * by check.
 */
#include "engine/BodyImage.h"
#include "engine/BodyImageDesigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>

namespace
{
// A body-like image: a decaying resonance over a click, at 48 kHz.
std::shared_ptr<const ResponseFile> imageFile (double resonanceHz)
{
    constexpr double fileRate = 48000.0;
    // 2400 samples are 50 ms at 48 kHz; by the end the envelope has fallen to exp(-4.8), about
    // 0.008 of its start.
    std::vector<float> image (2400);
    const auto step = static_cast<float> (2.0 * std::numbers::pi * resonanceHz / fileRate);
    for (size_t n = 0; n < image.size(); ++n)
        image[n] = (n == 0 ? 1.0f : 0.0f)
                   + 0.3f * std::exp (-0.002f * static_cast<float> (n)) * std::sin (step * static_cast<float> (n));
    juce::String whyNot;
    return ResponseFile::fromSamples ("/image.wav", std::move (image), fileRate, whyNot);
}

ConvolutionSlot::Design freshDesign (const ResponseFile& file, double sampleRate)
{
    ConvolutionSlot::Design designed;
    juce::String whyNot;
    // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot stand in a
    // function that returns a value. On failure the test goes on with whatever designed holds.
    EXPECT_TRUE (BodyImage::design (file, sampleRate, designed, whyNot)) << whyNot;
    return designed;
}

ConvolutionSlot::Design sharedDesign (BodyImageDesigns& designs, const ResponseFile& file, double sampleRate)
{
    ConvolutionSlot::Design designed;
    juce::String whyNot;
    EXPECT_TRUE (designs.design (file, sampleRate, designed, whyNot)) << whyNot;
    return designed;
}

// Bit for bit: == on floats would take -0 for 0.
void expectSame (const ConvolutionSlot::Design& a, const ConvolutionSlot::Design& b)
{
    // The sizes must match before memcmp runs, as it reads a's byte count from both buffers. A
    // failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ (a.taps.size(), b.taps.size());
    ASSERT_EQ (a.mixLevels.size(), b.mixLevels.size());
    EXPECT_EQ (std::memcmp (a.taps.data(), b.taps.data(), a.taps.size() * sizeof (float)), 0);
    EXPECT_EQ (std::memcmp (a.mixLevels.data(), b.mixLevels.data(), a.mixLevels.size() * sizeof (float)), 0);
    EXPECT_EQ (std::memcmp (&a.gain, &b.gain, sizeof (float)), 0);
}
} // namespace

TEST (BodyImageDesigns, AKeptDesignIsTheNewDesignBitForBit)
{
    BodyImageDesigns designs;
    const auto file = imageFile (150.0);
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        const auto fresh = freshDesign (*file, rate);
        expectSame (sharedDesign (designs, *file, rate), fresh);
        // The same request again: the first may have to compute the design, the second can be
        // answered with a kept one.
        expectSame (sharedDesign (designs, *file, rate), fresh);
    }
}

TEST (BodyImageDesigns, OtherSamplesOrRatesGetTheirOwnDesign)
{
    BodyImageDesigns designs;
    const auto file = imageFile (150.0);
    // Puts the original's design in first, so a lookup that overlooked one of the differences
    // below would hand this one back.
    sharedDesign (designs, *file, 48000.0);

    struct Case
    {
        const char* what;
        std::shared_ptr<const ResponseFile> file;
        double sampleRate;
    };
    // Edits go into copies, so the original keeps its samples and rate for the last case.
    auto changed = std::make_shared<ResponseFile> (*file);
    changed->samples[100] += 0.25f;
    auto shorter = std::make_shared<ResponseFile> (*file);
    shorter->samples.pop_back();
    auto otherFileRate = std::make_shared<ResponseFile> (*file);
    otherFileRate->sampleRate = 44100.0;
    const Case cases[] = {
        { "another image", imageFile (400.0), 48000.0 },
        { "one sample changed", changed, 48000.0 },
        { "one sample shorter", shorter, 48000.0 },
        { "the same samples recorded at another rate", otherFileRate, 48000.0 },
        { "another device rate", file, 44100.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        expectSame (sharedDesign (designs, *c.file, c.sampleRate), freshDesign (*c.file, c.sampleRate));
    }
}

TEST (BodyImageDesigns, MoreImagesThanAreKeptStillDesignRight)
{
    BodyImageDesigns designs;
    std::vector<std::shared_ptr<const ResponseFile>> files;
    // The <= makes one image more than designsKept, at 100, 150, 200 Hz and so on. The second
    // round asks for them all again in the same order.
    for (size_t i = 0; i <= BodyImageDesigns::designsKept; ++i)
        files.push_back (imageFile (100.0 + 50.0 * static_cast<double> (i)));
    for (int round = 0; round < 2; ++round)
        for (const auto& file : files)
            expectSame (sharedDesign (designs, *file, 48000.0), freshDesign (*file, 48000.0));
}

TEST (BodyImageDesigns, ASilentImageIsRefusedEveryTime)
{
    BodyImageDesigns designs;
    juce::String whyNot;
    const auto silent = ResponseFile::fromSamples ("/silent.wav", std::vector<float> (100, 0.0f), 48000.0, whyNot);
    ASSERT_NE (silent, nullptr) << whyNot;
    for (int round = 0; round < 2; ++round)
    {
        ConvolutionSlot::Design designed;
        // Cleared so that the first round's message cannot satisfy the second round's check.
        whyNot.clear();
        EXPECT_FALSE (designs.design (*silent, 48000.0, designed, whyNot));
        EXPECT_EQ (whyNot, "the image is silent across the guitar's range");
    }
}

TEST (BodyImageDesigns, ThreadsAskingAtOnceAllGetTheDesign)
{
    BodyImageDesigns designs;
    const auto file = imageFile (150.0);
    const auto fresh = freshDesign (*file, 48000.0);
    // Sized up front, so the elements stay put while each thread writes its own.
    std::vector<ConvolutionSlot::Design> got (4);
    {
        // The jthreads join when this scope ends, so the results are complete before they are read
        // below.
        std::vector<std::jthread> threads;
        for (auto& design : got)
            threads.emplace_back ([&] { design = sharedDesign (designs, *file, 48000.0); });
    }
    for (const auto& design : got)
        expectSame (design, fresh);
}

TEST (BodyImageDesigns, ACheckIsTheDesignWithoutTheLevelCorrection)
{
    BodyImageDesigns designs;
    const auto file = imageFile (150.0);
    for (const auto rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        ConvolutionSlot::Design fresh, kept;
        juce::String whyNot;
        ASSERT_TRUE (BodyImage::check (*file, rate, fresh, whyNot)) << whyNot;
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE (designs.check (*file, rate, kept, whyNot)) << whyNot;
            expectSame (kept, fresh);
        }

        auto designed = freshDesign (*file, rate);
        EXPECT_EQ (designed.mixLevels.size(), BodyImage::mixLevelSteps + 1u);
        // With the levels replaced by those from check, the comparison below turns on the taps and
        // the gain alone.
        designed.mixLevels = fresh.mixLevels;
        expectSame (designed, fresh);
    }
}
