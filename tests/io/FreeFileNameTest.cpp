/*
 * Checks the search for an unused name, from a bare name test through files in a folder to
 * claiming numbers one by one. The base name is tried without a number, and numbering then starts
 * at 2.
 */
#include "io/FreeFileName.h"

#include "SignalSupport.h"

#include <gtest/gtest.h>

TEST (FreeFileName, TheBaseAndThenTheFirstFreeNumber)
{
    struct Case { juce::StringArray taken; const char* separator; const char* expected; };
    const Case cases[] = {
        { {}, " ", "My guitar" },
        { { "My guitar" }, " ", "My guitar 2" },
        { { "My guitar", "My guitar 2", "My guitar 3" }, " ", "My guitar 4" },
        { { "My guitar", "My guitar 3" }, " ", "My guitar 2" },   // the first gap
        { { "My guitar 2" }, " ", "My guitar" },
        { { "My guitar", "My guitar_2" }, "_", "My guitar_3" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FreeFileName::first ("My guitar", c.separator, [&] (const juce::String& name) { return c.taken.contains (name); }),
                   c.expected) << c.taken.joinIntoString (", ");
}

TEST (FreeFileName, NamesNoFileThatExists)
{
    const TestSupport::ScratchFolder scratch;
    const auto folder = scratch.path();
    EXPECT_EQ (FreeFileName::firstIn (folder, "take", "_", ".wav"), folder.getChildFile ("take.wav"));
    for (const auto* name : { "take.wav", "take_2.wav", "take_4.wav", "take 3.wav" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("x"));
    // "take 3.wav" has another separator and does not count, so with 2 and 4 taken the gap at 3 is
    // the answer.
    EXPECT_EQ (FreeFileName::firstIn (folder, "take", "_", ".wav"), folder.getChildFile ("take_3.wav"));
    EXPECT_EQ (FreeFileName::firstIn (folder, "take", " ", ".wav"), folder.getChildFile ("take 2.wav"));
}

TEST (FreeFileName, ClaimsInOrderAndStopsAtAFailure)
{
    using FreeFileName::Claim;
    juce::Array<int> tried;
    // The two arguments are the numbers at which the claim succeeds or fails. The search runs from
    // 1 to 5, so a 0 switches that answer off.
    const auto claimAt = [&tried] (int claimed, int failed)
    {
        // Emptied first, so that the list shows the numbers of the latest search alone.
        tried.clear();
        return FreeFileName::claimFirst (1, 5, [&tried, claimed, failed] (int number)
        {
            tried.add (number);
            return number == claimed ? Claim::claimed : number == failed ? Claim::failed : Claim::taken;
        });
    };
    EXPECT_EQ (claimAt (3, 0), std::optional<int> (3));
    EXPECT_EQ (tried, juce::Array<int> ({ 1, 2, 3 }));
    EXPECT_EQ (claimAt (0, 0), std::nullopt);           // every one taken
    EXPECT_EQ (tried, juce::Array<int> ({ 1, 2, 3, 4, 5 }));
    // Number 4 could be claimed, but the failure at 2 comes first and the search must not go past
    // it.
    EXPECT_EQ (claimAt (4, 2), std::nullopt);           // a failure ends the search
    EXPECT_EQ (tried, juce::Array<int> ({ 1, 2 }));
}
