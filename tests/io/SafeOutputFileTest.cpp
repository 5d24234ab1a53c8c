// How a finished file takes the place of an older one: every kind of target,
// a sync or a close that fails, a folder that cannot be synced, a link
// planted at the temporary file's name, and a disk that fills up.

#include "io/SafeOutputFile.h"

#include "SmallFileSystem.h"
#include "SignalSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A file that cannot be read gives an empty string, so a missing target fails a comparison with
// the expected text instead of stopping the test.
juce::String contentOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes.toString();
}

// Uses lstat, which looks at the link itself. With stat, a link to a regular file would look like
// that file, and a dangling one would give an error.
bool isLink (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
}

// Takes an output through its whole course: open, write, commit. A refused target gives its reason
// without a write.
juce::Result write (SafeOutputFile& output, const juce::String& text)
{
    if (! output.isOpen())
        return output.getOpenResult();
    // The result of the write is not looked at here, so a failed write has to come out of commit.
    output.createStream()->write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return output.commit();
}

class SafeOutput : public ::testing::Test
{
protected:
    // The file that a link is to point at is the one the method is called on, and the argument is
    // the link that gets made. So "to-old.txt" points at "old.txt", "to-to-old.txt" reaches it in
    // two steps, and "dangling.txt" points at "new.txt", which is not there yet.
    void SetUp() override
    {
        ASSERT_TRUE (file ("old.txt").replaceWithText ("old"));
        ASSERT_TRUE (file ("folder").createDirectory());
        ASSERT_TRUE (TestSupport::makeNamedPipe (file ("fifo")));
        ASSERT_TRUE (file ("old.txt").createSymbolicLink (file ("to-old.txt"), true));
        ASSERT_TRUE (file ("new.txt").createSymbolicLink (file ("dangling.txt"), true));
        ASSERT_TRUE (file ("to-old.txt").createSymbolicLink (file ("to-to-old.txt"), true));
        ASSERT_TRUE (file ("circle-b").createSymbolicLink (file ("circle-a"), true));
        // Closes the circle: each of the two links now points at the other, so following them
        // never ends at a file.
        ASSERT_TRUE (file ("circle-a").createSymbolicLink (file ("circle-b"), true));
    }

    juce::File file (const juce::String& name) const { return scratch.file (name); }

    // Searches subfolders too, so a temporary file left in the wrong folder is also found. Hidden
    // files are included, which matters because these names start with a dot.
    juce::Array<juce::File> temporaryFiles() const
    {
        return scratch.path().findChildFiles (juce::File::findFiles, true, ".tambrel-*");
    }

    TestSupport::ScratchFolder scratch;
};
} // namespace

