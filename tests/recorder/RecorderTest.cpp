#include "SmallFileSystem.h"
#include "TestSupport.h"
#include "engine/ParamIDs.h"
#include "recorder/Recorder.h"
#include "recorder/TakeLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace
{
// A processor in the pass-through path at unity gain, so that what it
// records is exactly what it is given.
class Recording : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::prepare (processor, 1, 2, 44100.0, 512);
        TestSupport::setParameter (processor, ParamIDs::bypass, 0.0f);
        processor.recorder().setRecordingsFolder (scratch.path());
    }

    // Plays blocks of a sine that continues from block to block and returns
    // what came out of channel 0.
    std::vector<float> play (int numBlocks)
    {
        std::vector<float> output;
        juce::MidiBuffer midi;
        for (int block = 0; block < numBlocks; ++block)
        {
            juce::AudioBuffer<float> buffer (2, 512);
            buffer.clear();
            for (int i = 0; i < 512; ++i, ++phase)
                buffer.setSample (0, i, 0.8f * std::sin (0.031f * static_cast<float> (phase)));
            processor.processBlock (buffer, midi);
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
        }
        return output;
    }

    juce::Array<juce::File> recordings() const
    {
        return scratch.path().findChildFiles (juce::File::findFiles, false, "*.wav");
    }

    // The file holds exactly these samples on both channels, to 24 bits.
    static void expectRecordingOf (const juce::File& file, const std::vector<float>& expected)
    {
        const auto recorded = TestSupport::readWav (file);
        EXPECT_EQ (recorded.bitsPerSample, 24u);
        EXPECT_FALSE (recorded.usesFloatingPointData);
        EXPECT_EQ (recorded.sampleRate, 44100.0);
        ASSERT_EQ (recorded.audio.getNumChannels(), 2);
        ASSERT_EQ (recorded.audio.getNumSamples(), static_cast<int> (expected.size()));
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < recorded.audio.getNumSamples(); ++i)
                ASSERT_NEAR (recorded.audio.getSample (channel, i), expected[static_cast<size_t> (i)], 1.0f / 8388608.0f)
                    << "channel " << channel << ", sample " << i;
    }

    TestSupport::ScratchFolder scratch;
    CorvaneProcessor processor;
    int phase = 0;
};

std::vector<float> joined (std::vector<float> first, const std::vector<float>& second)
{
    first.insert (first.end(), second.begin(), second.end());
    return first;
}
} // namespace

TEST_F (Recording, FileHoldsTheOutputAs24BitWav)
{
    processor.startRecording();
    ASSERT_EQ (processor.recorder().recordState.load(), Recorder::recording);
    const auto played = play (40);
    EXPECT_DOUBLE_EQ (processor.recorder().recordedSeconds.load(), 40 * 512 / 44100.0);
    processor.recorder().stopRecording();

    ASSERT_EQ (recordings().size(), 1);
    const auto file = recordings()[0];
    EXPECT_EQ (file, processor.recorder().getRecordingFile());
    EXPECT_TRUE (file.getFileName().matchesWildcard ("recording_????????_??????.wav", false)) << file.getFileName();
    expectRecordingOf (file, played);
}

TEST_F (Recording, PauseLeavesOutWhatIsPlayedMeanwhile)
{
    processor.startRecording();
    const auto first = play (10);
    const auto secondsBeforePause = processor.recorder().recordedSeconds.load();

    processor.recorder().togglePause();
    EXPECT_EQ (processor.recorder().recordState.load(), Recorder::paused);
    play (15);
    EXPECT_EQ (processor.recorder().recordedSeconds.load(), secondsBeforePause) << "the time holds still";

    processor.startRecording();
    EXPECT_EQ (processor.recorder().recordState.load(), Recorder::paused) << "a start while paused does nothing";

    processor.recorder().togglePause();
    const auto second = play (5);
    processor.startRecording();
    EXPECT_EQ (processor.recorder().recordState.load(), Recorder::recording);
    processor.recorder().stopRecording();
    EXPECT_EQ (processor.recorder().recordedSeconds.load(), 0.0);
    EXPECT_EQ (processor.recorder().recordState.load(), Recorder::stopped);

    ASSERT_EQ (recordings().size(), 1) << "no second file was opened";
    expectRecordingOf (recordings()[0], joined (first, second));
}

TEST_F (Recording, ReleasingOrDestroyingCompletesTheFile)
{
    processor.startRecording();
    const auto played = play (8);
    processor.releaseResources();
    EXPECT_EQ (processor.recorder().recordState.load(), Recorder::stopped);
    expectRecordingOf (processor.recorder().getRecordingFile(), played);

    juce::File file;
    std::vector<float> playedBeforeDestruction;
    {
        CorvaneProcessor other;
        TestSupport::prepare (other, 1, 2, 44100.0, 512);
        TestSupport::setParameter (other, ParamIDs::bypass, 0.0f);
        other.recorder().setRecordingsFolder (scratch.path());
        other.startRecording();
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        block.setSample (0, 100, 0.5f);
        juce::MidiBuffer midi;
        other.processBlock (block, midi);
        playedBeforeDestruction.assign (block.getReadPointer (0), block.getReadPointer (0) + 512);
        file = other.recorder().getRecordingFile();
    }
    expectRecordingOf (file, playedBeforeDestruction);
}

