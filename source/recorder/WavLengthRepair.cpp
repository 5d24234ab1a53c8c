/*
 * Walks a WAV file's chunks to its data chunk, cuts the file after the last whole frame and
 * rewrites the RIFF and data sizes to match. The size the data chunk claims is not used: its body
 * is taken to run to the end of the file. The read stream is closed before the file is opened
 * again for writing.
 */
#include "recorder/WavLengthRepair.h"

#include <cstring>
#include <optional>

namespace
{
struct DataChunk
{
    juce::int64 sizeFieldPosition = 0;
    juce::int64 bytesPresent = 0;
    int blockAlign = 0;
};

// Finds the "fmt " chunk's frame size and the "data" chunk, following the
// chunks from the start of the file.
std::optional<DataChunk> findDataChunk (juce::FileInputStream& stream)
{
    const auto fileSize = stream.getTotalLength();
    char riff[12] {};
    if (stream.read (riff, 12) != 12 || std::memcmp (riff, "RIFF", 4) != 0 || std::memcmp (riff + 8, "WAVE", 4) != 0)
        return std::nullopt;

    DataChunk found;
    for (juce::int64 position = 12; position + 8 <= fileSize;)
    {
        char id[4] {};
        stream.setPosition (position);
        stream.read (id, 4);
        const auto size = static_cast<juce::uint32> (stream.readInt());
        const auto bodyStart = position + 8;

        if (std::memcmp (id, "fmt ", 4) == 0 && size >= 16 && bodyStart + 16 <= fileSize)
        {
            stream.setPosition (bodyStart + 12);
            found.blockAlign = static_cast<juce::uint16> (stream.readShort());
        }
        else if (std::memcmp (id, "data", 4) == 0)
        {
            // The frame size must come from an earlier "fmt " chunk. It is the divisor in repair,
            // so zero cannot pass.
            if (found.blockAlign <= 0)
                return std::nullopt;
            found.sizeFieldPosition = position + 4;
            found.bytesPresent = fileSize - bodyStart;
            return found;
        }
        // Chunks start on even offsets: a body of 5 bytes moves on by 6. The sum is 64-bit, so a
        // huge size ends the loop instead of wrapping.
        position = bodyStart + size + (size & 1u);
    }
    return std::nullopt;
}
} // namespace

namespace WavLengthRepair
{
juce::int64 repair (const juce::File& file)
{
    std::optional<DataChunk> data;
    {
        juce::FileInputStream stream (file);
        if (stream.failedToOpen())
            return -1;
        data = findDataChunk (stream);
    }
    if (! data)
        return -1;

    // With 6-byte frames, 20 bytes present make 3 frames and 18 bytes; the last 2 bytes go.
    auto frames = data->bytesPresent / data->blockAlign;
    auto dataBytes = frames * data->blockAlign;
    // An odd-sized chunk is followed by a pad byte; where the file has no
    // byte left for it, the last frame goes instead (the file never grows).
    if ((dataBytes & 1) != 0 && data->bytesPresent == dataBytes)
    {
        // With 3-byte frames and 9 bytes present there is no room for a pad, so 2 frames and 6
        // bytes stay.
        --frames;
        dataBytes -= data->blockAlign;
    }
    const auto padding = dataBytes & 1;
    const auto fileSize = data->sizeFieldPosition + 4 + dataBytes + padding;

    juce::FileOutputStream stream (file);
    if (stream.failedToOpen() || ! stream.setPosition (fileSize) || stream.truncate().failed())
        return -1;
    if (padding != 0 && (! stream.setPosition (fileSize - 1) || ! stream.writeByte (0)))
        return -1;
    // The RIFF size leaves out the 8 bytes of its own id and size field.
    if (! stream.setPosition (4) || ! stream.writeInt (static_cast<int> (fileSize - 8))
        || ! stream.setPosition (data->sizeFieldPosition) || ! stream.writeInt (static_cast<int> (dataBytes)))
        return -1;
    // Buffered writes can fail as late as here, so the status is read after the flush.
    stream.flush();
    return stream.getStatus().wasOk() ? frames : -1;
}
} // namespace WavLengthRepair
