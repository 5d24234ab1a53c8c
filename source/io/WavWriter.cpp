#include "io/WavWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

namespace
{
// As many frames as a recording's writer thread hands over at a time, so
// that each reaches the stream in one write.
constexpr int framesPerChunk = 8192;

constexpr std::uint16_t tagPcm = 1;
constexpr std::uint16_t tagFloat = 3;
constexpr std::uint16_t tagExtensible = 0xFFFE;

constexpr std::uint32_t plainFormatBytes = 16;
constexpr std::uint32_t extensibleFormatBytes = 40;
constexpr std::uint32_t ds64Bytes = 28;   // the RIFF and data sizes, no frame count, no table
constexpr std::uint32_t sizeInDs64 = 0xFFFFFFFFu;
// Data from this size on needs the 64-bit sizes of RF64.
constexpr std::uint64_t firstDataBytesOf64Bit = 0x100000000ull;

// WAVEFORMATEXTENSIBLE's speaker bits for the framework's standard layouts
// of three to eight channels (LCR, quadraphonic, 5.0, 5.1, 7.0 SDDS, 7.1
// SDDS). Mono, stereo and more than eight channels name no speakers.
constexpr std::uint32_t speakerMasks[] = { 0, 0, 0, 0x7, 0x33, 0x37, 0x3F, 0xF7, 0xFF };

std::uint32_t speakerMaskFor (int numChannels)
{
    return numChannels < static_cast<int> (std::size (speakerMasks)) ? speakerMasks[numChannels] : 0;
}

// What the sub-format GUIDs of PCM and float share after their first four
// bytes, which hold the plain format tag.
constexpr unsigned char subFormatTail[] = { 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };

// A sample as a full-scale 32-bit integer, as the framework's writer makes
// it before it drops the low bytes a narrower depth has no room for.
std::int32_t fullScaleInteger (float sample) noexcept
{
    const double value = sample;
    if (value <= -1.0)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= 1.0)
        return std::numeric_limits<std::int32_t>::max();
    return juce::roundToInt (std::numeric_limits<std::int32_t>::max() * value);
}
} // namespace

// A header, little-endian, in a fixed room of the largest header's size.
struct WavWriter::HeaderBytes
{
    std::array<unsigned char, 104> bytes {};
    size_t size = 0;

    void appendId (const char* id)
    {
        std::memcpy (bytes.data() + size, id, 4);
        size += 4;
    }

    void appendLittleEndian (std::uint64_t value, int numBytes)
    {
        for (int i = 0; i < numBytes; ++i)
            bytes[size++] = static_cast<unsigned char> (value >> (8 * i));
    }

    void append16 (std::uint32_t value) { appendLittleEndian (value, 2); }
    void append32 (std::uint32_t value) { appendLittleEndian (value, 4); }
    void append64 (std::uint64_t value) { appendLittleEndian (value, 8); }
    void appendZeros (size_t count) { size += count; }

    void appendBytes (const unsigned char* data, size_t count)
    {
        std::memcpy (bytes.data() + size, data, count);
        size += count;
    }
};

bool WavWriter::canWrite (const Format& format) noexcept
{
    const auto bits = format.bitsPerSample;
    const auto depthIsWritten = format.encoding == Encoding::pcm ? (bits == 16 || bits == 24 || bits == 32) : bits == 32;
    return depthIsWritten && format.numChannels >= 1 && format.numChannels <= 0xFFFF && format.bytesPerFrame() <= 0xFFFF
           && format.sampleRate >= 1.0 && format.bytesPerFrame() * format.sampleRate < 2147483648.0;
}

WavWriter::WavWriter (std::unique_ptr<juce::OutputStream> output, const Format& fileFormat, Layout fileLayout)
    : stream (std::move (output)), format (fileFormat), layout (fileLayout),
      encoded (static_cast<size_t> (framesPerChunk) * static_cast<size_t> (fileFormat.bytesPerFrame()))
{
    jassert (canWrite (format));
    if (stream == nullptr)
        return;
    headerPosition = stream->getPosition();
    writeHeader();
}

WavWriter::~WavWriter()
{
    finish();
}

juce::uint64 WavWriter::dataBytes() const noexcept
{
    return static_cast<juce::uint64> (framesWritten) * static_cast<juce::uint64> (format.bytesPerFrame());
}

bool WavWriter::write (const float* const* channels, int numFrames)
{
    if (writeFailed || stream == nullptr)
        return false;

    for (int done = 0; done < numFrames; done += framesPerChunk)
    {
        const auto now = std::min (framesPerChunk, numFrames - done);
        encode (channels, done, now);
        if (! stream->write (encoded.data(), static_cast<size_t> (now) * static_cast<size_t> (format.bytesPerFrame())))
        {
            // A stream that still takes a header (one that ran out of room
            // for data) keeps a valid file of what was written before.
            writeHeader();
            writeFailed = true;
            return false;
        }
        framesWritten += now;
    }
    return true;
}

