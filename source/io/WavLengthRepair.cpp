#include "io/WavLengthRepair.h"

#include "io/WavChunks.h"
#include "io/WavFormatChunk.h"

namespace
{
using dsp::WavChunks;

// Where a file's sizes are, as far as a repair needs them.
struct Layout
{
    juce::int64 fileBytes = 0;
    bool is64Bit = false;
    WavChunks::Chunk first;   // the first chunk after the form header
    WavChunks::Chunk data;
    std::optional<WavChunks::Sizes64> sizes64;
    int blockAlign = 0;
    double sampleRate = 0.0;
    bool hasRecorderLayout = false;
};

bool reservesRoomForSizes64 (const WavChunks::Chunk& chunk, bool is64Bit)
{
    return chunk.position == WavChunks::formHeaderBytes && ! chunk.runsPastTheEnd()
           && chunk.declaredBytes >= WavChunks::ds64Bytes && chunk.is (is64Bit ? "ds64" : "JUNK");
}

// Follows the chunks up to the data chunk, which needs a "fmt " chunk before it.
std::optional<Layout> readLayout (const juce::File& file)
{
    WavChunks::FileSource source (file.getFullPathName().toStdString());
    if (! source.isOpen())
        return std::nullopt;
    WavChunks chunks (source);
    if (! chunks.isWave())
        return std::nullopt;

    Layout layout;
    layout.fileBytes = static_cast<juce::int64> (chunks.length());
    layout.is64Bit = chunks.is64Bit();
    std::optional<WavChunks::Chunk> previous;
    auto onlyJunkBetween = true;   // between the first chunk and "fmt "
    for (int index = 0; const auto chunk = chunks.next(); ++index)
    {
        if (index == 0)
            layout.first = *chunk;
        else if (! chunk->is ("JUNK") && ! chunk->is ("fmt ") && ! chunk->is ("data"))
            onlyJunkBetween = false;

        if (chunk->is ("fmt ") && chunk->presentBytes >= dsp::WavFormatChunk::plainBytes)
        {
            // None: cut short by the end of the file, after which no data chunk can come.
            const auto format = dsp::WavFormatChunk::read (chunks, *chunk);
            if (! format.has_value())
                return std::nullopt;
            layout.sampleRate = static_cast<double> (format->sampleRate);
            layout.blockAlign = format->blockAlign;
        }
        else if (chunk->is ("data"))
        {
            layout.sizes64 = chunks.sizes64();
            if (layout.blockAlign <= 0 || (layout.is64Bit && ! layout.sizes64.has_value()))
                return std::nullopt;
            layout.data = *chunk;
            layout.hasRecorderLayout = onlyJunkBetween && previous.has_value() && previous->is ("fmt ")
                                       && reservesRoomForSizes64 (layout.first, layout.is64Bit);
            return layout;
        }
        previous = chunk;
    }
    return std::nullopt;
}

juce::int64 heldBytes (const Layout& layout)
{
    return layout.fileBytes - static_cast<juce::int64> (layout.data.bodyPosition());
}

// Where the data's length is odd, a byte follows it: one left over from a
// partial frame, or one appended. Without room on the disk even for that,
// false.
bool makeRoomForPadByte (const juce::File& file, const Layout& layout, juce::int64 dataBytes)
{
    if (heldBytes (layout) > dataBytes)
        return true;
    juce::FileOutputStream stream (file);
    const auto appended = stream.openedOk() && stream.writeByte (0);
    stream.flush();
    if (appended && stream.getStatus().wasOk())
        return true;
    if (stream.openedOk() && stream.setPosition (layout.fileBytes))
        stream.truncate();   // whatever part of the byte reached the disk
    return false;
}

bool writeInt32 (juce::FileOutputStream& stream, juce::uint64 position, juce::uint32 value)
{
    return stream.setPosition (static_cast<juce::int64> (position)) && stream.writeInt (static_cast<int> (value));
}

bool writeInt64 (juce::FileOutputStream& stream, juce::uint64 position, juce::int64 value)
{
    return stream.setPosition (static_cast<juce::int64> (position)) && stream.writeInt64 (value);
}

// A JUNK chunk first, with room for a ds64 chunk and, after it, for
// nothing or for a smaller JUNK chunk.
bool hasRoomFor64BitSizes (const Layout& layout)
{
    const auto leftOver = layout.first.declaredBytes - WavChunks::ds64Bytes;
    return reservesRoomForSizes64 (layout.first, false) && (leftOver == 0 || leftOver >= WavChunks::headerBytes);
}

// Turns the JUNK chunk the writer put first into a ds64 chunk (its sizes
// are written by the caller), followed by a smaller JUNK chunk in the room
// left over.
bool makeRoomFor64BitSizes (juce::FileOutputStream& stream, const Layout& layout)
{
    const auto leftOver = layout.first.declaredBytes - WavChunks::ds64Bytes;
    const auto chunkId = [] (const char* name) { return static_cast<juce::uint32> (juce::ByteOrder::littleEndianInt (name)); };
    auto written = writeInt32 (stream, 0, chunkId ("RF64"))
                   && writeInt32 (stream, layout.first.position, chunkId ("ds64"))
                   && writeInt32 (stream, layout.first.sizeFieldPosition(), static_cast<juce::uint32> (WavChunks::ds64Bytes))
                   && writeInt32 (stream, layout.first.bodyPosition() + 24, 0);   // no table of other chunks' sizes
    if (leftOver != 0)
    {
        const auto junk = layout.first.bodyPosition() + WavChunks::ds64Bytes;
        written = written && writeInt32 (stream, junk, chunkId ("JUNK"))
                  && stream.writeInt (static_cast<int> (leftOver - WavChunks::headerBytes));
    }
    return written;
}
} // namespace

