// tambrel-render used as a hostile but ordinary user would: odd WAV files,
// outputs that name the files it reads, folders, pipes and devices, states
// that are not states, a full disk and a render stopped half-way.

#include "ModelTestFiles.h"
#include "OfflineRenderer.h"
#include "SmallFileSystem.h"
#include "TestSupport.h"

#include "app/CorvaneProcessor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <map>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this. The spawned render gets it as its environment.
extern char** environ;

using ModelTestFiles::le32;
using ModelTestFiles::WavBytes;

namespace
{
// A tenth of a second at 48 kHz, and the length each successful render of these inputs must have.
constexpr int inputFrames = 4800;

// Two bytes a frame, so 4800 frames make 9600 bytes. The peak of 8000 is about a quarter of full
// scale, and 0.05 radians a frame is about 382 Hz at 48 kHz. The cast goes through the signed type
// first because converting a negative double straight to an unsigned one is undefined.
std::string sinePcm16 (int frames)
{
    std::string bytes;
    for (int i = 0; i < frames; ++i)
        bytes += ModelTestFiles::le16 (static_cast<std::uint16_t> (static_cast<std::int16_t> (8000.0 * std::sin (0.05 * i))));
    return bytes;
}

// A state blob as the framework wraps its XML text.
std::string stateBytes (const std::string& xml)
{
    // The length field counts the closing NUL: four characters of XML give a length of 5.
    return "VC2!" + le32 (static_cast<std::uint32_t> (xml.size() + 1)) + xml + std::string (1, '\0');
}

// Follows links, and is false for a path that does not exist. It shows that a device named as
// output is still a device and was not replaced by a regular file.
bool isCharacterDevice (const char* path)
{
    struct stat info {};
    return ::stat (path, &info) == 0 && S_ISCHR (info.st_mode);
}

// Gives each test its own scratch folder filled with ordinary, odd and broken inputs. A test takes
// a snapshot with userFiles, runs the renderer, and compares a second snapshot with the first, so
// a changed, lost or added file shows up without being named.
class RenderToolSafety : public ::testing::Test
{
protected:
    // A fatal failure in here keeps the test body from running, so no test works on a half-filled
    // folder.
    void SetUp() override
    {
        const auto audio = sinePcm16 (inputFrames);
        // A header with a format chunk and no data chunk. Several files below append their own
        // chunks to it, with sizes the builder would not write.
        const auto mono16 = WavBytes().format (1, 1, 48000, 16);
        // The data chunk of huge.wav claims 4294967295 bytes and that of double.wav 19200, while
        // both hold 9600. In huge-fmt.wav the first 20 bytes, which end with the format chunk's
        // size, are replaced to carry a false size. The LIST chunk of three bytes lacks the pad
        // byte RIFF asks for. In escape.wav a four-byte terminal sequence stands where RIFF
        // belongs. The deep.state text opens 200000 elements and closes none, and the entity in
        // entity.state contains itself.
        const std::map<std::string, std::string> files {
            { "in.wav", WavBytes().format (1, 1, 48000, 16).data (audio).bytes() },
            { "existing.wav", "an earlier render" },
            { "model.nam", ModelTestFiles::linearModel ({ 0.1f }, 1, false) },
            { "ir.wav", ModelTestFiles::unitImpulseWav() },
            { "ir24.wav", WavBytes().extensibleFormat (1, 48000, 24).data (ModelTestFiles::le24 (4194304)).bytes() },
            { "ir-3e38.wav", WavBytes().format (3, 1, 48000, 32).data (ModelTestFiles::leFloat (3.0e38f) + ModelTestFiles::leFloat (0.0f)).bytes() },
            { "ir-negative-rate.wav", WavBytes().format (3, 1, -65536, 32).data (ModelTestFiles::leFloat (1.0f)).bytes() },
            { "ir-zero-rate.wav", WavBytes().format (3, 1, 0, 32).data (ModelTestFiles::leFloat (1.0f)).bytes() },
            { "escape.wav", "\x1b[2J" + WavBytes().format (1, 1, 48000, 16).data (audio).bytes().substr (4) },
            { "huge.wav", mono16.bytes() + "data" + le32 (0xFFFFFFFFu) + audio },
            { "double.wav", mono16.bytes() + "data" + le32 (static_cast<std::uint32_t> (2 * audio.size())) + audio },
            { "empty-chunk.wav", WavBytes().format (1, 1, 48000, 16).chunk ("JUNK", "").data (audio).bytes() },
            { "unpadded-list.wav", mono16.bytes() + "LIST" + le32 (3) + "abc" + "data" + le32 (static_cast<std::uint32_t> (audio.size())) + audio },
            { "data-first.wav", WavBytes().data (audio).format (1, 1, 48000, 16).bytes() },
            { "no-data.wav", mono16.bytes() },
            { "huge-fmt.wav", "RIFF" + le32 (100) + "WAVE" + "fmt " + le32 (0xFFFFFFF0u) + mono16.bytes().substr (20)
                                  + WavBytes().data (audio).bytes().substr (12) },
            { "float16.wav", WavBytes().format (3, 1, 48000, 16).data (audio).bytes() },
            { "bits12.wav", WavBytes().format (1, 1, 48000, 12).data (audio).bytes() },
            { "bits65535.wav", WavBytes().format (1, 1, 48000, 65535).data (audio).bytes() },
            { "rate100.wav", WavBytes().format (1, 1, 100, 16).data (audio).bytes() },
            { "rate1.wav", WavBytes().format (1, 1, 1, 16).data (audio).bytes() },
            { "channels65535.wav", WavBytes().format (1, 65535, 48000, 16).data (audio).bytes() },
            { "deep.state", "VC2!" + le32 (600000) + juce::String::repeatedString ("<a>", 200000).toStdString() },
            { "entity.state", stateBytes (R"(<!DOCTYPE Parameters [<!ENTITY X "a&X;">]><Parameters>)"
                                          R"(<PARAM id="gate_thresh" value="&X;"/></Parameters>)") },
            { "deep.nam", R"({"version": "0.5.4", "architecture": "Linear", "config": {"receptive_field": 1, "bias": false, "x": )"
                              + std::string (100000, '[') + std::string (100000, ']') + R"(}, "weights": [0.5]})" },
        };
        for (const auto& [name, bytes] : files)
            ModelTestFiles::writeFile (path (name.c_str()).toStdString(), bytes);

        // A folder and a pipe, to be named where a file is expected. They are no regular files, so
        // the snapshot does not cover them and tests check them separately.
        ASSERT_TRUE (scratch.file ("emptydir").createDirectory());
        ASSERT_TRUE (TestSupport::makeNamedPipe (scratch.file ("fifo")));

        // A state the app would write.
        const auto result = TestSupport::runTool (TAMBREL_RENDER_PATH, { "--set", "capo=2", "--save-state", path ("saved.state"),
                                                                       path ("in.wav"), path ("first.wav") });
        // The tool itself writes saved.state, so the tests that read it depend on --save-state
        // working.
        ASSERT_EQ (result.exitCode, 0) << result.output;
        // Only the state is wanted; the rendered file goes, so that it is in no snapshot.
        ASSERT_TRUE (scratch.file ("first.wav").deleteFile());
    }

