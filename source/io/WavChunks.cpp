/*
 * Walks a file's chunks one at a time: next() reads the header at cursor, bounds the body by the
 * file's length, and moves cursor to where the following chunk starts. Sizes found in a ds64 chunk
 * are kept and used for a later data chunk, so the order of the walk matters. read() works from
 * the chunk it is given and does not move the walk, so bodies can be read between steps or
 * afterwards.
 */
#include "io/WavChunks.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace dsp
{
WavChunks::FileSource::FileSource (const std::string& path)
    : stream (path, std::ios::binary)
{
    if (! stream.is_open())
        return;
    stream.seekg (0, std::ios::end);
    // tellg gives -1 on failure; taken as size 0, it makes every readAt return 0.
    size = static_cast<std::uint64_t> (std::max<std::streamoff> (stream.tellg(), 0));
}

std::size_t WavChunks::FileSource::readAt (std::uint64_t position, void* destination, std::size_t numBytes)
{
    if (! stream.is_open() || position >= size
        || position > static_cast<std::uint64_t> (std::numeric_limits<std::streamoff>::max()))
        return 0;
    // A read cut short by the end of the file sets the stream's fail bit, and without clear() the
    // later seeks and reads would fail too.
    stream.clear();
    stream.seekg (static_cast<std::streamoff> (position), std::ios::beg);
    stream.read (static_cast<char*> (destination), static_cast<std::streamsize> (numBytes));
    return static_cast<std::size_t> (std::max<std::streamsize> (stream.gcount(), 0));
}

std::uint16_t WavChunks::littleEndian16 (const unsigned char* bytes) noexcept
{
    return static_cast<std::uint16_t> (bytes[0] | (bytes[1] << 8));
}

std::uint32_t WavChunks::littleEndian32 (const unsigned char* bytes) noexcept
{
    return static_cast<std::uint32_t> (bytes[0]) | (static_cast<std::uint32_t> (bytes[1]) << 8)
           | (static_cast<std::uint32_t> (bytes[2]) << 16) | (static_cast<std::uint32_t> (bytes[3]) << 24);
}

std::uint64_t WavChunks::littleEndian64 (const unsigned char* bytes) noexcept
{
    return static_cast<std::uint64_t> (littleEndian32 (bytes)) | (static_cast<std::uint64_t> (littleEndian32 (bytes + 4)) << 32);
}

WavChunks::WavChunks (Source& bytes)
    : source (bytes), fileLength (bytes.length())
{
    unsigned char header[formHeaderBytes] {};
    source.readAt (0, header, sizeof header);
    std::memcpy (form.data(), header, form.size());
    std::memcpy (type.data(), header + 8, type.size());
}

bool WavChunks::is64Bit() const noexcept
{
    const std::string_view id (form.data(), form.size());
    return id == "RF64" || id == "BW64";
}

bool WavChunks::isWave() const noexcept
{
    return isComplete() && (is64Bit() || std::string_view (form.data(), form.size()) == "RIFF")
           && std::string_view (type.data(), type.size()) == "WAVE";
}

bool WavChunks::holdsChunkHeaderAt (std::uint64_t position)
{
    unsigned char id[4] {};
    // Comparing position first keeps the unsigned subtraction from wrapping.
    if (position > fileLength || fileLength - position < headerBytes || source.readAt (position, id, 4) != 4)
        return false;
    // Printable ASCII only, so a zero pad byte in front of an identifier rules the position out.
    return std::all_of (std::begin (id), std::end (id), [] (unsigned char c) { return c >= 0x20 && c < 0x7F; });
}

std::uint64_t WavChunks::positionAfter (const Chunk& chunk)
{
    // Nothing follows a chunk that runs past the end of the file.
    if (chunk.runsPastTheEnd())
        return fileLength;
    // With 5 bytes declared at position 12, the body starts at 20 and ends at 25: the next chunk
    // is at 26, or at 25 when only 25 looks like a header. If both or neither do, the padded
    // position wins.
    const auto end = chunk.bodyPosition() + chunk.declaredBytes;
    if ((chunk.declaredBytes & 1u) == 0)
        return end;
    if (! holdsChunkHeaderAt (end + 1) && holdsChunkHeaderAt (end))
        return end;
    return end + 1;
}

std::optional<WavChunks::Chunk> WavChunks::next()
{
    unsigned char header[headerBytes] {};
    // After an odd last chunk without its pad byte, cursor is one past fileLength, which the first
    // test catches before the subtraction.
    if (cursor > fileLength || fileLength - cursor < headerBytes || source.readAt (cursor, header, sizeof header) != sizeof header)
        return std::nullopt;

    Chunk chunk;
    std::memcpy (chunk.id.data(), header, chunk.id.size());
    chunk.position = cursor;
    const auto sizeField = littleEndian32 (header + 4);
    chunk.declaredBytes = sizeField;
    if (is64Bit() && sizeField == sizeInDs64 && ds64.has_value() && chunk.is ("data"))
        chunk.declaredBytes = ds64->dataBytes;
    // The full header was just read, so bodyPosition() is at most fileLength and the difference
    // cannot wrap.
    chunk.presentBytes = std::min (chunk.declaredBytes, fileLength - chunk.bodyPosition());

    // The first ds64 chunk whose three sizes can be read is kept; later ones are ignored.
    if (is64Bit() && chunk.is ("ds64") && ! ds64.has_value() && chunk.presentBytes >= 24)
    {
        unsigned char sizes[24] {};
        if (read (chunk, 0, sizes, sizeof sizes) == sizeof sizes)
            ds64 = Sizes64 { littleEndian64 (sizes), littleEndian64 (sizes + 8), littleEndian64 (sizes + 16), chunk.bodyPosition() };
    }

    cursor = positionAfter (chunk);
    return chunk;
}

std::size_t WavChunks::read (const Chunk& chunk, std::uint64_t offset, void* destination, std::size_t numBytes)
{
    if (offset >= chunk.presentBytes)
        return 0;
    const auto count = static_cast<std::size_t> (std::min<std::uint64_t> (numBytes, chunk.presentBytes - offset));
    return source.readAt (chunk.bodyPosition() + offset, destination, count);
}
} // namespace dsp
