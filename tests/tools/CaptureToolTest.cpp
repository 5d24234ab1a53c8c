// tambrel-capture as a user runs it: the image it writes and what it
// prints, recordings it refuses and arguments it will not take, outputs that
// name what it reads, folders, pipes and devices, and a capture stopped by a
// signal.

#include "ModelTestFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program. It is passed to posix_spawn below so that the
// child gets the test's own environment.
extern char** environ;

namespace
{
// Puts the Nyquist frequency at 8 kHz, which is why the octave bands checked below can end at 8000
// Hz. Four seconds are 64000 frames.
constexpr int rate = 16000;

// Decaying bursts of noise, a plucked guitar's spectrum roughly.
std::vector<float> playing (int frames, unsigned int seed)
{
    // The envelope restarts every 8000 frames and falls from 1 to about exp (-4) = 0.018. At 16
    // kHz that is a new burst each half second. The same seed gives the same signal, which the
    // 8-bit test relies on.
    const auto noise = TestSupport::noise (static_cast<size_t> (frames), 0.5f, seed);
    std::vector<float> out (noise.size());
    for (size_t n = 0; n < out.size(); ++n)
        out[n] = noise[n] * std::exp (-4.0f * static_cast<float> (n % 8000) / 8000.0f);
    return out;
}

// The microphone: a colour, 3 ms late, a little noise.
std::vector<float> microphoneOf (const std::vector<float>& pickup, int sampleRate)
{
    // 48 frames at 16 kHz, 144 at 48 kHz.
    const auto delay = static_cast<size_t> (0.003 * sampleRate);
    const auto noise = TestSupport::noise (pickup.size(), 1e-3f, 77);
    std::vector<float> mic (pickup.size());
    // Starting one frame past the delay keeps n - delay - 1 from wrapping below zero, as the
    // indices are unsigned. The frames before that stay at zero. The two taps add up to 0.65 at
    // low frequencies and cancel to 0.15 at Nyquist, so the colour is a gentle darkening.
    for (size_t n = delay + 1; n < mic.size(); ++n)
        mic[n] = 0.4f * pickup[n - delay] + 0.25f * pickup[n - delay - 1] + noise[n];
    return mic;
}

// Interleaves the channels frame by frame. The first channel sets the length, so there must be at
// least one and none may be shorter than it.
std::string floatBody (const std::vector<std::vector<float>>& channels)
{
    std::string body;
    for (size_t n = 0; n < channels[0].size(); ++n)
        for (const auto& channel : channels)
            body += ModelTestFiles::leFloat (channel[n]);
    return body;
}

// Format tag 3 is IEEE float, so the samples reach the tool without rounding, and even NaN can be
// stored.
std::string floatWav (const std::vector<std::vector<float>>& channels, int sampleRate = rate)
{
    return ModelTestFiles::WavBytes().format (3, static_cast<std::uint16_t> (channels.size()), sampleRate, 32)
        .data (floatBody (channels)).bytes();
}

// Unsigned 8-bit PCM of the samples, and the values it holds as floats.
std::pair<std::string, std::vector<float>> eightBit (const std::vector<float>& samples)
{
    std::string body;
    std::vector<float> decoded;
    for (const auto sample : samples)
    {
        // Scales to -128..127, then shifts to the unsigned codes 0..255, where 128 is silence.
        // 0.25 becomes 32 and is stored as 160; 1.0 would become 128, is limited to 127 and is
        // stored as 255. Limiting comes before rounding so that the code always fits a byte.
        const auto code = static_cast<int> (std::lround (juce::jlimit (-128.0f, 127.0f, sample * 128.0f))) + 128;
        body += static_cast<char> (code);
        // Decoded from the code and not from the sample, so it carries the same rounding as the
        // byte. A division by 128 is exact in a float: code 160 gives 0.25 precisely.
        decoded.push_back (static_cast<float> (code - 128) / 128.0f);
    }
    return { ModelTestFiles::WavBytes().format (1, 1, rate, 8).data (body).bytes(), decoded };
}

// Gives each test a folder of its own with good recordings, recordings spoilt in one way each, two
// states and some nodes that are not regular files. The tests then run the real programs on that
// folder and compare its contents before and after. A fatal failure during the set-up keeps the
// test body from running.
class CaptureTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Four seconds, comfortably over the three that the capture asks for, so the spoilt
        // variants derived from these two are not refused for their length.
        const auto pickup = playing (4 * rate, 3);
        const auto mic = microphoneOf (pickup, rate);
        auto clipped = pickup;
        // Full scale at every 500th sample: 128 of 64000, the 0.20 % that the refusal message
        // quotes.
        for (size_t n = 0; n < clipped.size(); n += 500)
            clipped[n] = 1.0f;
        auto notFinite = mic;
        // One bad sample among 64000 has to be enough for a refusal.
        notFinite[100] = std::nanf ("");
        const std::vector<float> silence (pickup.size(), 0.0f);