TEST_F (Recording, NameTakenWithinTheSameSecondGetsANumber)
{
    // Files named for this second and the next stand in for two starts
    // within one second; they must come out untouched.
    const auto now = juce::Time::getCurrentTime();
    const juce::File taken[] {
        scratch.file ("recording_" + now.formatted ("%Y%m%d_%H%M%S") + ".wav"),
        scratch.file ("recording_" + (now + juce::RelativeTime::seconds (1)).formatted ("%Y%m%d_%H%M%S") + ".wav"),
    };
    for (const auto& file : taken)
        ASSERT_TRUE (file.replaceWithText ("an earlier take"));

    processor.startRecording();
    const auto played = play (4);
    processor.recorder().stopRecording();

    for (const auto& file : taken)
        EXPECT_EQ (file.loadFileAsString(), "an earlier take");
    const auto file = processor.recorder().getRecordingFile();
    EXPECT_TRUE (file.getFileName().endsWith ("_2.wav")) << file.getFileName();
    expectRecordingOf (file, played);

    // Two takes straight after each other: two complete files.
    processor.startRecording();
    const auto first = play (2);
    processor.recorder().stopRecording();
    const auto firstFile = processor.recorder().getRecordingFile();
    processor.startRecording();
    const auto second = play (3);
    processor.recorder().stopRecording();
    EXPECT_EQ (recordings().size(), 5);
    EXPECT_NE (processor.recorder().getRecordingFile(), firstFile);
    expectRecordingOf (firstFile, first);
    expectRecordingOf (processor.recorder().getRecordingFile(), second);
}

TEST_F (Recording, FolderFallsBackToTheDefaultAndUnwritableFoldersRecordNothing)
{
    const auto defaultFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Tambrel Recordings");
    defaultFolder.deleteRecursively();

    processor.recorder().setRecordingsFolder (scratch.file ("gone"));
    EXPECT_EQ (processor.recorder().getRecordingsFolder(), defaultFolder);
    EXPECT_TRUE (defaultFolder.isDirectory()) << "created when missing";

    // A "folder" that is a file cannot hold recordings, not even for root.
    const auto notAFolder = scratch.file ("plain.txt");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    processor.recorder().setRecordingsFolder (notAFolder);
    processor.startRecording();
    EXPECT_EQ (processor.recorder().recordState.load(), Recorder::stopped);
    play (2);
    EXPECT_EQ (processor.recorder().recordedSeconds.load(), 0.0);
}

// Starts, pauses and stops while another thread plays blocks, as the editor
// and the audio device do; built with -DTAMBREL_SANITIZE=thread this shows
// the recorder's hand-over is free of data races. Every take is complete.
TEST_F (Recording, StartAndStopWhilePlayingIsSafe)
{
    {
        const TestSupport::PlayingThread audio (processor, 256);
        for (int take = 0; take < 20; ++take)
        {
            processor.startRecording();
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
            processor.recorder().togglePause();
            processor.recorder().togglePause();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
            processor.recorder().stopRecording();
        }
    }

    const auto takes = recordings();
    EXPECT_EQ (takes.size(), 20);
    for (const auto& take : takes)
    {
        const auto recorded = TestSupport::readWav (take);
        EXPECT_EQ (recorded.audio.getNumChannels(), 2) << take.getFileName();
        EXPECT_EQ (recorded.audio.getNumSamples() % 256, 0) << "whole blocks only: " << take.getFileName();
    }
}

