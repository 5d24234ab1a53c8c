/*
 * Checks that decoded built-in WAV files are shared between their users and still equal a separate
 * decoding. BuiltInVoicings::shared() is one object for the whole program, so what it hands out
 * depends on which samples somebody still holds. Pointer comparison proves sharing, while
 * expectSameFile compares contents with a fresh decoding. The last test repeats the sharing check
 * through two processors.
 */
#include "app/BuiltInVoicings.h"
#include "app/CorvaneProcessor.h"
#include "engine/BodyImage.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace
{
using BuiltInFiles::Item;
constexpr std::array wavItems { Item::impulseResponse, Item::steelImage, Item::nylonImage };

// No test here creates these folders: their paths only decide what path the samples show.
juce::File folder (const char* name)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
}

// The item as the processor decoded it before the samples were shared.
std::shared_ptr<const ResponseFile> decodedAlone (Item item, const juce::File& in)
{
    juce::String whyNot;
    const auto bytes = BuiltInFiles::bytesOf (item);
    auto file = ResponseFile::fromWavData (BuiltInFiles::fileIn (in, item).getFullPathName(), bytes.data, bytes.size, whyNot);
    // A fatal assertion cannot be used in a function that returns a value.
    EXPECT_NE (file, nullptr) << whyNot;
    return file;
}

void expectSameFile (const ResponseFile& got, const ResponseFile& expected)
{
    EXPECT_EQ (got.path, expected.path);
    EXPECT_EQ (got.sampleRate, expected.sampleRate);
    EXPECT_EQ (got.samples, expected.samples);
    EXPECT_EQ (got.sizeInBytes, expected.sizeInBytes);
    EXPECT_EQ (got.modified, expected.modified);
}
} // namespace

TEST (BuiltInVoicings, SamplesAreTheFilesDecodedAndShownByTheirCopies)
{
    const auto in = folder ("a");
    for (const auto item : wavItems)
    {
        const auto samples = BuiltInVoicings::shared().samplesOf (item, in);
        ASSERT_NE (samples, nullptr);
        expectSameFile (*samples, *decodedAlone (item, in));
    }
}

TEST (BuiltInVoicings, WhileHeldTheSamplesAreShared)
{
    const auto in = folder ("a");
    for (const auto item : wavItems)
    {
        // Holding the first pointer is what makes the second call share: once released, the
        // samples may be decoded anew.
        const auto first = BuiltInVoicings::shared().samplesOf (item, in);
        EXPECT_EQ (BuiltInVoicings::shared().samplesOf (item, in), first);
    }
}

TEST (BuiltInVoicings, AnotherFolderGetsSamplesShownByItsCopies)
{
    // Kept during the second request, so that the samples for the other folder are asked for while
    // these are in use. The last check shows that they were not relabelled.
    const auto held = BuiltInVoicings::shared().samplesOf (Item::steelImage, folder ("a"));
    const auto elsewhere = BuiltInVoicings::shared().samplesOf (Item::steelImage, folder ("b"));
    ASSERT_NE (elsewhere, held);
    expectSameFile (*elsewhere, *decodedAlone (Item::steelImage, folder ("b")));
    expectSameFile (*held, *decodedAlone (Item::steelImage, folder ("a")));
}

TEST (BuiltInVoicings, SamplesNobodyHoldsAreDecodedAgain)
{
    // Drops the reference just received. Only contents are compared afterwards, since a new object
    // may land at the old address and equal pointers would prove nothing.
    BuiltInVoicings::shared().samplesOf (Item::impulseResponse, folder ("a")).reset();
    const auto again = BuiltInVoicings::shared().samplesOf (Item::impulseResponse, folder ("a"));
    ASSERT_NE (again, nullptr);
    expectSameFile (*again, *decodedAlone (Item::impulseResponse, folder ("a")));
}

TEST (BuiltInVoicings, ThreadsAskingAtOnceShareOneDecoding)
{
    std::array<std::shared_ptr<const ResponseFile>, 4> got;
    {
        // The threads join when the vector goes out of scope, so the results are complete before
        // they are read. Each thread writes its own element and needs no lock. No other test here
        // uses folder "c", so none of them leaves samples to share.
        std::vector<std::jthread> threads;
        for (auto& samples : got)
            threads.emplace_back ([&samples] { samples = BuiltInVoicings::shared().samplesOf (Item::nylonImage, folder ("c")); });
    }
    for (const auto& samples : got)
        EXPECT_EQ (samples, got.front());
    expectSameFile (*got.front(), *decodedAlone (Item::nylonImage, folder ("c")));
}

TEST (BuiltInVoicings, ProcessorsPlayTheSameSamples)
{
    CorvaneProcessor first, second;
    // Two null pointers would also compare equal below.
    ASSERT_NE (first.voicing().getIrSamples(), nullptr);
    EXPECT_EQ (second.voicing().getIrSamples(), first.voicing().getIrSamples());
    EXPECT_EQ (second.voicing().getBodyImageSamples(), first.voicing().getBodyImageSamples());

    juce::String whyNot;
    ASSERT_TRUE (first.voicing().loadBodyImage (BodyImage::nylonImage, whyNot)) << whyNot;
    ASSERT_TRUE (second.voicing().loadBodyImage (BodyImage::nylonImage, whyNot)) << whyNot;
    EXPECT_EQ (second.voicing().getBodyImageSamples(), first.voicing().getBodyImageSamples());
}
