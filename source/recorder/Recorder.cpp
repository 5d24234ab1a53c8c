#include "recorder/Recorder.h"
#include "io/DescriptorStream.h"
#include "io/FreeFileName.h"
#include "io/WavLengthRepair.h"
#include "io/WavWriter.h"

#include <thread>

namespace
{
// What the take's stream gathers before it writes: of the frames written,
// at most this much is lost to a crash.
constexpr size_t streamBufferBytes = 32768;
} // namespace

// The take's WAV writer as the framework's threaded writer drives it, on the
// writer thread. It calls itself floating point, so that the threaded writer
// hands over its float blocks as they are (cast to int pointers, as the
// framework does for every floating-point writer); the WAV writer makes
// them 24-bit. The threaded writer's flushes update the header.
class Recorder::TakeWriter final : public juce::AudioFormatWriter
{
public:
    TakeWriter (std::unique_ptr<juce::OutputStream> stream, const WavWriter::Format& format)
        : juce::AudioFormatWriter (nullptr, "WAV file", format.sampleRate, static_cast<unsigned int> (format.numChannels),
                                   static_cast<unsigned int> (format.bitsPerSample)),
          wav (std::move (stream), format, WavWriter::Layout::growable)
    {
        usesFloatingPointData = true;
    }

    bool write (const int** samples, int numSamples) override
    {
        return wav.write (reinterpret_cast<const float* const*> (samples), numSamples);
    }

    bool flush() override { return wav.updateHeader(); }

private:
    WavWriter wav;
};

// Counts the frames the writer thread has written to the file.
class Recorder::WrittenFrameCounter : public juce::AudioFormatWriter::ThreadedWriter::IncomingDataReceiver
{
public:
    void reset (int, double, juce::int64) override {}

    void addBlock (juce::int64, const juce::AudioBuffer<float>&, int, int numSamples) override
    {
        written += numSamples;
    }

    std::atomic<juce::int64> written { 0 };
};

// Syncs the take being written to the disk, on a thread of its own: an
// fsync can wait for a busy disk far longer than the writer's buffer lasts.
class Recorder::DiskSync : public juce::TimeSliceClient
{
public:
    explicit DiskSync (const TakeLock& takeToSync) : take (takeToSync) {}

    int useTimeSlice() override
    {
        take.syncToDisk();
        return syncIntervalMs;
    }

private:
    const TakeLock& take;
};

Recorder::Recorder()
    : diskSync (std::make_unique<DiskSync> (takeLock))
{
}

Recorder::~Recorder()
{
    stopRecording();
}

juce::File Recorder::getRecordingsFolder() const
{
    juce::String chosen;
    {
        const juce::SpinLock::ScopedLockType lock (folderLock);
        chosen = recordingsFolder;
    }
    if (chosen.isNotEmpty() && juce::File::isAbsolutePath (chosen) && juce::File (chosen).exists())
        return juce::File (chosen);

    auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    if (! home.isDirectory())
        home = juce::File::getSpecialLocation (juce::File::tempDirectory);

    const auto folder = home.getChildFile ("Tambrel Recordings");
    folder.createDirectory();
    return folder;
}

void Recorder::setRecordingsFolder (const juce::File& folder)
{
    const juce::SpinLock::ScopedLockType lock (folderLock);
    recordingsFolder = folder.getFullPathName();
}

juce::String Recorder::getChosenFolder() const
{
    const juce::SpinLock::ScopedLockType lock (folderLock);
    return recordingsFolder;
}

juce::Result Recorder::checkFolder (const juce::File& folder)
{
    if (! folder.isDirectory())
        return juce::Result::fail (folder.getFullPathName() + " is not a folder");
    // Only a file really made there proves it: permissions, read-only mounts
    // and pseudo file systems all answer differently.
    const auto probe = folder.getNonexistentChildFile (".tambrel-write-check", ".tmp", false);
    juce::String reason;
    bool written = false, created = false;
    {
        juce::FileOutputStream stream (probe, 16);
        created = stream.openedOk();
        written = created && stream.write ("x", 1);
        stream.flush();
        written = written && stream.getStatus().wasOk();
        reason = stream.getStatus().getErrorMessage();
    }
    if (created)
        probe.deleteFile();
    if (! written)
        return juce::Result::fail ("Cannot write to " + folder.getFullPathName()
                                   + (reason.isNotEmpty() ? ": " + reason : juce::String()));
    return juce::Result::ok();
}

juce::File Recorder::getRecordingFile() const
{
    return recordingFile.isNotEmpty() ? juce::File (recordingFile) : juce::File();
}

void Recorder::recoverCutTakes()
{
    recovery.start (getRecordingsFolder());
}

juce::String Recorder::takeRecoveryReport()
{
    return recovery.takeReport();
}

// "recording_" + local date and time + ".wav"; a name already taken (two
// starts within a second) gets "_2", "_3", ... so no file is ever appended to.
juce::File Recorder::nextFreeFile() const
{
    const auto folder = getRecordingsFolder();
    const auto stem = "recording_" + juce::Time::getCurrentTime().formatted ("%Y%m%d_%H%M%S");

    return FreeFileName::firstIn (folder, stem, "_", ".wav");
}

