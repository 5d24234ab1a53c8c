#include "io/DescriptorStream.h"

#include "SignalSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>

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
    EXPECT_EQ (file->failure, "No space left on device");
}
