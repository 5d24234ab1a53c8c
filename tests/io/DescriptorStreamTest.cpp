#include "io/DescriptorStream.h"

#include "SignalSupport.h"
#include "SmallFileSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <string>

namespace
{
std::shared_ptr<DescriptorStream::OpenFile> openFile (const char* path, int flags)
{
    auto file = std::make_shared<DescriptorStream::OpenFile>();
    file->descriptor = ::open (path, flags | O_CLOEXEC, 0666);
    return file;
}
} // namespace

TEST (DescriptorStream, WritesThroughItsBufferAndSeeksAsAWavWriterDoes)
{
    const TestSupport::ScratchFolder scratch;
    const auto path = scratch.file ("data.bin").getFullPathName();
    const auto file = openFile (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL);
    ASSERT_GE (file->descriptor, 0);
    {
        DescriptorStream stream (file, 8);
        EXPECT_TRUE (stream.write ("abc", 3));
        EXPECT_TRUE (stream.write ("defghijklmnop", 13)); // larger than the buffer
        EXPECT_EQ (stream.getPosition(), 16);
        EXPECT_TRUE (stream.setPosition (1));
        EXPECT_TRUE (stream.write ("B", 1));
        EXPECT_EQ (stream.getPosition(), 2);
    }
    // The stream never closes the file: its owner does.
    EXPECT_GE (::fcntl (file->descriptor, F_GETFD), 0);
    EXPECT_EQ (juce::File (path).loadFileAsString(), "aBcdefghijklmnop");
    EXPECT_FALSE (file->hasFailed());
}

// A file made by its name, as a recording is, and never one that is there
// already (nothing is ever appended to).
TEST (DescriptorStream, ANewFileIsMadeByItsNameAndNeverAnExistingOne)
{
    const TestSupport::ScratchFolder scratch;
    const auto target = scratch.file ("data.bin");
    juce::String whyNot;
    {
        const auto file = DescriptorStream::OpenFile::createNew (target, whyNot);
        ASSERT_NE (file, nullptr) << whyNot;
        DescriptorStream stream (file, 8);
        EXPECT_TRUE (stream.write ("abcdefghijklmnop", 16));
    }
    EXPECT_EQ (target.loadFileAsString(), "abcdefghijklmnop");

    EXPECT_EQ (DescriptorStream::OpenFile::createNew (target, whyNot), nullptr);
    EXPECT_EQ (whyNot, "File exists");
    EXPECT_EQ (target.loadFileAsString(), "abcdefghijklmnop");
}

// The first failure is kept with its cause, and nothing is written after it.
TEST (DescriptorStream, StopsAtTheFirstFailureAndKeepsItsCause)
{
    const auto file = openFile ("/dev/full", O_WRONLY);
    ASSERT_GE (file->descriptor, 0);
    {
        DescriptorStream stream (file, 4);
        EXPECT_TRUE (stream.write ("ab", 2)); // buffered
        EXPECT_FALSE (stream.write ("cdefgh", 6));
        EXPECT_FALSE (stream.write ("i", 1));
        EXPECT_FALSE (stream.setPosition (0));
    }
    EXPECT_EQ (file->failure->reason(), "No space left on device");
}

// A disk that fills up: the first failure is kept with its cause, and
// nothing is written after it, not even a seek back to a header.
TEST (DescriptorStream, StopsAtTheFirstFailureOfAFullDiskAndKeepsItsCause)
{
    const TestSupport::ScratchFolder scratch;
    const SmallFileSystem disk (scratch.file ("small"), 64);
    if (! disk.isMounted())
        GTEST_SKIP() << "cannot mount a small file system here";

    const auto target = disk.path().getChildFile ("full.bin");
    juce::String whyNot;
    const auto file = DescriptorStream::OpenFile::createNew (target, whyNot);
    ASSERT_NE (file, nullptr) << whyNot;
    const auto failure = file->failure;
    const std::string block (1000, 'x');
    int blocksAccepted = 0;
    {
        DescriptorStream stream (file, 4096);
        while (blocksAccepted < 1000 && stream.write (block.data(), block.size()))
            ++blocksAccepted;
        EXPECT_TRUE (file->hasFailed());
        EXPECT_FALSE (stream.setPosition (0));
        EXPECT_FALSE (stream.write ("y", 1));
    }
    EXPECT_LT (blocksAccepted, 1000);
    EXPECT_TRUE (failure->happened());
    EXPECT_TRUE (failure->reason().isNotEmpty());

    // What reached the disk is a prefix of what was written, untouched.
    const auto size = target.getSize();
    EXPECT_GT (size, 0);
    EXPECT_LE (size, static_cast<juce::int64> (blocksAccepted + 1) * 1000);
    EXPECT_EQ (target.loadFileAsString(), juce::String (std::string (static_cast<size_t> (size), 'x')));

    // Another stream on the same full disk reports its own failure.
    const auto second = DescriptorStream::OpenFile::createNew (disk.path().getChildFile ("more.bin"), whyNot);
    ASSERT_NE (second, nullptr) << whyNot;
    {
        DescriptorStream stream (second, 16);
        stream.write (block.data(), block.size());
    }
    EXPECT_TRUE (second->hasFailed());
    EXPECT_TRUE (second->failure->reason().containsIgnoreCase ("space") || second->failure->reason().contains ("full"))
        << second->failure->reason();
}