        // The names are what the "@" arguments refer to. mic44.wav has the samples of mic.wav
        // under another rate, so that only the header differs; mic-shorter.wav lacks the last 1600
        // frames, which is 100 ms; the two -short files keep one second and match each other, so
        // they fail on length alone.
        const std::map<std::string, std::string> files {
            { "pickup.wav", floatWav ({ pickup }) },
            { "mic.wav", floatWav ({ mic }) },
            { "mic44.wav", floatWav ({ mic }, 44100) },
            { "mic-shorter.wav", floatWav ({ std::vector<float> (mic.begin(), mic.end() - rate / 10) }) },
            { "pickup-short.wav", floatWav ({ std::vector<float> (pickup.begin(), pickup.begin() + rate) }) },
            { "mic-short.wav", floatWav ({ std::vector<float> (mic.begin(), mic.begin() + rate) }) },
            { "mic-silent.wav", floatWav ({ silence }) },
            { "pickup-clipped.wav", floatWav ({ clipped }) },
            { "mic-nan.wav", floatWav ({ notFinite }) },
            // The guitar on the second channel, the one the chain does not play.
            { "pickup-second.wav", floatWav ({ silence, pickup }) },
            { "pickup-stereo.wav", floatWav ({ pickup, silence }) },
            { "zero-rate.wav", ModelTestFiles::WavBytes().format (3, 1, 0, 32).data (floatBody ({ pickup })).bytes() },
            { "existing.wav", "an earlier image" },
            { "not-a-state.state", "<html>not a state</html>" },
        };
        for (const auto& [name, bytes] : files)
            ModelTestFiles::writeFile (path (name.c_str()).toStdString(), bytes);

        // A folder and a pipe to offer in place of files, and a link that gives mic.wav a second
        // name.
        ASSERT_TRUE (scratch.file ("emptydir").createDirectory());
        ASSERT_TRUE (TestSupport::makeNamedPipe (scratch.file ("fifo")));
        ASSERT_TRUE (scratch.file ("mic.wav").createSymbolicLink (scratch.file ("mic-link.wav"), true));

        // A state the app would write.
        const auto result = TestSupport::runTool (TAMBREL_RENDER_PATH, { "--preset", "Gritty Voss", "--save-state", path ("saved.state"),
                                                                       path ("pickup.wav"), "/dev/null" });
        // The state comes from the render program itself, so a failure here is about that program
        // and not the capture; its output is printed to tell them apart.
        ASSERT_EQ (result.exitCode, 0) << result.output;

