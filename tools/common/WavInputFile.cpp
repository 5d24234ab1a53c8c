#include "WavInputFile.h"

#include "ToolError.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>

namespace
{
constexpr int tagPcm = 1;
constexpr int tagFloat = 3;
constexpr int tagExtensible = 0xFFFE;

// The standard part of a "fmt " chunk, and the extensible one up to the
// first two bytes of its sub-format GUID (the plain format tag it stands for).
constexpr juce::uint32 plainFormatBytes = 16;
constexpr juce::uint32 extensibleFormatBytes = 40;
constexpr int subFormatOffset = 24;

using dsp::WavChunks;
} // namespace

WavInputFile::WavInputFile (const juce::File& inputFile)
    : file (inputFile)
{
    if (! file.exists())
        throw ToolError (ToolError::Kind::io, "input file not found: " + file.getFullPathName());
    // A pipe or a device cannot be read as a WAV file (whose chunks are
    // looked up by position), and a pipe without a writer would block.
    std::error_code error;
    if (! std::filesystem::is_regular_file (std::filesystem::path (file.getFullPathName().toStdString()), error))
        refuse ("it is not a regular file (a folder, a pipe or a device)");

    source = std::make_unique<WavChunks::FileSource> (file.getFullPathName().toStdString());
    if (! source->isOpen())
        throw ToolError (ToolError::Kind::io, "cannot open input file: " + file.getFullPathName());

    scanChunks();
    checkFormat();

    lengthInFrames = dataBytesPresent / blockAlign;
    declaredFrames = dataBytesDeclared / blockAlign;
    if (lengthInFrames == 0)
        refuse ("it holds no audio frames");

    readPosition = dataStart;
}

void WavInputFile::refuse (const juce::String& reason) const
{
    throw ToolError (ToolError::Kind::io, "not a readable WAV file: " + file.getFullPathName() + ": " + reason);
}

void WavInputFile::scanChunks()
{
    WavChunks chunks (*source);
    if (! chunks.isWave())
        refuse ("it does not start with a RIFF/WAVE header");

    // The RIFF size is not relied on: the chunks are read up to the end of
    // the file (or of the data chunk, when that runs to the end).
    while (const auto chunk = chunks.next())
    {
        if (chunk->is ("fmt "))
        {
            if (hasFormat)
                refuse ("it has two fmt chunks");
            if (chunk->runsPastTheEnd())
                refuse ("its fmt chunk declares " + juce::String (chunk->declaredBytes) + " bytes, more than the file holds");
            readFormatChunk (chunks, *chunk);
        }
        else if (chunk->is ("data") && ! hasData)
        {
            hasData = true;
            dataStart = static_cast<juce::int64> (chunk->bodyPosition());
            dataBytesDeclared = static_cast<juce::int64> (std::min<std::uint64_t> (chunk->declaredBytes, std::numeric_limits<juce::int64>::max()));
            dataBytesPresent = static_cast<juce::int64> (chunk->presentBytes);
        }

        if (hasFormat && hasData)
            break;
    }

    if (! hasFormat)
        refuse ("it has no fmt chunk, so its format is unknown");
    if (! hasData)
        refuse ("it has no data chunk (no audio)");
}

void WavInputFile::readFormatChunk (WavChunks& chunks, const WavChunks::Chunk& chunk)
{
    const auto size = static_cast<juce::uint32> (chunk.declaredBytes);
    if (size < plainFormatBytes)
        refuse ("its fmt chunk has " + juce::String (size) + " bytes, fewer than the 16 a format needs");

    unsigned char bytes[extensibleFormatBytes] {};
    const auto length = static_cast<size_t> (std::min (size, extensibleFormatBytes));
    if (chunks.read (chunk, 0, bytes, length) != length)
        refuse ("read error");

    formatChunkSize = static_cast<int> (size);
    formatTag = WavChunks::littleEndian16 (bytes);
    channels = WavChunks::littleEndian16 (bytes + 2);
    sampleRate = static_cast<double> (WavChunks::littleEndian32 (bytes + 4));
    blockAlign = WavChunks::littleEndian16 (bytes + 12);
    bitsPerSample = WavChunks::littleEndian16 (bytes + 14);
    if (formatTag == tagExtensible && size >= extensibleFormatBytes)
        subFormat = WavChunks::littleEndian16 (bytes + subFormatOffset);
    hasFormat = true;
}

