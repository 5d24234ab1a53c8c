/*
 * Reads PCM and float WAV files as blocks of float samples. The constructor does all the checking:
 * it walks the chunks to find the format and the first data chunk, validates the format, works out
 * the length in frames and leaves the stream at the first sample. After that readNext reads on
 * from wherever the stream stands, so calls deliver consecutive blocks and nothing else may move
 * the stream between them. The fields filled in from the header, above all blockAlign,
 * bitsPerSample and encoding, steer the decoding. Every failure is thrown as an io RenderError.
 */
#include "WavInputFile.h"

#include "RenderOptions.h"

#include <cstring>
#include <filesystem>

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

juce::uint16 littleEndian16 (const unsigned char* bytes)
{
    return static_cast<juce::uint16> (bytes[0] | (bytes[1] << 8));
}

// Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more shifted by
// 24 would not fit a signed int. The bytes 44 AC 00 00 give 0x0000AC44, which is 44100.
juce::uint32 littleEndian32 (const unsigned char* bytes)
{
    return static_cast<juce::uint32> (bytes[0]) | (static_cast<juce::uint32> (bytes[1]) << 8)
           | (static_cast<juce::uint32> (bytes[2]) << 16) | (static_cast<juce::uint32> (bytes[3]) << 24);
}

// Printable ASCII including the space, which identifiers such as "fmt " use as padding.
bool isIdentifierCharacter (unsigned char c)
{
    return c >= 0x20 && c < 0x7F;
}
} // namespace

WavInputFile::WavInputFile (const juce::File& inputFile)
    : file (inputFile)
{
    if (! file.existsAsFile())
        throw RenderError (RenderError::Kind::io, "input file not found: " + file.getFullPathName());
    // A pipe or a device cannot be read as a WAV file (whose chunks are
    // looked up by position), and a pipe without a writer would block.
    if (! std::filesystem::is_regular_file (std::filesystem::path (file.getFullPathName().toStdString())))
        refuse ("it is not a regular file");

    stream = std::make_unique<juce::FileInputStream> (file);
    if (stream->failedToOpen())
        throw RenderError (RenderError::Kind::io, "cannot open input file: " + file.getFullPathName());
    fileSize = stream->getTotalLength();

    scanChunks();
    checkFormat();

    // Whole frames only: 1003 bytes with a blockAlign of 4 give 250 frames, and the 3 left over
    // are not read. checkFormat must have run before this, as it is what rules out a blockAlign of
    // zero.
    lengthInFrames = dataBytesPresent / blockAlign;
    declaredFrames = dataBytesDeclared / blockAlign;
    if (lengthInFrames == 0)
        refuse ("it holds no audio frames");

    // The chunk scan has left the stream somewhere in the headers; readNext does no seeking of its
    // own.
    stream->setPosition (dataStart);
}

void WavInputFile::refuse (const juce::String& reason) const
{
    throw RenderError (RenderError::Kind::io, "not a readable WAV file: " + file.getFullPathName() + ": " + reason);
}

juce::uint32 WavInputFile::read32 (juce::int64 position)
{
    unsigned char bytes[4] {};
    stream->setPosition (position);
    if (stream->read (bytes, 4) != 4)
        refuse ("read error");
    return littleEndian32 (bytes);
}

// A probe, so a position too near the end or a failed read answers false instead of refusing the
// file. The 8 bytes asked for are a complete chunk header, identifier and size.
bool WavInputFile::isChunkIdentifierAt (juce::int64 position)
{
    unsigned char id[4] {};
    if (position + 8 > fileSize || ! stream->setPosition (position) || stream->read (id, 4) != 4)
        return false;
    return isIdentifierCharacter (id[0]) && isIdentifierCharacter (id[1]) && isIdentifierCharacter (id[2])
           && isIdentifierCharacter (id[3]);
}

// A chunk of odd size is followed by a pad byte; some writers leave it out,
// so where the padded position holds no chunk but the unpadded one does,
// the unpadded one is taken.
juce::int64 WavInputFile::nextChunkStart (juce::int64 bodyStart, juce::uint32 size)
{
    const auto end = bodyStart + static_cast<juce::int64> (size);
    if ((size & 1u) == 0)
        return end;
    // With a body at 44 and an odd size of 5, the body ends at 49: the chunk is sought at 50
    // first, then at 49. If both or neither look like an identifier, the padded position 50 is
    // used.
    if (! isChunkIdentifierAt (end + 1) && isChunkIdentifierAt (end))
        return end;
    return end + 1;
}

void WavInputFile::scanChunks()
{
    unsigned char header[12] {};
    if (fileSize < 12 || stream->read (header, 12) != 12 || std::memcmp (header, "RIFF", 4) != 0
        || std::memcmp (header + 8, "WAVE", 4) != 0)
        refuse ("it does not start with a RIFF/WAVE header");

    // The RIFF size is not relied on: the chunks are read up to the end of
    // the file (or of the data chunk, when that runs to the end).
    for (juce::int64 position = 12; position + 8 <= fileSize;)
    {
        char id[4] {};
        stream->setPosition (position);
        if (stream->read (id, 4) != 4)
            refuse ("read error");
        const auto size = read32 (position + 4);
        const auto bodyStart = position + 8;
        // Not negative, since the loop condition guarantees that the 8 header bytes lie inside the
        // file.
        const auto bytesLeft = fileSize - bodyStart;

        if (std::memcmp (id, "fmt ", 4) == 0)
        {
            if (hasFormat)
                refuse ("it has two fmt chunks");
            // Unlike the data chunk, which may be cut short, the format has to be there in full.
            if (size > bytesLeft)
                refuse ("its fmt chunk declares " + juce::String (size) + " bytes, more than the file holds");
            readFormatChunk (bodyStart, size);
        }
        else if (std::memcmp (id, "data", 4) == 0 && ! hasData)
        {
            // Later data chunks are skipped, as the condition above asks for hasData to be unset.
            hasData = true;
            dataStart = bodyStart;
            dataBytesDeclared = size;
            // Both sizes are kept so that a cut file can be reported: a chunk declaring 1000 bytes
            // with 600 left in the file is read as 600.
            dataBytesPresent = std::min<juce::int64> (size, bytesLeft);
            if (size >= bytesLeft && hasFormat)
                break; // the data runs to the end of the file
        }

        // The data chunk may come before the fmt chunk, so the walk goes on until both are known.
        // Chunks after that point are not looked at.
        if (hasFormat && hasData)
            break;
        if (size > bytesLeft)
            break; // a chunk that runs past the end: nothing follows it
        position = nextChunkStart (bodyStart, size);
    }

    if (! hasFormat)
        refuse ("it has no fmt chunk, so its format is unknown");
    if (! hasData)
        refuse ("it has no data chunk (no audio)");
}