void WavWriter::encode (const float* const* channels, int firstFrame, int numFrames)
{
    const auto bytesPerFrame = static_cast<size_t> (format.bytesPerFrame());
    const auto bytesPerSample = static_cast<size_t> (format.bitsPerSample / 8);
    const auto droppedBits = 32 - format.bitsPerSample;

    for (int channel = 0; channel < format.numChannels; ++channel)
    {
        const auto* samples = channels[channel] + firstFrame;
        auto* destination = encoded.data() + static_cast<size_t> (channel) * bytesPerSample;
        for (int i = 0; i < numFrames; ++i, destination += bytesPerFrame)
        {
            std::uint32_t word = 0;
            if (format.encoding == Encoding::ieeeFloat)
                std::memcpy (&word, samples + i, sizeof word);
            else
                word = static_cast<std::uint32_t> (fullScaleInteger (samples[i]) >> droppedBits);
            for (size_t byte = 0; byte < bytesPerSample; ++byte)
                destination[byte] = static_cast<char> (word >> (8 * byte));
        }
    }
}

bool WavWriter::updateHeader()
{
    if (stream == nullptr)
        return false;
    const auto end = stream->getPosition();
    writeHeader();
    return stream->setPosition (end);
}

void WavWriter::finish()
{
    if (stream == nullptr)
        return;
    writeHeader();
    stream.reset();
}

void WavWriter::writeHeader()
{
    // Data of odd size is followed by a pad byte; more data overwrites it.
    if ((dataBytes() & 1) != 0)
        stream->writeByte (0);
    if (stream->getPosition() != headerPosition && ! stream->setPosition (headerPosition))
        return;
    const auto header = layout == Layout::growable ? growableHeader() : compactHeader();
    stream->write (header.bytes.data(), header.size);
}

WavWriter::HeaderBytes WavWriter::growableHeader() const
{
    const auto data = dataBytes();
    const auto is64Bit = data >= firstDataBytesOf64Bit;
    const auto speakers = speakerMaskFor (format.numChannels);
    const auto isExtensible = is64Bit || speakers != 0;
    const auto plainTag = format.encoding == Encoding::pcm ? tagPcm : tagFloat;
    // Counted with the extensible "fmt " chunk whatever is written: the JUNK
    // chunk before a plain one is larger by as much.
    const auto riffBytes = 4 + (8 + extensibleFormatBytes) + (8 + ds64Bytes) + 8 + data + (data & 1);

    HeaderBytes header;
    header.appendId (is64Bit ? "RF64" : "RIFF");
    header.append32 (is64Bit ? sizeInDs64 : static_cast<std::uint32_t> (riffBytes));
    header.appendId ("WAVE");
    if (is64Bit)
    {
        header.appendId ("ds64");
        header.append32 (ds64Bytes);
        header.append64 (riffBytes);
        header.append64 (data);
        header.appendZeros (12);
    }
    else
    {
        const auto junkBytes = ds64Bytes + (isExtensible ? 0 : extensibleFormatBytes - plainFormatBytes);
        header.appendId ("JUNK");
        header.append32 (junkBytes);
        header.appendZeros (junkBytes);
    }

    header.appendId ("fmt ");
    header.append32 (isExtensible ? extensibleFormatBytes : plainFormatBytes);
    header.append16 (isExtensible ? tagExtensible : plainTag);
    header.append16 (static_cast<std::uint32_t> (format.numChannels));
    header.append32 (static_cast<std::uint32_t> (format.sampleRate));
    header.append32 (static_cast<std::uint32_t> (format.bytesPerFrame() * format.sampleRate));
    header.append16 (static_cast<std::uint32_t> (format.bytesPerFrame()));
    header.append16 (static_cast<std::uint32_t> (format.bitsPerSample));
    if (isExtensible)
    {
        header.append16 (extensibleFormatBytes - plainFormatBytes - 2);   // the extension's size
        header.append16 (static_cast<std::uint32_t> (format.bitsPerSample));   // every bit is valid
        header.append32 (speakers);
        header.append32 (plainTag);
        header.appendBytes (subFormatTail, sizeof subFormatTail);
    }

    header.appendId ("data");
    header.append32 (is64Bit ? sizeInDs64 : static_cast<std::uint32_t> (data));
    return header;
}

WavWriter::HeaderBytes WavWriter::compactHeader() const
{
    constexpr std::uint32_t factBytes = 4;
    const auto data = dataBytes();
    const auto riffBytes = 4 + (8 + plainFormatBytes) + (8 + factBytes) + 8 + data + (data & 1);

    HeaderBytes header;
    header.appendId ("RIFF");
    header.append32 (static_cast<std::uint32_t> (riffBytes));
    header.appendId ("WAVE");
    header.appendId ("fmt ");
    header.append32 (plainFormatBytes);
    header.append16 (format.encoding == Encoding::pcm ? tagPcm : tagFloat);
    header.append16 (static_cast<std::uint32_t> (format.numChannels));
    header.append32 (static_cast<std::uint32_t> (format.sampleRate));
    header.append32 (static_cast<std::uint32_t> (format.bytesPerFrame() * format.sampleRate));
    header.append16 (static_cast<std::uint32_t> (format.bytesPerFrame()));
    header.append16 (static_cast<std::uint32_t> (format.bitsPerSample));
    header.appendId ("fact");
    header.append32 (factBytes);
    header.append32 (static_cast<std::uint32_t> (framesWritten));
    header.appendId ("data");
    header.append32 (static_cast<std::uint32_t> (data));
    return header;
}
