#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>

// A buffered file output stream that notices every failed or short write.
// The framework's file stream drops a buffer it could not flush and says so
// nowhere when that happens during a seek, a flush or its destruction; the
// WAV writer then completes a header that claims data the file never got.
// Here the first failure is recorded, and from then on nothing more is
// written or sought, so the file holds exactly what reached the disk
// before it (whole writes and perhaps part of the failed one).
class CheckedFileStream : public juce::OutputStream
{
public:
    // The first failure of a stream and its cause ("No space left on
    // device"), readable from any thread while the stream writes and after
    // it is gone.
    class Failure
    {
    public:
        void record (const juce::String& reason);
        bool happened() const;
        juce::String reason() const;

    private:
        mutable std::mutex lock;
        bool failed = false;
        juce::String text;
    };

    CheckedFileStream (const juce::File& file, size_t bufferBytes, std::shared_ptr<Failure> failureRecord);
    ~CheckedFileStream() override;

    bool failedToOpen() const { return file.failedToOpen(); }
    // Why the file could not be opened ("Permission denied").
    juce::String openFailure() const { return file.getStatus().getErrorMessage(); }
    bool hasFailed() const { return failure->happened(); }

    bool write (const void* data, size_t numBytes) override;
    bool setPosition (juce::int64 newPosition) override;
    juce::int64 getPosition() override;
    void flush() override;

private:
    bool writeBuffered();
    bool fail();

    juce::FileOutputStream file; // unbuffered: every write below reaches it whole or fails
    juce::HeapBlock<char> buffer;
    size_t bufferSize = 0, bytesInBuffer = 0;
    std::shared_ptr<Failure> failure;
};