// A take onto a disk that fills up: the recorder reports the failure, and
// the file is a valid WAV holding exactly the frames that reached the disk,
// which are the first frames played.
TEST_F (Recording, FullDiskKeepsAValidTakeOfWhatWasWrittenAndReportsIt)
{
    const SmallFileSystem disk (scratch.file ("small"), 256);
    if (! disk.isMounted())
        GTEST_SKIP() << "cannot mount a small file system here";
    processor.recorder().setRecordingsFolder (disk.path());

    processor.startRecording();
    ASSERT_EQ (processor.recorder().recordState.load(), Recorder::recording);
    EXPECT_FALSE (processor.recorder().hasWriteFailed());

    // Four seconds of 24-bit stereo is about 1 MB, four times the disk.
    std::vector<float> played;
    for (int block = 0; block < 4 * 44100 / 512; ++block)
    {
        ASSERT_TRUE (processor.recorder().waitForRoom (512, 10000));
        const auto output = play (1);
        played.insert (played.end(), output.begin(), output.end());
    }
    processor.recorder().stopRecording();

    EXPECT_TRUE (processor.recorder().hasWriteFailed());
    EXPECT_TRUE (processor.recorder().getWriteFailure().isNotEmpty());

    const auto take = processor.recorder().getRecordingFile();
    ASSERT_TRUE (take.existsAsFile());
    const auto recorded = TestSupport::readWav (take);
    const auto frames = recorded.audio.getNumSamples();
    EXPECT_GT (frames, 10000);
    EXPECT_LT (frames, static_cast<int> (played.size()));
    // Header and data agree: 6 bytes a frame after the header, nothing more.
    EXPECT_LE (take.getSize() - frames * 6, 200);
    expectRecordingOf (take, std::vector<float> (played.begin(), played.begin() + frames));

    // The next take starts with a clean slate.
    processor.recorder().setRecordingsFolder (scratch.path());
    processor.startRecording();
    EXPECT_FALSE (processor.recorder().hasWriteFailed());
    processor.recorder().stopRecording();
}

// A take cut off at any moment (a crash, a kill, a power cut) is a valid WAV
// file of all but its last second: the disk thread rewrites the header as
// the take grows. Meanwhile the take is locked, so that no take recovery
// touches it; its end frees it.
TEST_F (Recording, TakeCutOffMidwayIsValidUpToItsLastSecond)
{
    processor.startRecording();
    const auto take = processor.recorder().getRecordingFile();
    std::vector<float> played;
    for (int block = 0; block < 3 * 44100 / 512; ++block)
    {
        ASSERT_TRUE (processor.recorder().waitForRoom (512, 10000));
        const auto output = play (1);
        played.insert (played.end(), output.begin(), output.end());
    }
    // Everything handed over has been written (all but what the file
    // stream buffers, which a crash would lose too).
    constexpr int usableFrames = Recorder::bufferFrames - 1 - Recorder::bufferFrames / 4;
    ASSERT_TRUE (processor.recorder().waitForRoom (usableFrames, 10000));

    // The file as a crash would leave it now.
    const auto cutOff = scratch.file ("cut-off.wav");
    ASSERT_TRUE (take.copyFileTo (cutOff));
    EXPECT_FALSE (TakeLock::tryAcquire (take).isHeld());

    const auto heldFrames = (cutOff.getSize() - 104) / 6;
    EXPECT_GT (heldFrames, 44100);
    const auto recorded = TestSupport::readWav (cutOff);
    const auto declaredFrames = recorded.audio.getNumSamples();
    EXPECT_GE (declaredFrames, heldFrames - 44100) << "at most a second is not declared";
    EXPECT_LE (declaredFrames, heldFrames);
    ASSERT_EQ (recorded.audio.getNumChannels(), 2);
    for (int i = 0; i < declaredFrames; ++i)
        ASSERT_NEAR (recorded.audio.getSample (1, i), played[static_cast<size_t> (i)], 1.0f / 8388608.0f) << i;

    processor.recorder().stopRecording();
    EXPECT_TRUE (TakeLock::tryAcquire (take).isHeld());
    expectRecordingOf (take, played);
}

// A take past 4 GiB (about four hours of 24-bit stereo at 48 kHz) ends as
// RF64 holding every frame. Simulated: the file grows, sparse, past 4 GiB
// while it is written, so nothing near that size is written.
TEST_F (Recording, TakePast4GiBEndsAsRf64)
{
    processor.startRecording();
    const auto played = play (8);
    constexpr int usableFrames = Recorder::bufferFrames - 1 - Recorder::bufferFrames / 4;
    ASSERT_TRUE (processor.recorder().waitForRoom (usableFrames, 10000));

    const auto take = processor.recorder().getRecordingFile();
    constexpr juce::int64 frames = (1ll << 32) / 6 + 100;
    std::error_code error;
    std::filesystem::resize_file (std::filesystem::path (take.getFullPathName().toStdString()),
                                  static_cast<std::uintmax_t> (104 + 6 * frames), error);
    if (error)
    {
        processor.recorder().stopRecording();
        GTEST_SKIP() << "no sparse files here";
    }
    processor.recorder().stopRecording();

    char form[4] {};
    ASSERT_EQ (take.createInputStream()->read (form, 4), 4);
    EXPECT_EQ (std::string (form, 4), "RF64");
    const std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (take.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, frames);
    juce::AudioBuffer<float> start (2, static_cast<int> (played.size()));
    reader->read (&start, 0, start.getNumSamples(), 0, true, true);
    for (int i = 0; i < start.getNumSamples(); ++i)
        ASSERT_NEAR (start.getSample (0, i), played[static_cast<size_t> (i)], 1.0f / 8388608.0f) << i;
}