void WavInputFile::readFormatChunk (juce::int64 bodyStart, juce::uint32 size)
{
    if (size < plainFormatBytes)
        refuse ("its fmt chunk has " + juce::String (size) + " bytes, fewer than the 16 a format needs");

    unsigned char bytes[extensibleFormatBytes] {};
    // At most 40 bytes are read however long the chunk is. A shorter one, of 16 or 18 bytes say,
    // leaves the rest of the array zero.
    const auto length = static_cast<int> (std::min (size, extensibleFormatBytes));
    stream->setPosition (bodyStart);
    if (stream->read (bytes, length) != length)
        refuse ("read error");

    formatChunkSize = static_cast<int> (size);
    formatTag = littleEndian16 (bytes);
    channels = littleEndian16 (bytes + 2);
    sampleRate = static_cast<double> (littleEndian32 (bytes + 4));
    blockAlign = littleEndian16 (bytes + 12);
    bitsPerSample = littleEndian16 (bytes + 14);
    if (formatTag == tagExtensible && size >= extensibleFormatBytes)
        subFormat = littleEndian16 (bytes + subFormatOffset);
    hasFormat = true;
}

// The order matters: the extensible chunk's length is tested before its sub-format is judged, and
// depth and channel count before blockAlign is compared with them. The decoding relies on each of
// these having passed.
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
    // Stereo at 24 bits must have frames of 2 * 24 / 8 = 6 bytes. readNext steps through its
    // buffer by blockAlign, so a smaller value in the header would let decode read past the last
    // frame.
    if (blockAlign != channels * bitsPerSample / 8)
        refuse ("its header is inconsistent: frames of " + juce::String (blockAlign) + " bytes for "
                + juce::String (channels) + " channel(s) of " + juce::String (bitsPerSample) + " bits");

    if (sampleRate < lowestSampleRate || sampleRate > highestSampleRate)
        refuse ("its sample rate of " + juce::String (static_cast<juce::int64> (sampleRate)) + " Hz is outside "
                + juce::String (lowestSampleRate) + " to " + juce::String (highestSampleRate) + " Hz");
}

// Expects bitsPerSample / 8 readable bytes at sample. Integer samples are divided by half their
// range, so the lowest code becomes -1.0 and the highest stays just under 1.0 before any rounding
// to float. Float samples are neither scaled nor clipped.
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
        // 128 is silence: 0 gives -1.0 and 255 gives 127 / 128, about 0.992.
        case 8: return static_cast<float> (static_cast<int> (sample[0]) - 128) / 128.0f; // 8-bit WAV is unsigned
        case 16: return static_cast<float> (static_cast<juce::int16> (littleEndian16 (sample))) / 32768.0f;
        case 24:
        {
            auto value = static_cast<juce::int32> (sample[0] | (sample[1] << 8) | (sample[2] << 16));
            // Extends the sign of a 24-bit value: FF FF FF reads as 16777215, and taking off
            // 16777216 leaves -1.
            if ((sample[2] & 0x80) != 0)
                value -= 1 << 24;
            return static_cast<float> (value) / 8388608.0f;
        }
        // Covers 32-bit PCM, the one depth checkFormat lets through that has no case here. A
        // double holds each 32-bit integer exactly, so rounding happens just once, in the cast to
        // float.
        default: return static_cast<float> (static_cast<double> (static_cast<juce::int32> (littleEndian32 (sample))) / 2147483648.0);
    }
}

// The caller must not ask for more frames than remain, because a short read throws and is not
// filled up with silence. The destination needs at least as many channels as the file and room for
// numFrames samples in each; further channels are left untouched.
void WavInputFile::readNext (juce::AudioBuffer<float>& destination, int numFrames)
{
    const auto numBytes = static_cast<size_t> (numFrames) * static_cast<size_t> (blockAlign);
    // The buffer grows but does not shrink, so blocks of the same or a smaller size reuse it.
    if (frameBytes.size() < numBytes)
        frameBytes.resize (numBytes);

    if (stream->read (frameBytes.data(), numBytes) != static_cast<int> (numBytes))
        throw RenderError (RenderError::Kind::io, "read error in " + file.getFullPathName());

    const auto bytesPerSample = bitsPerSample / 8;
    for (int channel = 0; channel < channels; ++channel)
    {
        auto* samples = destination.getWritePointer (channel);
        // Samples are interleaved: in 16-bit stereo, channel 1 starts at byte 2 and moves on 4
        // bytes, one blockAlign, per frame.
        const auto* bytes = frameBytes.data() + channel * bytesPerSample;
        for (int i = 0; i < numFrames; ++i, bytes += blockAlign)
            samples[i] = decode (bytes);
    }
}