juce::Result Recorder::startRecording (double sampleRate, int numChannels)
{
    if (recordState.load() != stopped)
        return juce::Result::ok();
    if (sampleRate <= 0.0 || numChannels <= 0)
        return juce::Result::fail ("No audio is running: choose an audio device first");

    const auto file = nextFreeFile();
    juce::String whyNot;
    const auto openFile = DescriptorStream::OpenFile::createNew (file, whyNot);
    if (openFile == nullptr)
        return juce::Result::fail ("Cannot write to " + file.getParentDirectory().getFullPathName() + ": " + whyNot);
    // Taken before the header is written, so that no take recovery touches
    // the take while it runs.
    auto lockedTake = TakeLock::acquire (file);

    const WavWriter::Format format { numChannels, sampleRate, bitsPerSample, WavWriter::Encoding::pcm };
    if (! WavWriter::canWrite (format))
    {
        file.deleteFile();
        return juce::Result::fail ("Cannot record " + juce::String (numChannels) + " channels at "
                                   + juce::String (sampleRate, 0) + " Hz as WAV");
    }
    auto writer = std::make_unique<TakeWriter> (std::make_unique<DescriptorStream> (openFile, streamBufferBytes), format);
    recordingFile = file.getFullPathName();
    writeFailure = openFile->failure;

    recordingThread.startThread();

    // Built outside the lock: the block callback only waits for the swap.
    auto counter = std::make_unique<WrittenFrameCounter>();
    auto threaded = std::make_unique<juce::AudioFormatWriter::ThreadedWriter> (writer.release(), recordingThread, bufferFrames);
    threaded->setDataReceiver (counter.get());
    // The take's writer rewrites the header's sizes at every flush.
    threaded->setFlushInterval (juce::jmax (1, juce::roundToInt (sampleRate * headerUpdateSeconds)));

    takeLock = std::move (lockedTake);
    syncThread.addTimeSliceClient (diskSync.get());
    syncThread.startThread();

    // Declared in this order so that a replaced writer is finished before
    // the counter it reports to goes.
    std::unique_ptr<WrittenFrameCounter> replacedCounter;
    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> replaced;
    {
        const juce::ScopedLock lock (writerLock);
        replaced = std::exchange (recordingWriter, std::move (threaded));
        replacedCounter = std::exchange (writtenFrames, std::move (counter));
        writerChannels = numChannels;
        acceptedFrames = 0;
        recordedSamples = 0.0;
        recordedSeconds = 0.0;
        recordState = recording;
    }
    return juce::Result::ok();
}

bool Recorder::hasWriteFailed() const
{
    return writeFailure != nullptr && writeFailure->happened();
}

juce::String Recorder::getWriteFailure() const
{
    return writeFailure != nullptr ? writeFailure->reason() : juce::String();
}

void Recorder::togglePause()
{
    const auto state = recordState.load();
    if (state == recording)
        recordState = paused;
    else if (state == paused)
        recordState = recording;
}

void Recorder::stopRecording()
{
    recordState = stopped;

    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> finished;
    {
        const juce::ScopedLock lock (writerLock);
        finished = std::move (recordingWriter);
    }
    // Writes what is still buffered, completes the header and closes the
    // file, here on the calling thread and outside the lock, so a block
    // waiting for the lock never waits for the disk.
    const auto completesATake = finished != nullptr;
    finished.reset();
    writtenFrames.reset();
    syncThread.removeTimeSliceClient (diskSync.get());

    // The header written at the end claims every frame handed to the
    // writer; after a failed write it is set to what the file really holds.
    // The take's writer keeps a RIFF header up to 4 GiB of data, though
    // the RIFF size passes 32 bits a little before; the repair makes such a
    // take RF64.
    const auto take = getRecordingFile();
    if (completesATake && (hasWriteFailed() || take.getSize() > WavLengthRepair::largestRiffFileBytes)
        && WavLengthRepair::repair (take) < 0 && ! WavLengthRepair::measure (take).has_value())
        take.deleteFile(); // not even the header reached the disk
    takeLock = {};

    recordingThread.stopThread (1000);
    syncThread.stopThread (1000);

    const juce::ScopedLock lock (writerLock);
    recordedSamples = 0.0;
    recordedSeconds = 0.0;
}

void Recorder::feed (const float* const* channels, int numChannels, int numSamples, double sampleRate) noexcept
{
    if (recordState.load() != recording)
        return;

    const juce::ScopedLock lock (writerLock);
    if (recordingWriter != nullptr && numChannels >= writerChannels
        && recordingWriter->write (channels, numSamples))
        acceptedFrames += numSamples;

    recordedSamples += numSamples;
    recordedSeconds = recordedSamples / sampleRate;
}

bool Recorder::waitForRoom (int numFrames, int timeoutMs)
{
    // The writer frees its buffer a little after it reports a block as
    // written, at most a quarter of the buffer at a time: that much is kept
    // in reserve.
    const auto usable = static_cast<juce::int64> (bufferFrames - 1 - bufferFrames / 4);
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (true)
    {
        {
            const juce::ScopedLock lock (writerLock);
            if (recordingWriter == nullptr || writtenFrames == nullptr)
                return true;
            if (acceptedFrames.load() - writtenFrames->written.load() + numFrames <= usable)
                return true;
        }
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}
