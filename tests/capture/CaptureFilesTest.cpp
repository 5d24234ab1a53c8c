// The files a capture keeps replace others as every finished file does.

#include "capture/CaptureFiles.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

// Writes the same three samples to four kinds of target and reads them back from where they should
// have landed.
TEST (CaptureFiles, AWavFileReplacesItsTargetWholeAndALinkStaysALink)
{
    const TestSupport::ScratchFolder scratch;
    const std::vector<float> samples { 0.5f, -0.25f, 0.125f };
    ASSERT_TRUE (scratch.file ("old.wav").replaceWithText ("an older image"));
    // The link is dangling.wav and it points to made.wav, which does not exist yet; writing
    // through the link has to create it.
    ASSERT_TRUE (scratch.file ("made.wav").createSymbolicLink (scratch.file ("dangling.wav"), true));
    ASSERT_TRUE (scratch.file ("folder.wav").createDirectory());

    struct Case
    {
        const char* target;
        const char* written; // the file that then holds the samples; null when refused
        const char* reason;
    };
    const Case cases[] = {
        { "old.wav", "old.wav", "" },
        { "dangling.wav", "made.wav", "" },
        { "in/a/new/folder.wav", "in/a/new/folder.wav", "" },
        { "folder.wav", nullptr, "Cannot write folder.wav in " },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        const auto result = CaptureFiles::writeWav (scratch.file (c.target), samples, 48000.0);
        // Each message starts with an empty string, so for the accepted targets this proves
        // nothing; reading the file back does.
        EXPECT_TRUE (result.getErrorMessage().startsWith (c.reason)) << result.getErrorMessage();
        if (c.written != nullptr)
        {
            const auto written = TestSupport::readWav (scratch.file (c.written));
            ASSERT_EQ (written.audio.getNumSamples(), 3);
            EXPECT_EQ (written.audio.getSample (0, 1), -0.25f);
        }
    }
    EXPECT_TRUE (scratch.file ("dangling.wav").isSymbolicLink());
    EXPECT_TRUE (scratch.file ("folder.wav").isDirectory());
    EXPECT_TRUE (CaptureFiles::writeWav (scratch.file ("folder.wav"), samples, 48000.0).getErrorMessage().endsWith (": it is a folder."));
    // Searches subfolders too, so no .tambrel-* file may remain, not even after the refused write.
    EXPECT_TRUE (scratch.path().findChildFiles (juce::File::findFiles, true, ".tambrel-*").isEmpty());
}
