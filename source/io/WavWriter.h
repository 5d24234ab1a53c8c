#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// Writes a WAV file block by block into a stream: every WAV file Tambrel
// writes (recordings, renders, captured body images and recordings) is
// written here. The header goes first, with the sizes of what has been
// written so far; updateHeader brings them up to date while the file grows
// (a recording's writer thread does so four times a second) and finish
// completes them. One writer is used from one thread at a time.
class WavWriter
{
public:
    enum class Encoding { pcm, ieeeFloat };

    struct Format
    {
        int numChannels = 1;
        double sampleRate = 48000.0;
        int bitsPerSample = 32;
        Encoding encoding = Encoding::ieeeFloat;

        int bytesPerFrame() const noexcept { return numChannels * (bitsPerSample / 8); }
    };

    enum class Layout
    {
        // As the framework's WAV writer lays a file out, byte for byte: a
        // JUNK chunk holds room for the ds64 chunk of 64-bit sizes, which
        // takes its place once the data passes 4 GiB, so a recording grows
        // past that in place and its header is 104 bytes whatever happens.
        // Three to eight channels are named as the speakers of the
        // framework's standard layouts, in an extensible "fmt " chunk.
        growable,
        // "fmt ", "fact" (the number of frames) and "data", nothing else:
        // as the design scripts write a body image. Up to 4 GiB.
        compact
    };

    // PCM of 16, 24 or 32 bits or float of 32 bits, at least one channel, a
    // frame of at most 65535 bytes, and a rate of 1 Hz or more whose bytes
    // per second fit the header.
    static bool canWrite (const Format& format) noexcept;

    // Writes the header at the stream's position, and owns the stream from
    // then on. The format must be one canWrite accepts.
    WavWriter (std::unique_ptr<juce::OutputStream> stream, const Format& format, Layout layout);
    ~WavWriter(); // finishes the file

    WavWriter (const WavWriter&) = delete;
    WavWriter& operator= (const WavWriter&) = delete;

    // Appends frames from one array per channel (any arrays past
    // numChannels are left out). Samples become PCM as the framework's
    // writer makes them: clipped to full scale, then rounded to the nearest
    // step; floats are written as they are. False once a write has failed:
    // the header then claims only the frames written before it, and nothing
    // more is written. Allocates nothing.
    bool write (const float* const* channels, int numFrames);

    // Rewrites the header's sizes for the frames written so far and goes
    // back to the end, so that a file cut off now is a valid WAV file of
    // them. False when the stream cannot seek back.
    bool updateHeader();

    // Completes the header and deletes the stream (which closes a file);
    // nothing more is written then. Finishing twice does nothing more.
    void finish();

    juce::int64 getFramesWritten() const noexcept { return framesWritten; }

private:
    struct HeaderBytes;

    juce::uint64 dataBytes() const noexcept;
    void writeHeader();
    HeaderBytes growableHeader() const;
    HeaderBytes compactHeader() const;
    void encode (const float* const* channels, int firstFrame, int numFrames);

    std::unique_ptr<juce::OutputStream> stream;
    const Format format;
    const Layout layout;
    juce::int64 headerPosition = 0;
    juce::int64 framesWritten = 0;
    bool writeFailed = false;
    std::vector<char> encoded; // one chunk of frames in the file's encoding
};
