#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// A buffered output stream into a file that is already open, by its
// descriptor. The file is reached only through the descriptor it was
// created with, never again by its name, so nobody can swap another file
// (or a link) in under the name while it is written. The stream does not
// close the file: its owner syncs and closes it once the stream has gone
// (a WAV writer deletes its stream when it completes the header).
//
// Every failed or short write is noticed. The first one is recorded with
// its cause ("No space left on device") where the owner reads it after the
// stream has gone, and from then on nothing more is written or sought.
class DescriptorStream final : public juce::OutputStream
{
public:
    // The open file the stream and its owner share.
    struct OpenFile
    {
        int descriptor = -1;
        juce::String failure; // the first failed write, seek or flush; empty while there is none

        OpenFile() = default;
        ~OpenFile();
        OpenFile (const OpenFile&) = delete;
        OpenFile& operator= (const OpenFile&) = delete;

        bool hasFailed() const noexcept { return failure.isNotEmpty(); }
        void recordFailure (int errorNumber);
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
