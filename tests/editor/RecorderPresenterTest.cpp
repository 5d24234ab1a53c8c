/*
 * Drives the recorder's panel through its presenter, with a real processor and files on disk, and
 * compares what the panel says with what the recorder did. Recording, stopping and choosing a
 * folder show on the panel at once. Changes that arise elsewhere, such as a failed write or a
 * repaired take, are looked for after refresh(), which the tests call themselves. Sound reaches a
 * take only through processBlock(), so a test must start recording before it plays.
 */
#include "editor/RecorderPresenter.h"
#include "app/CorvaneProcessor.h"
#include "engine/ParamIDs.h"
#include "recorder/Recorder.h"
#include "SmallFileSystem.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The recorder's panel as the window shows it, driven through its presenter.
class RecorderPresenting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::prepare (processor, 1, 2, 44100.0, 512);
        TestSupport::setParameter (processor, ParamIDs::bypass, 0.0f);
        processor.recorder().setRecordingsFolder (scratch.path());
        panel.setBounds (0, 0, 300, 400);
    }

    // Feeds a sine to the first channel. The phase counts samples across blocks, so the wave runs
    // on without a jump within one call, and the channel is refilled each time because
    // processBlock() works in place.
    void play (int numBlocks)
    {
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> buffer (2, 512);
        for (int block = 0; block < numBlocks; ++block)
        {
            for (int i = 0; i < 512; ++i)
                buffer.setSample (0, i, 0.5f * std::sin (0.05f * static_cast<float> (block * 512 + i)));
            processor.processBlock (buffer, midi);
            // The loop runs faster than real time, so it waits for the recorder to have space for
            // the next block before sending it.
            processor.recorder().waitForRoom (512, 10000);
        }
    }

    // Members are destroyed in reverse order: the presenter goes before the panel and processor it
    // refers to, and the scratch folder goes last.
    TestSupport::ScratchFolder scratch;
    CorvaneProcessor processor;
    AdvancedRecorderPanel panel;
    RecorderPresenter presenter { processor.recorder(), processor.levelTap(), [this] { return processor.startRecording(); }, panel };
};
} // namespace

TEST (RecorderPresenterText, TimeAndLevelColumns)
{
    // Fractions of a second are dropped, so 75.9 reads 01:15, and minutes run past 59 instead of
    // turning into hours.
    EXPECT_EQ (RecorderPresenter::recordingTimeText (0.0), "00:00");
    EXPECT_EQ (RecorderPresenter::recordingTimeText (75.9), "01:15");
    EXPECT_EQ (RecorderPresenter::recordingTimeText (6000.0), "100:00");

    // Each slot holds its own index, so a column's value tells which slot it came from.
    std::array<std::atomic<float>, 256> ring;
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = static_cast<float> (i);

    // After 300 writes into 256 slots the next one to be overwritten, 300 - 256 = 44, is the
    // oldest and comes first. Column 211 reaches slot 255, column 212 wraps to slot 0, and the
    // newest, 43, comes last.
    const auto full = RecorderPresenter::levelColumns (ring, 300, 256);
    ASSERT_EQ (full.size(), 256u);
    EXPECT_EQ (full[0], 44.0f);
    EXPECT_EQ (full[211], 255.0f);
    EXPECT_EQ (full[212], 0.0f);
    EXPECT_EQ (full[255], 43.0f);

    // With half the columns each one steps over two slots and shows the first of the pair, not the
    // larger: 44, then 46, and at the end 44 + 254 - 256 = 42.
    const auto half = RecorderPresenter::levelColumns (ring, 300, 128);
    ASSERT_EQ (half.size(), 128u);
    EXPECT_EQ (half[0], 44.0f);
    EXPECT_EQ (half[1], 46.0f);
    EXPECT_EQ (half[127], 42.0f);

    // Before anything was written the oldest slots are the start of the ring.
    EXPECT_EQ (RecorderPresenter::levelColumns (ring, 0, 4)[1], 64.0f);
}

TEST_F (RecorderPresenting, ShowsWhereTakesGoAndTheTakeJustSaved)
{
    presenter.refresh();   // the folder was chosen after the presenter was made
    EXPECT_EQ (panel.getDestination(), scratch.path().getFileName());
    EXPECT_EQ (panel.getStatusText(), "READY");

    presenter.record();
    EXPECT_EQ (panel.getStatusText(), "RECORDING");
    EXPECT_FALSE (panel.isMessageError());
    play (20);
    presenter.refresh();
    // Twenty blocks are 10240 samples, about 0.23 s, so the clock may still read 00:00. Only the
    // presence of a text is checked.
    EXPECT_NE (panel.getTimeText(), "");

    presenter.stop();
    const auto take = processor.recorder().getRecordingFile();
    ASSERT_TRUE (take.existsAsFile());
    EXPECT_EQ (panel.getStatusText(), "READY");
    EXPECT_EQ (panel.getTimeText(), "00:00");
    EXPECT_EQ (panel.getMessage(), "Saved " + take.getFileName());
    EXPECT_FALSE (panel.isMessageError());
}

// Each failure is named on the panel, and nothing pretends to work.
TEST_F (RecorderPresenting, ATakeThatCannotStartSaysWhy)
{
    // Exists, is a folder, and takes no files, even for root.
    processor.recorder().setRecordingsFolder (juce::File ("/proc"));
    presenter.record();
    // The recorder itself must be stopped too, not just the panel's text.
    EXPECT_EQ (processor.recorder().recordState.load(), Recorder::stopped);
    EXPECT_EQ (panel.getStatusText(), "READY");
    EXPECT_TRUE (panel.isMessageError());
    EXPECT_TRUE (panel.getMessage().startsWith ("Cannot record: Cannot write to /proc")) << panel.getMessage();
}

