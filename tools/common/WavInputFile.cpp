/*
 * Opens a WAV file, validates its layout once, and then hands out its audio as float samples in
 * sequential blocks. The constructor does all the checking: it finds the fmt and data chunks,
 * tests the format, and works out the frame counts, throwing at the first problem. An object that
 * exists therefore has a supported format and at least one frame. Reading afterwards keeps a byte
 * position that starts at the data chunk and moves on with each block.
 */
#include "WavInputFile.h"

#include "ToolError.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace
{
using dsp::WavChunks;
using dsp::WavFormatChunk;
} // namespace

WavInputFile::WavInputFile (const juce::File& inputFile)
    : file (inputFile)
{
    if (! file.exists())
        throw ToolError (ToolError::Kind::io, "input file not found: " + file.getFullPathName());
    // A pipe or a device cannot be read as a WAV file (whose chunks are
    // looked up by position), and a pipe without a writer would block.
    std::error_code error;
    // With an error code passed in, this returns false instead of throwing when the path cannot be
    // examined, so that case is refused as well.
    if (! std::filesystem::is_regular_file (std::filesystem::path (file.getFullPathName().toStdString()), error))
        refuse ("it is not a regular file (a folder, a pipe or a device)");

    source = std::make_unique<WavChunks::FileSource> (file.getFullPathName().toStdString());
    if (! source->isOpen())
        throw ToolError (ToolError::Kind::io, "cannot open input file: " + file.getFullPathName());

    scanChunks();
    checkFormat();

    // Must follow checkFormat(), which rules out a blockAlign of zero. The division drops an
    // incomplete last frame: 1003 bytes of 16-bit stereo, at 4 bytes a frame, give 250 frames and
    // leave 3 bytes unread.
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

// Records where the audio lies and what the fmt chunk says, in whichever order the two come. It
// judges neither encoding nor rate; checkFormat() does that once both chunks are known.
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
            // A cut-off data chunk can still be played in part, but a cut-off format cannot be
            // relied on, so this one is refused.
            if (chunk->runsPastTheEnd())
                refuse ("its fmt chunk declares " + juce::String (chunk->declaredBytes) + " bytes, more than the file holds");
            readFormatChunk (chunks, *chunk);
        }
        else if (chunk->is ("data") && ! hasData)
        {
            // The first data chunk wins; a later one met before the fmt chunk is passed over.
            hasData = true;
            dataStart = static_cast<juce::int64> (chunk->bodyPosition());
            // The declared size is unsigned 64-bit; without the clamp a huge value would turn
            // negative in the cast and the file would not count as truncated.
            dataBytesDeclared = static_cast<juce::int64> (std::min<std::uint64_t> (chunk->declaredBytes, std::numeric_limits<juce::int64>::max()));
            dataBytesPresent = static_cast<juce::int64> (chunk->presentBytes);
        }

        // Nothing after the second of the two chunks matters, so the rest of the file is not
        // walked.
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
    if (size < WavFormatChunk::plainBytes)
        refuse ("its fmt chunk has " + juce::String (size) + " bytes, fewer than the 16 a format needs");

    const auto read = WavFormatChunk::read (chunks, chunk);
    if (! read.has_value())
        refuse ("read error");

    format = *read;
    channels = format.channels;
    sampleRate = static_cast<double> (format.sampleRate);
    blockAlign = format.blockAlign;
    bitsPerSample = format.bitsPerSample;
    hasFormat = true;
}

void WavInputFile::checkFormat()
{
    const auto effectiveTag = static_cast<int> (format.encoding());
    // Tested before the tag itself, so that a short extensible chunk is reported as such and not
    // as an unknown encoding.
    if (format.isExtensible() && format.declaredBytes < WavFormatChunk::extensibleBytes)
        refuse ("its extensible fmt chunk is too short to name its encoding");
    if (effectiveTag != WavFormatChunk::tagPcm && effectiveTag != WavFormatChunk::tagFloat)
        refuse ("its encoding (format " + juce::String (effectiveTag) + ") is not PCM or float");

    const auto isPcm = effectiveTag == WavFormatChunk::tagPcm;
    const auto depthIsRead = isPcm ? (bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32)
                                   : (bitsPerSample == 32 || bitsPerSample == 64);
    if (! depthIsRead)
        refuse (juce::String (bitsPerSample) + "-bit " + (isPcm ? "PCM" : "float")
                + " is not supported; it reads 8, 16, 24 or 32-bit PCM and 32 or 64-bit float");

    if (channels == 0)
        refuse ("it declares no channels");
    if (channels > mostChannels)
        refuse ("it has " + juce::String (channels) + " channels; tambrel-render reads files of at most "
                + juce::String (mostChannels));
    // Samples must be packed without padding: stereo at 24 bits needs 2 x 24 / 8 = 6 bytes a
    // frame, so a header giving 8 is refused. readNext() steps through the bytes on this
    // assumption.
    if (blockAlign != channels * bitsPerSample / 8)
        refuse ("its header is inconsistent: frames of " + juce::String (blockAlign) + " bytes for "
                + juce::String (channels) + " channel(s) of " + juce::String (bitsPerSample) + " bits");

    if (sampleRate < lowestSampleRate || sampleRate > highestSampleRate)
        refuse ("its sample rate of " + juce::String (static_cast<juce::int64> (sampleRate)) + " Hz is outside "
                + juce::String (lowestSampleRate) + " to " + juce::String (highestSampleRate) + " Hz");
}

// The destination needs at least getNumChannels() channels and numFrames samples. Over all calls,
// the caller asks for no more than getLengthInFrames() frames, as the end of the data chunk is not
// tested here.
void WavInputFile::readNext (juce::AudioBuffer<float>& destination, int numFrames)
{
    const auto numBytes = static_cast<size_t> (numFrames) * static_cast<size_t> (blockAlign);
    // The buffer only grows, so blocks of equal or smaller size reuse it without allocating.
    if (frameBytes.size() < numBytes)
        frameBytes.resize (numBytes);

    // A short read counts as an error; the position moves on only after a complete one.
    if (source->readAt (static_cast<std::uint64_t> (readPosition), frameBytes.data(), numBytes) != numBytes)
        throw ToolError (ToolError::Kind::io, "read error in " + file.getFullPathName());
    readPosition += static_cast<juce::int64> (numBytes);

    const auto bytesPerSample = bitsPerSample / 8;
    for (int channel = 0; channel < channels; ++channel)
    {
        auto* samples = destination.getWritePointer (channel);
        // Interleaved frames are split by channel: in 16-bit stereo, channel 1 starts at byte 2
        // and steps by 4, reading bytes 2, 6, 10 and so on.
        const auto* bytes = frameBytes.data() + channel * bytesPerSample;
        for (int i = 0; i < numFrames; ++i, bytes += blockAlign)
            samples[i] = format.decode (bytes);
    }
}