        // And one naming a model that is gone since.
        ModelTestFiles::writeFile (path ("amp.nam").toStdString(), ModelTestFiles::linearModel ({ 0.2f }, 1, false));
        // The order matters: the model has to exist while the render program loads it and saves
        // the state, and is deleted only afterwards.
        const auto withModel = TestSupport::runTool (TAMBREL_RENDER_PATH, { "--model", path ("amp.nam"), "--save-state",
                                                                          path ("gone-model.state"), path ("pickup.wav"), "/dev/null" });
        ASSERT_EQ (withModel.exitCode, 0) << withModel.output;
        ASSERT_TRUE (scratch.file ("amp.nam").deleteFile());
    }

    juce::String path (const char* name) const { return scratch.file (name).getFullPathName(); }

    // Turns "@pickup.wav" into the full path in the scratch folder and passes everything else
    // through, so options and device paths such as /dev/null stay as written. This lets the case
    // tables be constants although the folder differs from test to test.
    juce::StringArray withPaths (const juce::StringArray& arguments) const
    {
        juce::StringArray out;
        for (const auto& argument : arguments)
            out.add (argument.startsWith ("@") ? path (argument.substring (1).toRawUTF8()) : argument);
        return out;
    }

    // Names mapped to contents: comparing two of these finds a changed file, a missing one and a
    // leftover alike.
    std::map<juce::String, juce::MemoryBlock> userFiles() const { return TestSupport::regularFilesIn (scratch.path()); }

    TestSupport::ScratchFolder scratch;
};
} // namespace

// OUT already exists here and holds plain text, so this also covers replacing an earlier file with
// a complete image.
TEST_F (CaptureTool, WritesTheImageAndSaysWhatItFound)
{
    const auto result = TestSupport::runTool (TAMBREL_CAPTURE_PATH, withPaths ({ "@pickup.wav", "@mic.wav", "@existing.wav" }));
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto lines = juce::StringArray::fromLines (result.output.trimEnd());
    // One line for the delay, one heading, eight octave bands from 63 to 8000 Hz and the closing
    // line. Fatal, because the checks below index the lines.
    ASSERT_EQ (lines.size(), 11) << result.output;
    // 3 ms, give or take the chain's own phase.
    EXPECT_TRUE (lines[0].startsWith ("the microphone hears the guitar 3.") && lines[0].endsWith (" ms after the pickup")) << lines[0];
    EXPECT_EQ (lines[1], "coherence of the two recordings per octave band (1 = they agree fully):");
    // Only the start of the line is fixed: the exact coherence depends on the chain and the noise.
    EXPECT_TRUE (lines[2].startsWith ("     63 Hz  0.")) << lines[2];
    EXPECT_TRUE (lines[9].startsWith ("   8000 Hz  ")) << lines[9];    // the bins up to the 8 kHz Nyquist
    // The image is at 48 kHz although the recordings are at 16 kHz: its rate does not follow
    // theirs.
    EXPECT_EQ (lines[10], "wrote " + path ("existing.wav") + ": 4096 taps at 48000 Hz");

    const auto image = TestSupport::readWav (scratch.file ("existing.wav"));
    EXPECT_EQ (image.sampleRate, 48000.0);
    EXPECT_EQ (image.bitsPerSample, 32u);
    EXPECT_TRUE (image.usesFloatingPointData);
    ASSERT_EQ (image.audio.getNumChannels(), 1);
    ASSERT_EQ (image.audio.getNumSamples(), 4096);
    for (int n = 0; n < 4096; ++n)
        ASSERT_TRUE (std::isfinite (image.audio.getSample (0, n))) << n;
    // 4096 taps of 4 bytes are 16384, and 56 bytes of headers come before them: 12 for RIFF, 24
    // for fmt, 12 for fact and 8 for the head of data.
    EXPECT_EQ (scratch.file ("existing.wav").getSize(), 16440);   // fmt, fact and data chunks
}

