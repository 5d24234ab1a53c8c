#pragma once

#include "io/WriteFailure.h"
#include "recorder/TakeLock.h"
#include "recorder/TakeRecovery.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>

// Records the processor's final output to 24-bit WAV files. The message
// thread starts, pauses and stops; the audio thread feeds every block into
// a threaded writer's buffer (it never touches the disk), and the
// "Recording Thread" drains that buffer to the file. It rewrites the
// header's sizes every headerUpdateSeconds of audio, and the "Take Sync
// Thread" syncs the file to the disk once a second, so that a take cut off
// by a crash, a kill or a power cut is a valid WAV file of all but its last
// second; the next start repairs even that (see TakeRecovery).
class Recorder
{
public:
    enum State { stopped = 0, recording = 1, paused = 2 };

    static constexpr int bufferFrames = 32768;
    static constexpr int bitsPerSample = 24;
    // Together with the writer's chunk of at most bufferFrames / 4 frames,
    // this keeps the header within a second of what the file holds.
    static constexpr double headerUpdateSeconds = 0.25;
    static constexpr int syncIntervalMs = 1000;

    Recorder();
    ~Recorder();   // completes a running recording

    // Message thread. Opens a new file in the recordings folder when
    // stopped (nothing happens otherwise). Fails, with the reason, when no
    // audio runs or the file cannot be made.
    juce::Result startRecording (double sampleRate, int numChannels);
    void togglePause();
    // Completes the file; the counters return to 0.
    void stopRecording();

    // The chosen folder while it exists, otherwise "Tambrel Recordings" in
    // the home folder, created when missing.
    juce::File getRecordingsFolder() const;
    void setRecordingsFolder (const juce::File& folder);
    // The folder the player chose (empty when none was), as it was set.
    juce::String getChosenFolder() const;
    // Whether takes can be written into a folder, and if not, why.
    static juce::Result checkFolder (const juce::File& folder);

    // The most recent recording file.
    juce::File getRecordingFile() const;

    // Message thread: starts the repair of the takes in the recordings
    // folder that a crash left cut off, once in the recorder's life, on a
    // thread of its own. What it repaired is told once by takeRecoveryReport().
    void recoverCutTakes();
    juce::String takeRecoveryReport();

    // Message thread: whether writing the most recent recording failed (a
    // full disk, a removed drive), and why. The file then holds what
    // reached the disk before the failure; once the recording is stopped it
    // is a complete WAV file of those frames. Cleared by the next start.
    bool hasWriteFailed() const;
    juce::String getWriteFailure() const;

    // Audio thread, at the end of every block: hands the block to the writer
    // while recording. A block the buffer has no room for is dropped; the
    // counters advance all the same.
    void feed (const float* const* channels, int numChannels, int numSamples, double sampleRate) noexcept;

    // Message thread: waits (up to timeoutMs) until the writer's buffer
    // surely has room for a block of numFrames. For offline rendering, which
    // runs faster than the disk; true when there is room or no recording.
    bool waitForRoom (int numFrames, int timeoutMs);

    // Read by the editor: the state and the recorded time.
    std::atomic<int> recordState { stopped };
    std::atomic<double> recordedSeconds { 0.0 };

private:
    class TakeWriter;
    class WrittenFrameCounter;
    class DiskSync;

    juce::File nextFreeFile() const;

    // Declared before the writer, so that it outlives the stream that reports to it.
    std::shared_ptr<const WriteFailure> writeFailure;
    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> recordingWriter;
    std::unique_ptr<WrittenFrameCounter> writtenFrames;
    juce::TimeSliceThread recordingThread { "Recording Thread" };
    juce::CriticalSection writerLock;
    double recordedSamples = 0.0;
    int writerChannels = 0;
    std::atomic<juce::int64> acceptedFrames { 0 };

    juce::String recordingFile;
    juce::String recordingsFolder;
    mutable juce::SpinLock folderLock;

    // Held from the take's start to its end. The sync thread syncs it while
    // it runs, and so is stopped before the lock goes.
    TakeLock takeLock;
    std::unique_ptr<DiskSync> diskSync;
    juce::TimeSliceThread syncThread { "Take Sync Thread" };
    TakeRecovery recovery;

    JUCE_DECLARE_NON_COPYABLE (Recorder)
};