TEST_F (SafeOutput, EveryKindOfTargetIsWrittenOrRefusedAsItShouldBe)
{
    struct Case
    {
        juce::String target;   // in the scratch folder, or absolute
        const char* refusal;   // empty: written
        juce::String written;  // the file that then holds the text
    };
    // 246 + 4 bytes stay under the usual limit of 255 for one name. A temporary name made by
    // adding more than five bytes to the target's own would not fit.
    const auto longName = juce::String::repeatedString ("x", 246) + ".wav"; // 250 bytes, legal
    const Case cases[] = {
        { "fresh.txt", "", "fresh.txt" },
        { "old.txt", "", "old.txt" },
        { "to-old.txt", "", "old.txt" },       // a link stays a link
        { "to-to-old.txt", "", "old.txt" },
        { "dangling.txt", "", "new.txt" },     // its target is created
        { longName, "", longName },
        { "folder", "it is a folder", "" },
        { "fifo", "it is not a regular file (a pipe, a socket or a block device)", "" },
        { "no/such/folder/x.txt", "its folder does not exist", "" },
        { "circle-a", "its links go round in a circle", "" },
        { "/dev/null", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        const auto target = juce::File::isAbsolutePath (c.target) ? juce::File (c.target) : file (c.target);
        SafeOutputFile output (target);
        const auto result = write (output, "new");
        // A successful result has an empty message, so one comparison covers both the written and
        // the refused targets.
        EXPECT_EQ (result.getErrorMessage(), c.refusal);
        // Skipped for the refused targets and for /dev/null, which takes the text but holds
        // nothing to read back.
        if (c.written.isNotEmpty())
        {
            // For a link, the target reported is the file at the end of the chain, not the link
            // that was passed in.
            EXPECT_EQ (output.getTarget(), file (c.written));
            EXPECT_EQ (contentOf (file (c.written)), "new");
            // Several cases write to "old.txt" through different links. Without the old text put
            // back, a later case could find "new" there from an earlier one.
            ASSERT_TRUE (file ("old.txt").replaceWithText ("old"));
        }
        EXPECT_EQ (output.writesStraightToDevice(), c.target == "/dev/null");
        // The output is still alive here, so the temporary file must be gone after the commit or
        // the refusal itself, not just after the destructor.
        EXPECT_TRUE (temporaryFiles().isEmpty()) << temporaryFiles()[0].getFullPathName();
    }

    // Nodes are what they were.
    for (const auto* link : { "to-old.txt", "to-to-old.txt", "dangling.txt", "circle-a" })
        EXPECT_TRUE (isLink (file (link))) << link;
    EXPECT_TRUE (file ("folder").isDirectory());
    EXPECT_TRUE (TestSupport::isNamedPipe (file ("fifo")));
    // A missing folder is refused, not created on the way.
    EXPECT_FALSE (file ("no").exists());
}

TEST_F (SafeOutput, AReplacedFileKeepsItsModeAndANewOneGetsTheUsualOne)
{
    // 0640 differs from the 0644 that a new file gets under the common mask 022, so a mode that
    // was not carried over would show.
    ASSERT_EQ (::chmod (file ("old.txt").getFullPathName().toRawUTF8(), 0640), 0);
    SafeOutputFile output (file ("old.txt"));
    ASSERT_TRUE (write (output, "new").wasOk());
    struct stat info {};
    ASSERT_EQ (::stat (file ("old.txt").getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    EXPECT_EQ (info.st_mode & 07777, 0640u);

    // umask returns the old mask only by setting a new one, so it is set and put back at once. The
    // mask belongs to the whole process.
    const auto mask = ::umask (022);
    ::umask (mask);
    SafeOutputFile fresh (file ("fresh.txt"));
    ASSERT_TRUE (write (fresh, "new").wasOk());
    ASSERT_EQ (::stat (file ("fresh.txt").getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0666u & ~mask);
}

// The order that makes a file survive a power cut: the data reaches the disk
// before the rename, the rename before the folder's sync, and only then is
// the write reported done.
TEST_F (SafeOutput, SyncsTheFileBeforeTheRenameAndTheFolderAfterIt)
{
    const auto target = file ("old.txt");
    juce::StringArray seen;
    auto calls = SafeOutputFile::SystemCalls::real();
    // Stands in for the real sync and notes what the target holds at that moment. "old" means the
    // rename has not happened yet and "new" means it has, so the order can be read from the notes.
    calls.sync = [&] (int descriptor)
    {
        struct stat info {};
        ::fstat (descriptor, &info);
        seen.add (juce::String (S_ISDIR (info.st_mode) ? "folder" : "file") + " synced with the target holding "
                  + contentOf (target));
        return ::fsync (descriptor);
    };
    SafeOutputFile output (target, calls);
    ASSERT_TRUE (write (output, "new").wasOk());
    // The comparison is with the complete list, so a missing, extra or swapped sync fails.
    EXPECT_EQ (seen.joinIntoString ("; "), "file synced with the target holding old; folder synced with the target holding new");
}

TEST_F (SafeOutput, ASyncOrACloseThatFailsIsAFailedWriteAndKeepsTheOldFile)
{
    struct Case
    {
        const char* name;
        int failingSync;  // 1: the file's, 2: the folder's; 0: none
        bool closeFails;
        const char* reason;
        const char* targetHolds;
    };
    const Case cases[] = {
        { "the file's sync", 1, false, "it could not be synced to the disk: Input/output error", "old" },
        { "the close", 0, true, "it could not be closed: Input/output error", "old" },
        // Too late to keep the old file, but not reported as done.
        { "the folder's sync", 2, false, "it is in place, but its folder could not be synced to the disk: Input/output error", "new" },
    };

    // The replaced calls hold references to the case and to the counter. Both are declared before
    // the output and therefore outlive it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (file ("old.txt").replaceWithText ("old"));
        auto calls = SafeOutputFile::SystemCalls::real();
        int syncs = 0;
        calls.sync = [&] (int descriptor)
        {
            // Syncs are counted from 1, the file's first and the folder's second, so a failingSync
            // of 0 matches none of them.
            if (++syncs == c.failingSync)
            {
                // The reason in the message is made from errno, and EIO gives "Input/output
                // error".
                errno = EIO;
                return -1;
            }
            return ::fsync (descriptor);
        };
        // The descriptor is really closed even when a failure is reported, so the test leaks none.
        calls.close = [&] (int descriptor)
        {
            ::close (descriptor);
            if (! c.closeFails)
                return 0;
            errno = EIO;
            return -1;
        };

        SafeOutputFile output (file ("old.txt"), calls);
        const auto result = write (output, "new");
        EXPECT_EQ (result.getErrorMessage(), c.reason);
        EXPECT_EQ (contentOf (file ("old.txt")), c.targetHolds);
        EXPECT_TRUE (temporaryFiles().isEmpty());
    }
}

// The temporary file's name cannot be guessed; were it guessed, a link
// planted there is neither followed nor replaced: the next name is tried.
TEST_F (SafeOutput, ALinkPlantedAtTheTemporaryNameIsNeverFollowed)
{
    ASSERT_TRUE (file ("victim.txt").replaceWithText ("precious"));
    ASSERT_TRUE (file ("victim.txt").createSymbolicLink (file (".tambrel-planted.tmp"), true));
    // This link leads to a file that does not exist. An open that followed it and was allowed to
    // create would make "gone.txt", which the check at the end would notice.
    ASSERT_TRUE (file ("gone.txt").createSymbolicLink (file (".tambrel-dangling.tmp"), true));

    for (const bool everyNamePlanted : { false, true })
    {
        SCOPED_TRACE (everyNamePlanted);
        ASSERT_TRUE (file ("old.txt").replaceWithText ("old"));
        auto calls = SafeOutputFile::SystemCalls::real();
        int names = 0;
        // Decides the name for each attempt. In the first round the names are planted, dangling
        // and then free, so the third attempt succeeds. In the second round they alternate between
        // the two links, and the search has to give up instead of trying for ever.
        calls.temporaryName = [&]
        {
            if (everyNamePlanted)
                return std::string (++names % 2 == 0 ? ".tambrel-planted.tmp" : ".tambrel-dangling.tmp");
            return std::string (++names == 1 ? ".tambrel-planted.tmp" : names == 2 ? ".tambrel-dangling.tmp" : ".tambrel-free.tmp");
        };
        SafeOutputFile output (file ("old.txt"), calls);
        const auto result = write (output, "new");
        EXPECT_EQ (result.getErrorMessage(), everyNamePlanted ? "no free name for a temporary file beside it" : "");
        EXPECT_EQ (contentOf (file ("old.txt")), everyNamePlanted ? "old" : "new");

        EXPECT_EQ (contentOf (file ("victim.txt")), "precious");
        EXPECT_TRUE (isLink (file (".tambrel-planted.tmp")));
        EXPECT_TRUE (isLink (file (".tambrel-dangling.tmp")));
        EXPECT_FALSE (file ("gone.txt").exists());
        // In the first round this file was moved to the target's name, and in the second it was
        // never made.
        EXPECT_FALSE (file (".tambrel-free.tmp").exists());
    }
}

TEST_F (SafeOutput, AFileNeverCommittedLeavesTheOldOneAndNoTemporaryFile)
{
    {
        SafeOutputFile output (file ("old.txt"));
        ASSERT_TRUE (output.isOpen());
        output.createStream()->write ("new", 3);
        // Until the commit, the new text is in a temporary file and the target is untouched.
        // Leaving the block destroys the output, which has to remove that file.
        EXPECT_EQ (temporaryFiles().size(), 1);
    }
    EXPECT_EQ (contentOf (file ("old.txt")), "old");
    EXPECT_TRUE (temporaryFiles().isEmpty());
}

TEST_F (SafeOutput, AFullDiskFailsWithItsCauseAndKeepsTheOldFile)
{
    // /dev/full fails each write with this cause and needs no mount, so this part runs even where
    // the rest is skipped.
    SafeOutputFile device (juce::File ("/dev/full"));
    EXPECT_EQ (write (device, "new").getErrorMessage(), "No space left on device");

    const SmallFileSystem disk (file ("small"), 64);
    if (! disk.isMounted())
        GTEST_SKIP() << "cannot mount a small file system here";
    const auto target = disk.path().getChildFile ("take.wav");
    ASSERT_TRUE (target.replaceWithText ("the last good take"));
    SafeOutputFile output (target);
    ASSERT_TRUE (output.isOpen());
    const juce::MemoryBlock tooMuch (128 * 1024, true);
    output.createStream()->write (tooMuch.getData(), tooMuch.getSize());
    // The cause is known right after the write, and commit must report the same one instead of
    // putting a cut-off file in place.
    EXPECT_EQ (output.getWriteFailure(), "No space left on device");
    EXPECT_EQ (output.commit().getErrorMessage(), "No space left on device");
    EXPECT_EQ (contentOf (target), "the last good take");
    EXPECT_EQ (disk.path().findChildFiles (juce::File::findFiles, false, ".tambrel-*").size(), 0);
}
