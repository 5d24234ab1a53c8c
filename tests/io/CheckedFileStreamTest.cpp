#include "SmallFileSystem.h"
#include "SignalSupport.h"
#include "io/CheckedFileStream.h"

#include <gtest/gtest.h>

#include <string>

TEST (CheckedFileStream, WritesThroughItsBufferAndSeeks)
{
    const TestSupport::ScratchFolder scratch;
    const auto file = scratch.file ("data.bin");
    const auto failure = std::make_shared<CheckedFileStream::Failure>();
    {
        CheckedFileStream stream (file, 8, failure);
        ASSERT_FALSE (stream.failedToOpen());
        EXPECT_TRUE (stream.write ("abc", 3));
        EXPECT_TRUE (stream.write ("defghijklmnop", 13)); // larger than the buffer
        EXPECT_EQ (stream.getPosition(), 16);
        EXPECT_TRUE (stream.setPosition (1));
        EXPECT_TRUE (stream.write ("B", 1));
    }
    EXPECT_EQ (file.loadFileAsString(), "aBcdefghijklmnop");
    EXPECT_FALSE (failure->happened());
}

// A disk that fills up: the first failure is kept with its cause, and
// nothing is written after it, not even a seek back to a header.
TEST (CheckedFileStream, StopsAtTheFirstFailureAndKeepsItsCause)
{
    const TestSupport::ScratchFolder scratch;
    const SmallFileSystem disk (scratch.file ("small"), 64);
    if (! disk.isMounted())
        GTEST_SKIP() << "cannot mount a small file system here";

    const auto file = disk.path().getChildFile ("full.bin");
    const auto failure = std::make_shared<CheckedFileStream::Failure>();
    const std::string block (1000, 'x');
    int blocksAccepted = 0;
    {
        CheckedFileStream stream (file, 4096, failure);
        while (blocksAccepted < 1000 && stream.write (block.data(), block.size()))
            ++blocksAccepted;
        EXPECT_TRUE (stream.hasFailed());
        EXPECT_FALSE (stream.setPosition (0));
        EXPECT_FALSE (stream.write ("y", 1));
    }
    EXPECT_LT (blocksAccepted, 1000);
    EXPECT_TRUE (failure->happened());
    EXPECT_TRUE (failure->reason().isNotEmpty());

    // What reached the disk is a prefix of what was written, untouched.
    const auto size = file.getSize();
    EXPECT_GT (size, 0);
    EXPECT_LE (size, static_cast<juce::int64> (blocksAccepted + 1) * 1000);
    EXPECT_EQ (file.loadFileAsString(), juce::String (std::string (static_cast<size_t> (size), 'x')));

    // Another stream on the same full disk reports its own failure.
    const auto second = std::make_shared<CheckedFileStream::Failure>();
    {
        CheckedFileStream stream (disk.path().getChildFile ("more.bin"), 16, second);
        stream.write (block.data(), block.size());
    }
    EXPECT_TRUE (second->happened());
    EXPECT_TRUE (second->reason().containsIgnoreCase ("space") || second->reason().contains ("full")) << second->reason();
}