namespace WavLengthRepair
{
std::optional<Lengths> measure (const juce::File& file)
{
    const auto layout = readLayout (file);
    if (! layout)
        return std::nullopt;
    return Lengths { static_cast<juce::int64> (layout->data.declaredBytes / static_cast<juce::uint64> (layout->blockAlign)),
                     heldBytes (*layout) / layout->blockAlign, layout->sampleRate, layout->hasRecorderLayout };
}

juce::int64 repair (const juce::File& file)
{
    const auto layout = readLayout (file);
    if (! layout)
        return -1;

    auto frames = heldBytes (*layout) / layout->blockAlign;
    auto dataBytes = frames * layout->blockAlign;
    const auto dataStart = static_cast<juce::int64> (layout->data.bodyPosition());
    // Decided before anything is written: a file that cannot be made valid
    // is left exactly as it was.
    const auto writes64BitSizes = layout->is64Bit || dataStart + dataBytes + (dataBytes & 1) > largestRiffFileBytes;
    if (writes64BitSizes && ! layout->is64Bit && ! hasRoomFor64BitSizes (*layout))
        return -1;

    if ((dataBytes & 1) != 0 && ! makeRoomForPadByte (file, *layout, dataBytes))
    {
        --frames;
        dataBytes -= layout->blockAlign;
    }
    const auto padding = dataBytes & 1;
    const auto fileBytes = dataStart + dataBytes + padding;

    juce::FileOutputStream stream (file);
    if (stream.failedToOpen() || ! stream.setPosition (fileBytes) || stream.truncate().failed())
        return -1;
    if (padding != 0 && (! stream.setPosition (fileBytes - 1) || ! stream.writeByte (0)))
        return -1;

    const auto riffBytes = fileBytes - static_cast<juce::int64> (WavChunks::headerBytes);
    if (writes64BitSizes)
    {
        if (! layout->is64Bit && ! makeRoomFor64BitSizes (stream, *layout))
            return -1;
        const auto sizes = layout->is64Bit ? layout->sizes64->bodyPosition : layout->first.bodyPosition();
        if (! writeInt32 (stream, 4, WavChunks::sizeInDs64) || ! writeInt64 (stream, sizes, riffBytes)
            || ! writeInt64 (stream, sizes + 8, dataBytes) || ! writeInt64 (stream, sizes + 16, frames)
            || ! writeInt32 (stream, layout->data.sizeFieldPosition(), WavChunks::sizeInDs64))
            return -1;
    }
    else if (! writeInt32 (stream, 4, static_cast<juce::uint32> (riffBytes))
             || ! writeInt32 (stream, layout->data.sizeFieldPosition(), static_cast<juce::uint32> (dataBytes)))
        return -1;

    stream.flush();
    return stream.getStatus().wasOk() ? frames : -1;
}
} // namespace WavLengthRepair
