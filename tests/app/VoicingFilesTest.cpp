/*
 * Checks how impulse images are found in the Images folder and how stepping from one to the next
 * behaves. The fixture removes the folder before and after each test, so each test creates just
 * the files it needs. All tests work on the same path, so two of them must not run at the same
 * time.
 */
#include "TestSupport.h"
#include "app/PresetFiles.h"
#include "app/VoicingFiles.h"

#include <gtest/gtest.h>

namespace
{
// A missing Images folder before and after each test.
class ImagesFolder : public testing::Test
{
protected:
    // The folder member is already set here, since members are initialised before the
    // constructor's body runs. Whatever the folder held is deleted.
    ImagesFolder() { folder.deleteRecursively(); }
    ~ImagesFolder() override { folder.deleteRecursively(); }

    // The name may include a subfolder, as in "deeper/d.wav"; the parent is created first. The
    // four bytes written are no playable sound, so the tests that use these files rest on names
    // alone.
    juce::File put (const char* name) const
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithText ("RIFF"));
        return file;
    }

    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // content.
    static juce::StringArray namesOf (const std::vector<juce::File>& files)
    {
        juce::StringArray names;
        for (const auto& file : files)
            names.add (file.getFileName());
        return names;
    }

    const juce::File folder = VoicingFiles::imagesFolder();
};
} // namespace

TEST_F (ImagesFolder, SitsBesideThePresetsFolder)
{
    EXPECT_EQ (folder.getFileName(), "Images");
    EXPECT_EQ (folder.getParentDirectory(), PresetFiles::folder().getParentDirectory());
    EXPECT_EQ (folder.getParentDirectory().getFileName(), "Corvane");
}

TEST_F (ImagesFolder, ListsTheWavFilesDirectlyInsideByNameIgnoringCase)
{
    // Plain character order would put "C.WAV" before "b.wav", since capitals sort first. The
    // folder and the pipe made below have the right ending but are not regular files, so they must
    // not be listed.
    for (const auto* name : { "b.wav", "A.wav", "C.WAV", "a.wav.bak", "notes.txt", "wav", "deeper/d.wav" })
        put (name);
    ASSERT_TRUE (folder.getChildFile ("folder.wav").createDirectory());
    ASSERT_TRUE (TestSupport::makeNamedPipe (folder.getChildFile ("pipe.wav")));

    EXPECT_EQ (namesOf (VoicingFiles::listImages()), juce::StringArray ({ "A.wav", "b.wav", "C.WAV" }));
}

TEST_F (ImagesFolder, ListingAndSteppingNeverCreateTheFolder)
{
    EXPECT_TRUE (VoicingFiles::listImages().empty());
    EXPECT_EQ (VoicingFiles::neighbour (folder.getChildFile ("a.wav"), 1), juce::File());
    EXPECT_EQ (VoicingFiles::neighbour ({}, -1), juce::File());
    EXPECT_FALSE (folder.exists());
}

TEST_F (ImagesFolder, NeighboursWrapRoundAndStartAtTheEndsFromElsewhere)
{
    for (const auto* name : { "c.wav", "a.wav", "B.wav" })
        put (name);
    const TestSupport::ScratchFolder scratch;

    struct Case
    {
        juce::File from;
        int step;
        const char* expected;
    };
    // The order is a, B, c at positions 0, 1, 2, and steps count modulo 3. Four on from a is 4,
    // which wraps to 1, B; five back from B is -4, which wraps to 2, c. A start that is not in the
    // list gives the first file going forwards and the last going backwards.
    const Case cases[] = {
        { folder.getChildFile ("a.wav"), 1, "B.wav" },
        { folder.getChildFile ("B.wav"), 1, "c.wav" },
        { folder.getChildFile ("c.wav"), 1, "a.wav" },
        { folder.getChildFile ("a.wav"), -1, "c.wav" },
        { folder.getChildFile ("c.wav"), -1, "B.wav" },
        { folder.getChildFile ("a.wav"), 4, "B.wav" },
        { folder.getChildFile ("B.wav"), -5, "c.wav" },
        { folder.getChildFile ("B.wav"), 0, "B.wav" },
        { {}, 1, "a.wav" },
        { {}, -1, "c.wav" },
        { scratch.file ("a.wav"), 1, "a.wav" },   // same name, another folder
        { folder.getChildFile ("gone.wav"), -1, "c.wav" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VoicingFiles::neighbour (c.from, c.step), folder.getChildFile (c.expected))
            << c.from.getFullPathName() << " " << c.step;
}