void WavInputFile::checkFormat()
{
    const auto effectiveTag = formatTag == tagExtensible ? subFormat : formatTag;
    if (formatTag == tagExtensible && formatChunkSize < static_cast<int> (extensibleFormatBytes))
        refuse ("its extensible fmt chunk is too short to name its encoding");
    if (effectiveTag != tagPcm && effectiveTag != tagFloat)
        refuse ("its encoding (format " + juce::String (effectiveTag) + ") is not PCM or float");

    encoding = effectiveTag == tagPcm ? Encoding::pcm : Encoding::ieeeFloat;
    const auto depthIsRead = encoding == Encoding::pcm
                                 ? (bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32)
                                 : (bitsPerSample == 32 || bitsPerSample == 64);
    if (! depthIsRead)
        refuse (juce::String (bitsPerSample) + "-bit " + (encoding == Encoding::pcm ? "PCM" : "float")
                + " is not supported; it reads 8, 16, 24 or 32-bit PCM and 32 or 64-bit float");

    if (channels == 0)
        refuse ("it declares no channels");
    if (channels > mostChannels)
        refuse ("it has " + juce::String (channels) + " channels; tambrel-render reads files of at most "
                + juce::String (mostChannels));
    if (blockAlign != channels * bitsPerSample / 8)
        refuse ("its header is inconsistent: frames of " + juce::String (blockAlign) + " bytes for "
                + juce::String (channels) + " channel(s) of " + juce::String (bitsPerSample) + " bits");

    if (sampleRate < lowestSampleRate || sampleRate > highestSampleRate)
        refuse ("its sample rate of " + juce::String (static_cast<juce::int64> (sampleRate)) + " Hz is outside "
                + juce::String (lowestSampleRate) + " to " + juce::String (highestSampleRate) + " Hz");
}

float WavInputFile::decode (const unsigned char* sample) const noexcept
{
    if (encoding == Encoding::ieeeFloat)
    {
        if (bitsPerSample == 64)
        {
            double value = 0.0;
            std::memcpy (&value, sample, sizeof value); // little-endian, as the hosts this runs on
            return static_cast<float> (value);
        }
        float value = 0.0f;
        std::memcpy (&value, sample, sizeof value);
        return value;
    }

    switch (bitsPerSample)
    {
        case 8: return static_cast<float> (static_cast<int> (sample[0]) - 128) / 128.0f; // 8-bit WAV is unsigned
        case 16: return static_cast<float> (static_cast<juce::int16> (WavChunks::littleEndian16 (sample))) / 32768.0f;
        case 24:
        {
            auto value = static_cast<juce::int32> (sample[0] | (sample[1] << 8) | (sample[2] << 16));
            if ((sample[2] & 0x80) != 0)
                value -= 1 << 24;
            return static_cast<float> (value) / 8388608.0f;
        }
        default: return static_cast<float> (static_cast<double> (static_cast<juce::int32> (WavChunks::littleEndian32 (sample))) / 2147483648.0);
    }
}

void WavInputFile::readNext (juce::AudioBuffer<float>& destination, int numFrames)
{
    const auto numBytes = static_cast<size_t> (numFrames) * static_cast<size_t> (blockAlign);
    if (frameBytes.size() < numBytes)
        frameBytes.resize (numBytes);

    if (source->readAt (static_cast<std::uint64_t> (readPosition), frameBytes.data(), numBytes) != numBytes)
        throw ToolError (ToolError::Kind::io, "read error in " + file.getFullPathName());
    readPosition += static_cast<juce::int64> (numBytes);

    const auto bytesPerSample = bitsPerSample / 8;
    for (int channel = 0; channel < channels; ++channel)
    {
        auto* samples = destination.getWritePointer (channel);
        const auto* bytes = frameBytes.data() + channel * bytesPerSample;
        for (int i = 0; i < numFrames; ++i, bytes += blockAlign)
            samples[i] = decode (bytes);
    }
}