    juce::String path (const char* name) const { return scratch.file (name).getFullPathName(); }

    // Contents by name, for regular files only. Comparing two of these maps catches changed bytes
    // as well as files that came or went.
    std::map<juce::String, juce::MemoryBlock> userFiles() const { return TestSupport::regularFilesIn (scratch.path()); }

    TestSupport::ScratchFolder scratch;
};
} // namespace

// Runs the tool once for each row and checks exit code, message, output and surrounding files.
// Rows share one scratch folder and one snapshot, so a row must leave the folder as it found it.
TEST_F (RenderToolSafety, NoCaseDestroysAFileAndEveryExitCodeAndMessageIsTheDocumentedOne)
{
    struct Case
    {
        // Needed because the scratch folder's path is known only at run time; arguments without
        // the sign, such as /dev/null, go through unchanged.
        juce::StringArray arguments; // "@name" stands for the scratch file of that name
        int exitCode;
        const char* mentions;
        int outputFrames = 0; // with exit 0, the frames of @out.wav (0: not written there)
    };
    // Exit code 2 is for arguments that are wrong in themselves: a value that does not fit, or one
    // file in two roles. Exit code 1 is for files that cannot be read, used or written. /dev/null
    // may be both state and output, though one regular file may not. A sample rate of -65536 is
    // read as unsigned, so the message says 4294901760, which is 4294967296 less 65536.
    const Case cases[] = {
        // Written files that are read files, or each other.
        { { "--save-state", "@in.wav", "@in.wav", "@out.wav" }, 2, "--save-state file must not be the INPUT file" },
        { { "--model", "@model.nam", "--save-state", "@model.nam", "@in.wav", "@out.wav" }, 2, "must not be the model file" },
        { { "--model", "@model.nam", "@in.wav", "@model.nam" }, 2, "OUTPUT must not be the model file" },
        { { "--ir", "@ir.wav", "@in.wav", "@ir.wav" }, 2, "OUTPUT must not be the impulse response file" },
        { { "--state", "@saved.state", "--save-state", "@saved.state", "@in.wav", "@out.wav" }, 2, "must not be the --state file" },
        { { "--save-state", "@existing.wav", "@in.wav", "@existing.wav" }, 2, "must be different files" },
        // Folders, pipes and devices.
        { { "--save-state", "@emptydir", "@in.wav", "@out.wav" }, 1, "it is a folder" },
        { { "@in.wav", "@emptydir" }, 1, "it is a folder" },
        { { "@in.wav", "@fifo" }, 1, "not a regular file" },
        { { "--save-state", "@fifo", "@in.wav", "@out.wav" }, 1, "not a regular file" },
        { { "@fifo", "@out.wav" }, 1, "not a regular file" },
        { { "--save-state", "/dev/null", "@in.wav", "/dev/null" }, 0, "" },
        { { "@in.wav", "/dev/full" }, 1, "cannot write OUTPUT /dev/full" },
        // Every output path is checked before anything is written.
        { { "--save-state", "@no/such/folder/s.state", "@in.wav", "@existing.wav" }, 1, "cannot write the state file" },
        { { "--record", "@existing.wav", "@in.wav", "@out.wav" }, 1, "not a folder" },
        // Inputs whose headers lie, or whose layout is unusual.
        { { "@huge.wav", "@out.wav" }, 0, "is truncated", inputFrames },
        { { "@double.wav", "@out.wav" }, 0, "is truncated", inputFrames },
        { { "@empty-chunk.wav", "@out.wav" }, 0, "", inputFrames },
        { { "@unpadded-list.wav", "@out.wav" }, 0, "", inputFrames },
        { { "@data-first.wav", "@out.wav" }, 0, "", inputFrames },
        { { "@no-data.wav", "@out.wav" }, 1, "no data chunk" },
        { { "@huge-fmt.wav", "@out.wav" }, 1, "more than the file holds" },
        { { "@float16.wav", "@out.wav" }, 1, "16-bit float is not supported" },
        { { "@bits12.wav", "@out.wav" }, 1, "12-bit PCM is not supported" },
        { { "@bits65535.wav", "@out.wav" }, 1, "65535-bit PCM is not supported" },
        { { "--set", "reverbOn=1", "--set", "bypass=1", "@rate100.wav", "@out.wav" }, 1, "outside 8000 to 768000 Hz" },
        { { "--set", "reverbOn=1", "--set", "bypass=1", "@rate1.wav", "@out.wav" }, 1, "outside 8000 to 768000 Hz" },
        { { "@channels65535.wav", "@out.wav" }, 1, "65535 channels" },
        // States that are no states.
        { { "--state", "@deep.state", "@in.wav", "@out.wav" }, 1, "deep.state is not a Tambrel state" },
        { { "--state", "@entity.state", "@in.wav", "@out.wav" }, 1, "entity.state is not a Tambrel state" },
        { { "--state", "/dev/zero", "@in.wav", "@out.wav" }, 1, "cannot read state file: /dev/zero: not a regular file" },
        { { "--state", "@fifo", "@in.wav", "@out.wav" }, 1, "not a regular file (a folder, a pipe or a device)" },
        { { "--state", "@emptydir", "@in.wav", "@out.wav" }, 1, "not a regular file (a folder, a pipe or a device)" },
        // Model files that are no models.
        { { "--model", "@fifo", "@in.wav", "@out.wav" }, 1, "not a regular file (a folder, a pipe or a device)" },
        { { "--model", "/dev/zero", "@in.wav", "@out.wav" }, 1, "not a regular file (a folder, a pipe or a device): /dev/zero" },
        { { "--model", "@deep.nam", "@in.wav", "@out.wav" }, 1, "nests deeper than 64 levels" },
        // Smaller things.
        { { "--set", "inputGain=abc", "@in.wav", "@out.wav" }, 2, "value \"abc\" for inputGain is not a number" },
        { { "--set", "capo=2.5", "@in.wav", "@out.wav" }, 2, "capo takes whole numbers" },
        { { "--model", "@model.nam", "--ir", "@escape.wav", "@in.wav", "@out.wav" }, 1, "Got\\x1B[2J instead" },
        { { "--model", "@model.nam", "--ir", "@ir24.wav", "@in.wav", "@out.wav" }, 0, "", inputFrames },
        // Responses and images that would play silence, and names of what is no file.
        { { "--model", "@model.nam", "--ir", "@ir-3e38.wav", "@in.wav", "@out.wav" }, 1, "samples far beyond full scale" },
        { { "--model", "@model.nam", "--ir", "@ir-negative-rate.wav", "@in.wav", "@out.wav" }, 1, "of 4294901760 Hz is outside 8000 to 768000 Hz" },
        { { "--model", "@model.nam", "--ir", "@ir-zero-rate.wav", "@in.wav", "@out.wav" }, 1, "of 0 Hz is outside 8000 to 768000 Hz" },
        { { "--body-ir", "@ir-3e38.wav", "@in.wav", "@out.wav" }, 1, "samples far beyond full scale" },
        { { "--body-ir", "@ir-negative-rate.wav", "@in.wav", "@out.wav" }, 1, "of 4294901760 Hz is outside" },
        { { "--body-ir", "@ir-zero-rate.wav", "@in.wav", "@out.wav" }, 1, "of 0 Hz is outside" },
        { { "--model", "@model.nam", "--ir", "@emptydir", "@in.wav", "@out.wav" }, 1, "not a regular file (a folder, a pipe or a device)" },
        { { "--model", "@model.nam", "--ir", "@fifo", "@in.wav", "@out.wav" }, 1, "not a regular file (a folder, a pipe or a device)" },
        { { "@emptydir", "@out.wav" }, 1, "not a regular file (a folder, a pipe or a device)" },
    };

    // Taken once, before the first row, so damage done by one row also shows in the rows after it.
    const auto before = userFiles();
    for (const auto& c : cases)
    {
        juce::StringArray arguments;
        // "@no/such/folder/s.state" becomes a path whose folders do not exist. Further down, "no"
        // must still be missing, so the tool may not create folders on the way.
        for (const auto& argument : c.arguments)
            arguments.add (argument.startsWith ("@") ? path (argument.substring (1).toRawUTF8()) : argument);
        const auto description = arguments.joinIntoString (" ");
        SCOPED_TRACE (description);

        const auto result = TestSupport::runTool (TAMBREL_RENDER_PATH, arguments);
        EXPECT_EQ (result.exitCode, c.exitCode) << result.output;
        EXPECT_TRUE (result.output.contains (c.mentions)) << result.output;
        // Matters most for escape.wav, whose first bytes are quoted in the message: they must
        // appear as the text \x1B, not as the byte itself.
        EXPECT_FALSE (result.output.containsChar ('\x1b')) << "raw control codes reached the terminal";

        const auto out = scratch.file ("out.wav");
        // A truncated or oddly laid out input must still give the full 4800 frames, each a finite
        // number on every channel. The asserts are fatal, so a bad output ends the whole test, not
        // just this row.
        if (c.outputFrames > 0)
        {
            const auto rendered = TestSupport::readWav (out);
            ASSERT_EQ (rendered.audio.getNumSamples(), c.outputFrames);
            for (int channel = 0; channel < rendered.audio.getNumChannels(); ++channel)
                for (int i = 0; i < c.outputFrames; ++i)
                    ASSERT_TRUE (std::isfinite (rendered.audio.getSample (channel, i))) << i;
        }
        // Works in both directions: a refused render must not leave an out.wav, and a successful
        // one must have made it.
        EXPECT_EQ (out.existsAsFile(), c.outputFrames > 0);
        // Has to come before the snapshot is compared, since the first snapshot has no out.wav. It
        // also keeps the next row from finding an old output.
        out.deleteFile();

        // Every file the user gave is byte-identical, nodes are what they were,
        // and no temporary file is left.
        EXPECT_EQ (userFiles(), before);
        EXPECT_TRUE (scratch.file ("emptydir").isDirectory());
        EXPECT_TRUE (TestSupport::isNamedPipe (scratch.file ("fifo")));
        // A --save-state path in a missing folder must be refused without making that folder.
        EXPECT_FALSE (scratch.file ("no").exists());
        EXPECT_TRUE (isCharacterDevice ("/dev/null"));
        EXPECT_TRUE (isCharacterDevice ("/dev/full"));
    }
}

