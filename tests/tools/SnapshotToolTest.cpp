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
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto image = juce::ImageFileFormat::loadFrom (out);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1000);
    EXPECT_EQ (image.getHeight(), 600);
    EXPECT_TRUE (image.getPixelAt (500, 5).isOpaque());
}

TEST (SnapshotTool, RefusesBadArgumentsWithUsage)
{
    const TestSupport::ScratchFolder scratch;
    const juce::StringArray cases[] = {
        {},                                                    // no output
        { "--size", "100x100", "x.png" },                      // below the minimum size
        { "--size", "wide", "x.png" },
        { "--size" },
        { "--colour", "red", "x.png" },
        { "a.png", "b.png" },
    };
    for (const auto& arguments : cases)
    {
        const auto result = runSnapshot (arguments);
        EXPECT_EQ (result.exitCode, 2) << arguments.joinIntoString (" ");
        EXPECT_TRUE (result.output.contains ("usage:")) << result.output;
    }
}

TEST (SnapshotTool, AMissingStateFileIsAFileError)
{
    const TestSupport::ScratchFolder scratch;
    const auto result = runSnapshot ({ "--state", scratch.file ("none.state").getFullPathName(),
                                       scratch.file ("out.png").getFullPathName() });
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.output.contains ("cannot read the state file")) << result.output;
    EXPECT_FALSE (scratch.file ("out.png").exists());
}