// Both acoustics write to the same OUT, so the second run replaces the image of the first. No
// microphone file is passed, and the report has the same number of lines as a normal capture but
// gives levels in place of coherence.
TEST_F (CaptureTool, FitsAnImageToAnAcousticWithoutAMicrophone)
{
    for (const auto* acoustic : { "steel", "nylon" })
    {
        SCOPED_TRACE (acoustic);
        const auto result = TestSupport::runTool (TAMBREL_CAPTURE_PATH, withPaths ({ "--acoustic", acoustic, "@pickup.wav", "@existing.wav" }));
        ASSERT_EQ (result.exitCode, 0) << result.output;

        const auto lines = juce::StringArray::fromLines (result.output.trimEnd());
        ASSERT_EQ (lines.size(), 11) << result.output;
        EXPECT_EQ (lines[0], juce::String ("fitted the chain's output of PICKUP to the ") + acoustic + " acoustic's long-term spectrum");
        EXPECT_EQ (lines[1], "the image's level per octave band:");
        // The level itself is left open, as it depends on the fit; only the band and the unit are
        // fixed.
        EXPECT_TRUE (lines[2].startsWith ("     63 Hz  ") && lines[2].endsWith (" dB")) << lines[2];
        EXPECT_TRUE (lines[9].startsWith ("   8000 Hz  ")) << lines[9];
        EXPECT_EQ (lines[10], "wrote " + path ("existing.wav") + ": 4096 taps at 48000 Hz");

        const auto image = TestSupport::readWav (scratch.file ("existing.wav"));
        EXPECT_EQ (image.sampleRate, 48000.0);
        ASSERT_EQ (image.audio.getNumChannels(), 1);
        ASSERT_EQ (image.audio.getNumSamples(), 4096);
        for (int n = 0; n < 4096; ++n)
            ASSERT_TRUE (std::isfinite (image.audio.getSample (0, n))) << n;
    }
}

// 8-bit PCM is unsigned: read as the values it holds, the image is the one
// the same values give as floats.
TEST_F (CaptureTool, ReadsEightBitRecordingsAsTheirValues)
{
    // The same seeds as in the set-up, so these are the usual recordings reduced to 8 bits, and
    // are known to be long and loud enough.
    const auto [pickupBytes, pickupValues] = eightBit (playing (4 * rate, 3));
    const auto [micBytes, micValues] = eightBit (microphoneOf (playing (4 * rate, 3), rate));
    ModelTestFiles::writeFile (path ("pickup8.wav").toStdString(), pickupBytes);
    ModelTestFiles::writeFile (path ("mic8.wav").toStdString(), micBytes);
    ModelTestFiles::writeFile (path ("pickup8f.wav").toStdString(), floatWav ({ pickupValues }));
    ModelTestFiles::writeFile (path ("mic8f.wav").toStdString(), floatWav ({ micValues }));

    // The suffix picks a matching set: "8" runs pickup8.wav and mic8.wav into image8.wav, "8f"
    // does the same with the float copies.
    for (const auto* pair : { "8", "8f" })
    {
        const auto result = TestSupport::runTool (TAMBREL_CAPTURE_PATH, withPaths ({ juce::String ("@pickup") + pair + ".wav",
                                                                                     juce::String ("@mic") + pair + ".wav",
                                                                                     juce::String ("@image") + pair + ".wav" }));
        ASSERT_EQ (result.exitCode, 0) << result.output;
    }
    juce::MemoryBlock fromEightBit, fromFloat;
    ASSERT_TRUE (scratch.file ("image8.wav").loadFileAsData (fromEightBit));
    ASSERT_TRUE (scratch.file ("image8f.wav").loadFileAsData (fromFloat));
    // Equal to the byte, with no tolerance: both runs start from identical values, so any
    // difference comes from the decoding. Codes taken as signed, for instance, would turn the
    // silent 128 into -128.
    EXPECT_EQ (fromEightBit, fromFloat);
}