// A render stopped by Ctrl-C, a kill or a crash removes its temporary file
// and leaves the existing output as it was.
TEST_F (RenderToolSafety, StoppedRenderLeavesNoTemporaryFile)
{
    // A minute at 8 kHz in blocks of one sample renders for seconds.
    ModelTestFiles::writeFile (path ("long.wav").toStdString(), WavBytes().format (1, 1, 8000, 16).data (sinePcm16 (480000)).bytes());
    // Taken after long.wav is written, so that the input belongs to the expected state.
    const auto before = userFiles();

    // The first two ask the program to stop, the third is what a crash raises. Each must lead to
    // the same cleanup.
    for (const auto signalNumber : { SIGINT, SIGTERM, SIGSEGV })
    {
        SCOPED_TRACE (signalNumber);
        // Named strings, because argv holds only pointers into them and they must live until the
        // child is started.
        const std::string program = TAMBREL_RENDER_PATH;
        const auto input = path ("long.wav").toStdString(), output = path ("existing.wav").toStdString();
        // The casts only satisfy the parameter type of posix_spawn. The null pointer at the end
        // marks the end of the list.
        std::vector<char*> argv { const_cast<char*> (program.c_str()), const_cast<char*> ("--block"), const_cast<char*> ("1"),
                                  const_cast<char*> (input.c_str()), const_cast<char*> (output.c_str()), nullptr };
        pid_t child = 0;
        // Spawned directly because the test needs the process id while the render is still
        // running. The call returns an error number, 0 for success.
        ASSERT_EQ (::posix_spawn (&child, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);

        // Looks in the scratch folder itself, where the output is: the temporary file is expected
        // beside the file it will replace.
        const auto temporaryFiles = [this] { return scratch.path().findChildFiles (juce::File::findFiles, false, ".tambrel-*"); };
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;
        // Waiting for the file, not for a fixed time, makes sure the signal comes after writing
        // began. After 20 seconds the wait gives up and the assert below fails.
        while (temporaryFiles().isEmpty() && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        ASSERT_FALSE (temporaryFiles().isEmpty()) << "the render never started writing";

        // Lets the render write for a while, so that it is stopped with data in the temporary
        // file. Had it already finished, its process id would stay reserved until waitpid, so the
        // signal could not reach another process.
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        ::kill (child, signalNumber);
        int status = 0;
        // The child must have ended before the folder is examined, or its cleanup might still be
        // under way.
        ASSERT_EQ (::waitpid (child, &status, 0), child);
        // A sanitizer build reports a SIGSEGV itself and exits with an error
        // instead of dying by the signal.
        const auto diedBySignal = WIFSIGNALED (status) && WTERMSIG (status) == signalNumber;
        const auto sanitizerReported = signalNumber == SIGSEGV && WIFEXITED (status) && WEXITSTATUS (status) != 0;
        // The cleanup may not hide how the program ended: whoever started it must still see the
        // death by signal, not an ordinary exit.
        EXPECT_TRUE (diedBySignal || sanitizerReported) << "the render finished before the signal";

        EXPECT_TRUE (temporaryFiles().isEmpty()) << temporaryFiles()[0].getFullPathName();
        // The output existed before, with the text "an earlier render", and must still hold
        // exactly that.
        EXPECT_EQ (userFiles(), before);
    }
}

// A recording onto a full disk keeps a valid take of what was written and
// fails the render with the reason; the rendered output is still complete.
TEST_F (RenderToolSafety, RecordingOntoAFullDiskIsReported)
{
    // Only the take goes onto the small disk. The rendered output goes to the scratch folder, so
    // one can run out of room while the other is finished.
    const SmallFileSystem disk (scratch.file ("small"), 256);
    // Mounting may not be possible on every machine; the test is then skipped and does not fail.
    if (! disk.isMounted())
        GTEST_SKIP() << "cannot mount a small file system here";

    // 192000 frames of two channels at three bytes are 1152000 bytes.
    constexpr int frames = 4 * 48000; // about 1.1 MB as 24-bit stereo
    ModelTestFiles::writeFile (path ("long.wav").toStdString(), WavBytes().format (1, 1, 48000, 16).data (sinePcm16 (frames)).bytes());
    const auto result = TestSupport::runTool (TAMBREL_RENDER_PATH, { "--record", disk.path().getFullPathName(), path ("long.wav"), path ("out.wav") });
    // The render fails as a whole although its output is complete, so that a script does not take
    // the short recording for a full one.
    EXPECT_EQ (result.exitCode, 1) << result.output;
    EXPECT_TRUE (result.output.contains ("stopped short")) << result.output;
    EXPECT_TRUE (result.output.contains ("all that reached the disk")) << result.output;

    const auto takes = disk.path().findChildFiles (juce::File::findFiles, false, "*.wav");
    // Fatal, since the take is read from element 0 next.
    ASSERT_EQ (takes.size(), 1);
    const auto take = TestSupport::readWav (takes[0]);
    const auto rendered = TestSupport::readWav (scratch.file ("out.wav"));
    ASSERT_EQ (rendered.audio.getNumSamples(), frames);
    // Between the two limits the disk filled up during the recording: more than 10000 frames were
    // kept, but fewer than the 192000 rendered.
    EXPECT_GT (take.audio.getNumSamples(), 10000);
    EXPECT_LT (take.audio.getNumSamples(), frames);
    // The take must be the beginning of the rendered output, sample by sample on the first
    // channel. The tolerance is one step of 24-bit audio, 1 / 2^23.
    for (int i = 0; i < take.audio.getNumSamples(); ++i)
        ASSERT_NEAR (take.audio.getSample (0, i), rendered.audio.getSample (0, i), 1.0f / 8388608.0f) << i;
}

// OUTPUT as a link stays a link and its target is written (made when the
// link dangles); a name as long as a file name may be is written too.
TEST_F (RenderToolSafety, LinksAndLongNamesAreWritten)
{
    ASSERT_TRUE (scratch.file ("existing.wav").createSymbolicLink (scratch.file ("to-existing.wav"), true));
    // The target made.wav does not exist yet, so this link points at nothing until the render
    // creates the file.
    ASSERT_TRUE (scratch.file ("made.wav").createSymbolicLink (scratch.file ("dangling.wav"), true));
    // A temporary name made by putting the nine characters of .tambrel- before this one would have
    // 259 bytes, more than the 255 that common Linux file systems allow.
    const auto longName = juce::String::repeatedString ("x", 246) + ".wav"; // 250 bytes

    // The name given to the tool, then the file in which the samples must be found.
    const std::pair<juce::String, juce::String> cases[] = {
        { "to-existing.wav", "existing.wav" },
        { "dangling.wav", "made.wav" },
        { longName, longName },
    };
    for (const auto& [output, written] : cases)
    {
        SCOPED_TRACE (output);
        const auto result = TestSupport::runTool (TAMBREL_RENDER_PATH, { path ("in.wav"), scratch.file (output).getFullPathName() });
        EXPECT_EQ (result.exitCode, 0) << result.output;
        EXPECT_EQ (TestSupport::readWav (scratch.file (written)).audio.getNumSamples(), inputFrames);
        if (output != written)
        {
            // Renaming a finished temporary file onto the link's own path would replace the link
            // by a regular file; the rename has to go to the target.
            EXPECT_TRUE (scratch.file (output).isSymbolicLink());
        }
    }
    EXPECT_TRUE (scratch.path().findChildFiles (juce::File::findFiles, false, ".tambrel-*").isEmpty());
}

// A state that names a model, response or image it cannot supply stops the
// render (exit 1, the reason) before anything is written; what the state
// carries, or what is still there, is no reason to stop.
TEST_F (RenderToolSafety, AStateNamingFilesThatAreGoneStopsTheRender)
{
    TestSupport::writeWav (scratch.file ("image.wav"), TestSupport::sine (1, 2000, 300.0f, 0.5f), 48000.0);
    ModelTestFiles::writeFile (path ("amp.nam").toStdString(), ModelTestFiles::linearModel ({ 0.2f }, 1, false));
    // The states are made by the tool while the named files still exist. Audio goes to /dev/null,
    // so that only the state is left behind.
    for (const auto& [state, extra] : { std::pair { "with-model.state", juce::StringArray { "--model", path ("amp.nam"), "--ir", path ("ir.wav") } },
                                        std::pair { "with-image.state", juce::StringArray { "--body-ir", path ("image.wav") } } })
    {
        auto arguments = extra;
        arguments.addArray ({ "--save-state", path (state), path ("in.wav"), "/dev/null" });
        const auto saved = TestSupport::runTool (TAMBREL_RENDER_PATH, arguments);
        ASSERT_EQ (saved.exitCode, 0) << saved.output;
    }

    // Writes over existing.wav, so a render that succeeds changes that file and one that is
    // stopped must not.
    const auto renderWith = [this] (const char* state)
    { return TestSupport::runTool (TAMBREL_RENDER_PATH, { "--state", path (state), path ("in.wav"), path ("existing.wav") }); };
    // The control: with the files in place the same state renders, so the later failure comes from
    // the deletion alone.
    EXPECT_EQ (renderWith ("with-model.state").exitCode, 0);

    ASSERT_TRUE (scratch.file ("amp.nam").deleteFile() && scratch.file ("ir.wav").deleteFile() && scratch.file ("image.wav").deleteFile());
    // Taken only now, because the render above replaced existing.wav and the deletions changed the
    // folder.
    const auto before = userFiles();
    const auto gone = renderWith ("with-model.state");
    // Exit code 1 and not 2, as the command line itself is in order.
    EXPECT_EQ (gone.exitCode, 1);
    // The response's samples travel with the state; the model's do not.
    EXPECT_EQ (gone.output.trim(), "tambrel-render: cannot load what the state " + path ("with-model.state") + " names: model amp.nam: "
                                       "the file does not exist: " + path ("amp.nam"));
    EXPECT_EQ (userFiles(), before);

    // The image's samples travel with the state: nothing is missing.
    const auto carried = renderWith ("with-image.state");
    // The image file was deleted too, yet this render must succeed and print nothing, not even a
    // warning.
    EXPECT_EQ (carried.exitCode, 0) << carried.output;
    EXPECT_EQ (carried.output.trim(), "");
}

// Under a HOME that is a file, the program's folder cannot be made: the
// built-in image plays from memory all the same, and that is said once.
TEST_F (RenderToolSafety, AHomeThatIsAFileStillPlaysTheBuiltInImage)
{
    // Any path below this one fails with "Not a directory", which also works when the tests run as
    // root, where taking away permissions would not.
    ASSERT_TRUE (scratch.file ("home").replaceWithText ("not a folder"));
    const auto home = path ("home");
    // Starts the tool through env, which takes NAME=VALUE arguments before the program and sets
    // them for that program only. Without them the tool runs in the environment of the test.
    const auto render = [&] (const juce::String& mix, const char* output, bool homeIsAFile)
    {
        juce::StringArray arguments;
        // Both variables are set, since an XDG_CONFIG_HOME inherited from the test's environment
        // could otherwise lead to a folder that can be written.
        if (homeIsAFile)
            arguments.addArray ({ "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config" });
        arguments.addArray ({ TAMBREL_RENDER_PATH, "--set", "bypass=1", "--set", "bodyMix=" + mix, path ("in.wav"), path (output) });
        return TestSupport::runTool ("/usr/bin/env", arguments);
    };

    const auto full = render ("100", "full.wav", true);
    ASSERT_EQ (full.exitCode, 0) << full.output;
    // Compares the whole output, so a second warning or a repeated one fails the test.
    EXPECT_EQ (full.output.trim(), "tambrel-render: warning: the folder " + home + "/.config/Corvane could not be written: "
                                   "Not a directory; the built-in model, response and body images play from memory");
    // The same run with the mix at 0, to have something that the run with the image must differ
    // from.
    ASSERT_EQ (render ("0", "none.wav", true).exitCode, 0);
    ASSERT_EQ (render ("100", "usual.wav", false).exitCode, 0);

    juce::MemoryBlock withImage, withoutImage, usual;
    ASSERT_TRUE (scratch.file ("full.wav").loadFileAsData (withImage));
    ASSERT_TRUE (scratch.file ("none.wav").loadFileAsData (withoutImage));
    ASSERT_TRUE (scratch.file ("usual.wav").loadFileAsData (usual));
    // The first comparison shows that the image was really heard, the second that the copy from
    // memory gives the same bytes as a run with the usual folder. Without the first, an image left
    // out of both runs would pass.
    EXPECT_NE (withImage, withoutImage);
    EXPECT_EQ (withImage, usual);
}

// Success is reported only once OUTPUT is on the disk: a sync or a close that
// fails is a failed write (exit 1), and the old file stays.
TEST_F (RenderToolSafety, ASyncOrACloseThatFailsIsAFailedWrite)
{
    // Builds the system calls for one round: the real ones, with either sync or close replaced by
    // one that reports EIO.
    const auto failing = [] (bool failSync)
    {
        auto calls = SafeOutputFile::SystemCalls::real();
        // Behaves as a failing system call does: -1 as the result and the reason in errno, from
        // which the expected "Input/output error" comes.
        const auto fail = [] (int) { errno = EIO; return -1; };
        if (failSync)
            calls.sync = fail;
        else
            calls.close = [] (int descriptor) { ::close (descriptor); errno = EIO; return -1; };
        // The replaced close still closes the descriptor, so the test leaks none. It sets errno
        // afterwards, because the real call may change it.
        return calls;
    };
    const auto before = userFiles();
    for (const bool failSync : { true, false })
    {
        SCOPED_TRACE (failSync ? "sync" : "close");
        // Runs the renderer inside the test, since the failing calls can be passed to OutputFile
        // here but not to a separate program.
        CorvaneProcessor processor;
        OfflineRenderer renderer (processor);
        WavInputFile input (scratch.file ("in.wav"));
        OutputFile output (scratch.file ("existing.wav"), "OUTPUT", failing (failSync));
        // Outside the try block, so an error during rendering is not mistaken for the expected
        // one: the failure has to come from commit.
        renderer.render (input, output, 512, 1, 2);
        try
        {
            // The step that decides over success. Until it returns, existing.wav must hold its old
            // contents.
            output.commit();
            ADD_FAILURE() << "the render reported success";
        }
        catch (const ToolError& error)
        {
            EXPECT_EQ (error.exitCode(), 1);
            EXPECT_EQ (juce::String (error.what()), "cannot write OUTPUT " + path ("existing.wav") + ": it could not be "
                                                        + (failSync ? "synced to the disk" : "closed") + ": Input/output error");
        }
        // The output object is still alive here, so the failed commit itself must have removed the
        // temporary file and not left that to the destructor.
        EXPECT_EQ (userFiles(), before);
    }
}
