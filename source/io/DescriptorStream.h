#pragma once

#include "io/WriteFailure.h"

#include <juce_core/juce_core.h>

#include <memory>

// The buffered output stream every file Tambrel writes goes through: into a
// file that is already open, by its descriptor. The file is reached only
// through the descriptor it was created with, never again by its name, so
// nobody can swap another file (or a link) in under the name while it is
// written. The stream does not close the file: its owner syncs and closes
// it once the stream has gone (a WAV writer deletes its stream when it
// completes the header), or the last stream to go closes it.
//
// Every failed or short write is noticed, which the framework's file stream
// does not do for a buffer it flushes during a seek or its destruction (a
// WAV writer would then complete a header that claims data the file never
// got). The first failure is recorded with its cause, where the owner reads
// it while the file is written and after it has gone, and from then on
// nothing more is written or sought, so the file holds exactly what reached
// the disk before it (whole writes and perhaps part of the failed one).
class DescriptorStream final : public juce::OutputStream
{
public:
    // The open file the streams and their owner share; closed when the last
    // of them lets it go.
    struct OpenFile
    {
        int descriptor = -1;
        // Shared, so that it can be read after the file is closed.
        std::shared_ptr<WriteFailure> failure = std::make_shared<WriteFailure>();

        OpenFile() = default;
        ~OpenFile();
        OpenFile (const OpenFile&) = delete;
        OpenFile& operator= (const OpenFile&) = delete;

        bool hasFailed() const { return failure->happened(); }

        // A new file by its name, for writing: never one that exists already
        // (so nothing is ever appended to), nor a link's target. Null when
        // it cannot be made, and whyNot says why ("Permission denied").
        static std::shared_ptr<OpenFile> createNew (const juce::File& file, juce::String& whyNot);
    };

    DescriptorStream (std::shared_ptr<OpenFile> file, size_t bufferBytes = 65536);
    ~DescriptorStream() override; // writes out what is buffered

    DescriptorStream (const DescriptorStream&) = delete;
    DescriptorStream& operator= (const DescriptorStream&) = delete;

    bool write (const void* data, size_t numBytes) override;
    bool setPosition (juce::int64 newPosition) override;
    juce::int64 getPosition() override;
    void flush() override;

private:
    bool writeBuffered();
    bool writeAll (const char* data, size_t numBytes);

    std::shared_ptr<OpenFile> file;
    juce::HeapBlock<char> buffer;
    size_t bufferSize = 0, bytesInBuffer = 0;
    juce::int64 filePosition = 0; // where the buffered bytes will land
};