// Runs the program once per row in one shared folder. Exit code 0 is success, 1 a recording, state
// or output that cannot be used, and 2 a mistake in the arguments, which includes an OUT that
// names an input.
TEST_F (CaptureTool, NoCaseDestroysAFileAndEveryExitCodeAndMessageIsTheDocumentedOne)
{
    struct Case
    {
        juce::StringArray arguments; // "@name" stands for the scratch file of that name
        int exitCode;
        // Part of the output, not all of it: paths and system error texts vary from one machine to
        // another.
        const char* mentions;
    };
    // Rows that succeed with a capture write to /dev/null. One that wrote into the folder would
    // differ from the snapshot, and so would every row after it.
    const Case cases[] = {
        // Recordings the capture cannot use.
        { { "@pickup.wav", "@mic44.wav", "@existing.wav" }, 1, "the recordings have different sample rates (16000 and 44100 Hz)" },
        { { "@pickup.wav", "@mic-shorter.wav", "@existing.wav" }, 1, "the recordings differ in length by 100 ms" },
        { { "@pickup-short.wav", "@mic-short.wav", "@existing.wav" }, 1, "PICKUP is 1.00 s long; at least 3 s of playing are needed" },
        { { "@pickup.wav", "@mic-silent.wav", "@existing.wav" }, 1, "MIC is silent (below -60 dBFS)" },
        { { "@pickup-clipped.wav", "@mic.wav", "@existing.wav" }, 1, "PICKUP is clipped (0.20 % of its samples at full scale); record it lower" },
        { { "@pickup.wav", "@mic-nan.wav", "@existing.wav" }, 1, "MIC holds samples that are not finite numbers" },
        { { "@pickup-second.wav", "@mic.wav", "@existing.wav" }, 1, "the first channel of PICKUP is silent (below -60 dBFS)" },
        { { "@zero-rate.wav", "@mic.wav", "@existing.wav" }, 1, "its sample rate of 0 Hz is outside 8000 to 768000 Hz" },
        { { "@fifo", "@mic.wav", "@existing.wav" }, 1, "not a regular file" },
        { { "@missing.wav", "@mic.wav", "@existing.wav" }, 1, "input file not found" },
        // States.
        { { "--state", "@not-a-state.state", "@pickup.wav", "@mic.wav", "@existing.wav" }, 1, "not-a-state.state is not a Tambrel state" },
        { { "--state", "@missing.state", "@pickup.wav", "@mic.wav", "@existing.wav" }, 1, "cannot read state file" },
        { { "--state", "@gone-model.state", "@pickup.wav", "@mic.wav", "@existing.wav" }, 1,
          "names: model amp.nam: the file does not exist" },
        // OUT naming what the capture reads, however named.
        { { "@pickup.wav", "@mic.wav", "@pickup.wav" }, 2, "OUT.wav must not be one of the recordings" },
        { { "@pickup.wav", "@mic.wav", "@mic-link.wav" }, 2, "OUT.wav must not be one of the recordings" },
        { { "@pickup.wav", "@mic-link.wav", "@emptydir/../mic.wav" }, 2, "OUT.wav must not be one of the recordings" },
        { { "--state", "@saved.state", "@pickup.wav", "@mic.wav", "@saved.state" }, 2, "OUT.wav must not be the --state file" },
        // OUT that is not a file, or cannot be written.
        { { "@pickup.wav", "@mic.wav", "@emptydir" }, 1, "it is a folder" },
        { { "@pickup.wav", "@mic.wav", "@fifo" }, 1, "not a regular file" },
        { { "@pickup.wav", "@mic.wav", "@no/such/folder/out.wav" }, 1, "its folder does not exist" },
        { { "@pickup.wav", "@mic.wav", "/dev/full" }, 1, "cannot write OUT /dev/full: " },
        { { "@pickup.wav", "@mic.wav", "/dev/null" }, 0, "wrote /dev/null: 4096 taps at 48000 Hz" },
        // A pickup of two channels: the first one plays.
        { { "@pickup-stereo.wav", "@mic.wav", "/dev/null" }, 0, "wrote /dev/null" },
        { { "--state", "@saved.state", "--set", "capo=1", "@pickup.wav", "@mic.wav", "/dev/null" }, 0, "wrote /dev/null" },
        // Bad arguments.
        { { "--preset", "Loud Voss", "@pickup.wav", "@mic.wav", "@existing.wav" }, 2, "unknown preset \"Loud Voss\"" },
        { { "--set", "inputGain=abc", "@pickup.wav", "@mic.wav", "@existing.wav" }, 2, "value \"abc\" for inputGain is not a number" },
        { { "--set", "inputGain", "@pickup.wav", "@mic.wav", "@existing.wav" }, 2, "--set needs ID=VALUE" },
        { { "--body-ir", "@mic.wav", "@pickup.wav", "@mic.wav", "@existing.wav" }, 2, "unknown option --body-ir" },
        { { "@pickup.wav", "@mic.wav" }, 2, "expected PICKUP.wav, MIC.wav and OUT.wav" },
        { { "--help" }, 0, "usage: tambrel-capture [--preset NAME] [--state FILE] [--set ID=VALUE ...] PICKUP.wav MIC.wav OUT.wav" },
        // Fitted without a microphone: the pickup's own checks, two files, a known acoustic.
        { { "--acoustic", "steel", "@pickup.wav", "/dev/null" }, 0, "wrote /dev/null: 4096 taps at 48000 Hz" },
        { { "--acoustic", "nylon", "@pickup-short.wav", "@existing.wav" }, 1, "PICKUP is 1.00 s long; at least 3 s of playing are needed" },
        { { "--acoustic", "steel", "@pickup-clipped.wav", "@existing.wav" }, 1, "PICKUP is clipped (0.20 % of its samples at full scale)" },
        { { "--acoustic", "steel", "@pickup-second.wav", "@existing.wav" }, 1, "the first channel of PICKUP is silent (below -60 dBFS)" },
        { { "--acoustic", "steel", "@missing.wav", "@existing.wav" }, 1, "input file not found" },
        { { "--acoustic", "steel", "@pickup.wav", "@pickup.wav" }, 2, "OUT.wav must not be one of the recordings" },
        { { "--acoustic", "steel", "@pickup.wav", "@emptydir" }, 1, "it is a folder" },
        { { "--acoustic", "banjo", "@pickup.wav", "@existing.wav" }, 2, "unknown acoustic \"banjo\"; the acoustics are \"steel\" or \"nylon\"" },
        { { "--acoustic", "steel", "@pickup.wav", "@mic.wav", "@existing.wav" }, 2, "expected PICKUP.wav and OUT.wav with --acoustic" },
        { { "@pickup.wav", "@existing.wav", "--acoustic" }, 2, "--acoustic needs a value" },
        { { "--help" }, 0, "       tambrel-capture --acoustic steel|nylon [--preset NAME] [--state FILE] [--set ID=VALUE ...] PICKUP.wav OUT.wav" },
    };

    // Taken once for the whole table, so damage done by one row also shows in those that follow.
    // The scoped trace names the arguments of the row at fault.
    const auto before = userFiles();
    for (const auto& c : cases)
    {
        const auto arguments = withPaths (c.arguments);
        SCOPED_TRACE (arguments.joinIntoString (" "));

        // Opening a pipe for reading normally blocks until somebody writes to it, so the rows with
        // the pipe also depend on the program looking at the kind of file first.
        const auto result = TestSupport::runTool (TAMBREL_CAPTURE_PATH, arguments);
        EXPECT_EQ (result.exitCode, c.exitCode) << result.output;
        EXPECT_TRUE (result.output.contains (c.mentions)) << result.output;
        // Usage errors also point to the help; the other failures are not held to that.
        if (c.exitCode == 2)
        {
            EXPECT_TRUE (result.output.contains ("(see tambrel-capture --help)")) << result.output;
        }

        // Every file the user gave is byte-identical, nodes are what they
        // were, and no temporary file is left.
        EXPECT_EQ (userFiles(), before);
        // These are not regular files, so the snapshot does not cover them and they are checked
        // one by one.
        EXPECT_TRUE (scratch.file ("emptydir").isDirectory());
        EXPECT_TRUE (TestSupport::isNamedPipe (scratch.file ("fifo")));
        // A missing folder in OUT's path is reported and not created, not even its first level.
        EXPECT_FALSE (scratch.file ("no").exists());
    }
}

