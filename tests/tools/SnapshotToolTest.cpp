/*
 * Runs the snapshot tool as its users do and judges it by exit code, printed text and the picture
 * it leaves on disk. The tests expect 0 for a written picture, 2 for a command line that makes no
 * sense and 1 for a file or folder that cannot be used. Each test makes its own scratch folder, so
 * the tests share no files and may run in any order. Pictures are loaded back and checked by size
 * or by a few pixels, which leaves room for changes in the drawing.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
TestSupport::ToolResult runSnapshot (const juce::StringArray& arguments)
{
    return TestSupport::runTool (TAMBREL_SNAPSHOT_PATH, arguments);
}
} // namespace

TEST (SnapshotTool, WritesWhatTheEditorPaintsAtTheRequestedSize)
{
    const TestSupport::ScratchFolder scratch;
    const auto out = scratch.file ("board.png");
    const auto result = runSnapshot ({ "--size", "1000x600", out.getFullPathName() });
    // An ASSERT, because without a picture the checks below would only add noise; the tool's own
    // words are printed with the failure.
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto image = juce::ImageFileFormat::loadFrom (out);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1000);
    EXPECT_EQ (image.getHeight(), 600);
    // Halfway across and 5 pixels down: a transparent pixel here would mean that nothing was
    // painted at the top.
    EXPECT_TRUE (image.getPixelAt (500, 5).isOpaque());
}

TEST (SnapshotTool, RefusesBadArgumentsPointingAtTheHelp)
{
    const TestSupport::ScratchFolder scratch;
    // Each row is one whole command line. The tuner wants three numbers, as in 440,69,0 further
    // down: 440,69 is one short, and 440,A4,0 has a note name where a number belongs.
    const juce::StringArray cases[] = {
        {},                                                    // no output
        { "--size", "100x100", "x.png" },                      // below the minimum size
        { "--size", "wide", "x.png" },
        { "--size" },
        { "--colour", "red", "x.png" },
        { "--show", "mixer", "x.png" },
        { "--tuner", "440,69", "x.png" },
        { "--tuner", "440,A4,0", "x.png" },
        { "a.png", "b.png" },
    };
    for (const auto& arguments : cases)
    {
        const auto result = runSnapshot (arguments);
        EXPECT_EQ (result.exitCode, 2) << arguments.joinIntoString (" ");
        EXPECT_TRUE (result.output.contains ("(see tambrel-snapshot --help)")) << result.output;
    }
}

TEST (SnapshotTool, OpensPanelsAndFillsTheTunerOnRequest)
{
    const TestSupport::ScratchFolder scratch;
    // The four pictures are made at one size, so the same coordinates mean the same place in each.
    const auto plain = scratch.file ("plain.png"), presets = scratch.file ("presets.png"), tuner = scratch.file ("tuner.png");
    const auto voicing = scratch.file ("voicing.png");
    ASSERT_EQ (runSnapshot ({ "--size", "800x500", plain.getFullPathName() }).exitCode, 0);
    ASSERT_EQ (runSnapshot ({ "--size", "800x500", "--show", "presets", presets.getFullPathName() }).exitCode, 0);
    ASSERT_EQ (runSnapshot ({ "--size", "800x500", "--show", "voicing", voicing.getFullPathName() }).exitCode, 0);
    ASSERT_EQ (runSnapshot ({ "--size", "800x500", "--tuner", "440,69,0", tuner.getFullPathName() }).exitCode, 0);

    const auto before = juce::ImageFileFormat::loadFrom (plain);
    // The sidebar dims the whole editor: the header's corner is darker.
    for (const auto& overlay : { presets, voicing })
        EXPECT_LT (juce::ImageFileFormat::loadFrom (overlay).getPixelAt (3, 3).getBrightness(),
                   before.getPixelAt (3, 3).getBrightness()) << overlay.getFileName();
    // The tuner strip (from x 134, y 450, 138 x 31 at this size) shows a green note and needle.
    const auto image = juce::ImageFileFormat::loadFrom (tuner);
    // Green must be over 150 with red under 120, so white or grey text, whose red equals its
    // green, is not counted. The loops cover the 138 x 31 strip: x from 134 to 271, y from 450 to
    // 480.
    int green = 0;
    for (int y = 450; y < 481; ++y)
        for (int x = 134; x < 272; ++x)
            if (const auto c = image.getPixelAt (x, y); c.getGreen() > 150 && c.getRed() < 120)
                ++green;
    // A low bar against the strip's 4278 pixels, so that small differences in text drawing do not
    // matter.
    EXPECT_GT (green, 20);
}

TEST (SnapshotTool, NeverReplacesAFolderOrADeviceWithThePicture)
{
    const TestSupport::ScratchFolder scratch;
    const auto pipe = scratch.file ("pipe");
    ASSERT_TRUE (TestSupport::makeNamedPipe (pipe));
    // Each target comes with the reason expected for it, so a refusal for some other cause fails
    // the test.
    for (const auto& [target, why] : { std::pair { pipe, "it is not a regular file" }, std::pair { scratch.path(), "it is a folder" },
                                       std::pair { juce::File ("/dev/null"), "it is a device" } })
    {
        const auto result = runSnapshot ({ "--size", "800x500", target.getFullPathName() });
        EXPECT_EQ (result.exitCode, 1) << target.getFullPathName();
        EXPECT_TRUE (result.output.contains (why)) << result.output;
    }
    // The exit code alone does not show that the targets survived: the pipe must still be a pipe
    // and the folder a folder.
    EXPECT_TRUE (TestSupport::isNamedPipe (pipe));
    EXPECT_TRUE (scratch.path().isDirectory());

    // On Linux, ordinary folders cannot be created under /proc, so this home is unusable whoever
    // runs the test.
    const auto home = runSnapshot ({ "--home", "/proc/no-such-home", scratch.file ("x.png").getFullPathName() });
    EXPECT_EQ (home.exitCode, 1);
    EXPECT_TRUE (home.output.contains ("as the home folder")) << home.output;
}

TEST (SnapshotTool, AMissingStateFileIsAFileError)
{
    const TestSupport::ScratchFolder scratch;
    const auto result = runSnapshot ({ "--state", scratch.file ("none.state").getFullPathName(),
                                       scratch.file ("out.png").getFullPathName() });
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.output.contains ("cannot read state file")) << result.output;
    // A failed run must not leave a picture that could be taken for a good one.
    EXPECT_FALSE (scratch.file ("out.png").exists());

    // A pipe would block the reader for ever.
    ASSERT_TRUE (TestSupport::makeNamedPipe (scratch.file ("pipe.state")));
    const auto pipe = runSnapshot ({ "--state", scratch.file ("pipe.state").getFullPathName(),
                                     scratch.file ("out.png").getFullPathName() });
    EXPECT_EQ (pipe.exitCode, 1);
    EXPECT_TRUE (pipe.output.contains ("not a regular file (a folder, a pipe or a device)")) << pipe.output;
    EXPECT_FALSE (scratch.file ("out.png").exists());
}