TEST_F (RecorderPresenting, AFolderThatCannotBeWrittenIsRefused)
{
    juce::File answer;
    // Replaces the folder dialog and answers before chooseFolder() returns. The answer is captured
    // by reference, so assigning it anew changes what the next call gets.
    presenter.askForFolder = [&answer] (std::function<void (const juce::File&)> use) { use (answer); };

    answer = juce::File ("/proc");
    presenter.chooseFolder();
    EXPECT_TRUE (panel.isMessageError());
    EXPECT_TRUE (panel.getMessage().contains ("/proc")) << panel.getMessage();
    // A refused folder leaves the earlier choice in force.
    EXPECT_EQ (processor.recorder().getRecordingsFolder(), scratch.path());

    answer = scratch.file ("takes");
    ASSERT_TRUE (answer.createDirectory());
    presenter.chooseFolder();
    EXPECT_FALSE (panel.isMessageError());
    EXPECT_EQ (processor.recorder().getRecordingsFolder(), answer);
    EXPECT_EQ (panel.getDestination(), "takes");
    // The check leaves nothing behind in the folder.
    EXPECT_EQ (answer.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 0);
    // The count above skips hidden files, so names starting with a dot are searched for
    // separately.
    EXPECT_EQ (answer.findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
}

TEST_F (RecorderPresenting, AWriteFailureMidTakeStopsTheTakeAndSaysSo)
{
    const SmallFileSystem disk (scratch.file ("small"), 256);
    if (! disk.isMounted())
        GTEST_SKIP() << "cannot mount a small file system here";
    processor.recorder().setRecordingsFolder (disk.path());

    presenter.record();
    ASSERT_EQ (panel.getStatusText(), "RECORDING");
    // One tick is 40 * 512 = 20480 frames, or 122880 bytes at six bytes a frame. The limit of 40
    // ticks ends the loop even if no write fails, and the assertion after it then reports that.
    for (int tick = 0; tick < 40 && ! processor.recorder().hasWriteFailed(); ++tick)
        play (40);   // about half a second of stereo 24-bit a tick: the disk fills
    ASSERT_TRUE (processor.recorder().hasWriteFailed());

    // The test never calls stop(): after the failure a refresh has to be enough to find the
    // recorder stopped and the panel reset.
    presenter.refresh();
    EXPECT_EQ (processor.recorder().recordState.load(), Recorder::stopped);
    EXPECT_EQ (panel.getStatusText(), "READY");
    EXPECT_EQ (panel.getTimeText(), "00:00");
    EXPECT_TRUE (panel.isMessageError());
    EXPECT_TRUE (panel.getMessage().startsWith ("Recording stopped: ")) << panel.getMessage();
}

TEST_F (RecorderPresenting, TheChosenFolderIsRememberedAcrossRestarts)
{
    const auto chosen = scratch.file ("chosen");
    ASSERT_TRUE (chosen.createDirectory());
    presenter.useFolder (chosen);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    // A fresh processor knows the folder only from the saved state.
    CorvaneProcessor restarted;
    restarted.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (restarted.recorder().getRecordingsFolder(), chosen);

    // A folder that has gone since falls back to the default.
    ASSERT_TRUE (chosen.deleteRecursively());
    CorvaneProcessor elsewhere;
    elsewhere.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (elsewhere.recorder().getChosenFolder(), "");
}

// Takes a crash left cut off in the recordings folder are repaired when the
// first window opens, and the panel says so once: the next window does not.
TEST (RecorderPresenterRecovery, RepairedTakesAreToldOnce)
{
    const TestSupport::ScratchFolder scratch;
    const auto cutOff = scratch.file ("recording_20250101_120000.wav");
    TestSupport::writeWav (cutOff, TestSupport::sine (2, 48000, 440.0f, 0.5f), 48000.0, 24);
    {
        // A JUCE output stream opens an existing file without emptying it, so moving back to byte
        // 100 overwrites four bytes and keeps the audio. The scope closes the stream before the
        // processor is made.
        juce::FileOutputStream stream (cutOff);
        ASSERT_TRUE (stream.setPosition (100) && stream.writeInt (0));   // the data chunk's size: no frames
    }

    CorvaneProcessor processor;
    processor.recorder().setRecordingsFolder (scratch.path());
    {
        AdvancedRecorderPanel panel;
        RecorderPresenter presenter (processor.recorder(), processor.levelTap(), [&processor] { return processor.startRecording(); }, panel);
        const auto deadline = juce::Time::getMillisecondCounter() + 30000;
        // The repair is polled for, and the deadline of 30 seconds makes a missing message fail
        // the check below instead of hanging the test.
        while (! panel.getMessage().startsWith ("Recovered") && juce::Time::getMillisecondCounter() < deadline)
        {
            juce::Thread::sleep (5);
            presenter.refresh();
        }
        EXPECT_EQ (panel.getMessage(), "Recovered recording_20250101_120000.wav (1.0 s)");
        EXPECT_FALSE (panel.isMessageError());
    }
    // All 48000 frames, one second at 48 kHz, can be read again, so the size in the header was
    // restored as well as announced.
    EXPECT_EQ (TestSupport::readWav (cutOff).audio.getNumSamples(), 48000);

    // The panel and presenter are new but the processor is the same, as when a window is closed
    // and opened again.
    AdvancedRecorderPanel panel;
    RecorderPresenter presenter (processor.recorder(), processor.levelTap(), [&processor] { return processor.startRecording(); }, panel);
    presenter.refresh();
    EXPECT_EQ (panel.getMessage(), "") << "said once";
}