// A capture stopped by a signal removes its temporary file and leaves the
// existing OUT as it was.
TEST_F (CaptureTool, StoppedCaptureLeavesNoTemporaryFile)
{
    // A minute at 48 kHz keeps the capture busy for a while.
    const auto pickup = playing (60 * 48000, 5);
    // Each file holds 2880000 float frames, about 11.5 MB.
    ModelTestFiles::writeFile (path ("long-pickup.wav").toStdString(), floatWav ({ pickup }, 48000));
    ModelTestFiles::writeFile (path ("long-mic.wav").toStdString(), floatWav ({ microphoneOf (pickup, 48000) }, 48000));
    // Taken after the long recordings are written, so that they belong to the files that must not
    // change.
    const auto before = userFiles();

    // Each signal gets a process of its own. All three runs use the same folder, so a file left by
    // one would also disturb the next.
    for (const auto signalNumber : { SIGTERM, SIGHUP, SIGINT })
    {
        SCOPED_TRACE (signalNumber);
        const std::string program = TAMBREL_CAPTURE_PATH;
        const auto arguments = withPaths ({ "@long-pickup.wav", "@long-mic.wav", "@existing.wav" });
        // All strings are in place before any pointer to them is taken: adding one later could
        // move the vector's elements and leave argv pointing at freed memory.
        std::vector<std::string> strings { program };
        for (const auto& argument : arguments)
            strings.push_back (argument.toStdString());
        std::vector<char*> argv;
        for (auto& s : strings)
            argv.push_back (s.data());
        // posix_spawn finds the end of the arguments by this null pointer.
        argv.push_back (nullptr);
        // The signals act as they do by default, even where the test runs
        // with them ignored (under nohup, say).
        posix_spawnattr_t attributes;
        ASSERT_EQ (::posix_spawnattr_init (&attributes), 0);
        // A signal that is ignored stays ignored in a newly started program, so it has to be reset
        // explicitly. The set names just the signal under test, and it takes effect only together
        // with the POSIX_SPAWN_SETSIGDEF flag.
        sigset_t defaults;
        sigemptyset (&defaults);
        sigaddset (&defaults, signalNumber);
        ::posix_spawnattr_setsigdefault (&attributes, &defaults);
        ::posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t child = 0;
        // The result is an error number, not -1 with errno. It is kept until the attributes are
        // destroyed, because a failing ASSERT returns at once and would skip that.
        const auto spawned = ::posix_spawn (&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
        ::posix_spawnattr_destroy (&attributes);
        ASSERT_EQ (spawned, 0);

        // Looks at the folder anew on each call. The names start with a dot, and this search
        // includes hidden files.
        const auto temporaryFiles = [this] { return scratch.path().findChildFiles (juce::File::findFiles, false, ".tambrel-*"); };
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;
        // The temporary file's appearance is the sign that the capture has begun; polling for it
        // adapts to slow machines where a fixed wait would not.
        while (temporaryFiles().isEmpty() && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        ASSERT_FALSE (temporaryFiles().isEmpty()) << "the capture never started";

        // A short pause, so that the signal arrives during the work and not at the very moment the
        // file is created.
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        ::kill (child, signalNumber);
        int status = 0;
        // Waits for the process to be gone before the folder is inspected, so its clean-up cannot
        // still be under way, and collects its exit status.
        ASSERT_EQ (::waitpid (child, &status, 0), child);
        // The program has to die of the signal itself. Catching it, tidying up and exiting with an
        // ordinary code would not pass, since a calling shell could then not tell that it was
        // interrupted.
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == signalNumber) << "the capture finished before the signal";

        // The text after << is evaluated only on failure, when there is a first file to name.
        EXPECT_TRUE (temporaryFiles().isEmpty()) << temporaryFiles()[0].getFullPathName();
        // Includes existing.wav, which was OUT: an interrupted capture must not have replaced it.
        EXPECT_EQ (userFiles(), before);
    }
}
