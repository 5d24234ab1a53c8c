/*
 * Walks through the chunks of WAV files built in memory and compares each chunk's name, position,
 * declared size and present size with a table. A source of bytes backs the walker, so files with
 * missing pad bytes, false sizes or several gigabytes need no disk. The later tests cover the form
 * header, the 64-bit sizes and reads inside one chunk.
 */
#include "ModelTestFiles.h"
#include "io/WavChunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using dsp::WavChunks;
using ModelTestFiles::le16;
using ModelTestFiles::le32;
using ModelTestFiles::WavBytes;

namespace
{
// A file of the given length whose first bytes are given and whose rest
// reads as zeros: a file of gigabytes without writing them.
class SparseBytes : public WavChunks::Source
{
public:
    // The length is raised to that of the header if it is smaller, so the bytes given are never
    // cut off.
    SparseBytes (std::string headerBytes, std::uint64_t lengthInBytes)
        : header (std::move (headerBytes)), totalLength (std::max<std::uint64_t> (lengthInBytes, header.size())) {}

    std::uint64_t length() override { return totalLength; }

    std::size_t readAt (std::uint64_t position, void* destination, std::size_t numBytes) override
    {
        if (position >= totalLength)
            return 0;
        // The position is known to be below the length here, so the subtraction cannot wrap round.
        // A read across the end gives just the bytes that are left.
        const auto count = static_cast<std::size_t> (std::min<std::uint64_t> (numBytes, totalLength - position));
        auto* bytes = static_cast<char*> (destination);
        // Zeros go in first and the header is copied over them, so a read that crosses the
        // header's end gets both parts right.
        std::fill (bytes, bytes + count, '\0');
        if (position < header.size())
            std::memcpy (bytes, header.data() + position, std::min<std::size_t> (count, header.size() - static_cast<std::size_t> (position)));
        return count;
    }

private:
    std::string header;
    std::uint64_t totalLength;
};

// The low half comes first, as in the rest of a little-endian file.
std::string le64 (std::uint64_t value)
{
    return le32 (static_cast<std::uint32_t> (value)) + le32 (static_cast<std::uint32_t> (value >> 32));
}

struct Seen
{
    std::string id;
    std::uint64_t position, declared, present;
    bool operator== (const Seen&) const = default;
};

// Lets the test framework print readable chunks when a comparison fails.
std::ostream& operator<< (std::ostream& out, const Seen& seen)
{
    return out << seen.id << " at " << seen.position << ", " << seen.declared << " declared, " << seen.present << " present";
}

// The chunks up to the data chunk, as every reader stops there.
std::vector<Seen> walk (WavChunks::Source& source)
{
    WavChunks chunks (source);
    std::vector<Seen> seen;
    while (const auto chunk = chunks.next())
    {
        seen.push_back ({ std::string (chunk->id.data(), 4), chunk->position, chunk->declaredBytes, chunk->presentBytes });
        if (chunk->is ("data"))
            break;
    }
    return seen;
}

// The first 12 bytes, the form header, are cut off so that the chunk can be put into files written
// by hand.
const auto format16 = WavBytes().format (1, 1, 48000, 16).bytes().substr (12);   // "fmt ", 16 and its body: 24 bytes
} // namespace

// The one rule for a chunk of odd size, for every reader: the pad byte is
// skipped, unless the writer left it out (the byte after the chunk starts
// the next chunk header, the padded position does not).
TEST (WavChunks, FollowsChunksWithAndWithoutPadBytes)
{
    struct Case
    {
        const char* name;
        std::string file;
        std::vector<Seen> chunks;
    };
    // An odd chunk at 12 has 8 header bytes and 3 of body and so ends at 23. With its pad byte the
    // next chunk starts at 24, without it at 23. The "JUNK" chunk declares 1000 bytes, but 3 + 24
    // = 27 follow its header, and the format chunk inside them is not reported as a chunk of its
    // own.
    const Case cases[] = {
        { "plain", WavBytes().format (1, 1, 48000, 16).data ("abcd").bytes(),
          { { "fmt ", 12, 16, 16 }, { "data", 36, 4, 4 } } },
        { "odd chunk with its pad byte", WavBytes().chunk ("LIST", "abc").format (1, 1, 48000, 16).data ("ab").bytes(),
          { { "LIST", 12, 3, 3 }, { "fmt ", 24, 16, 16 }, { "data", 48, 2, 2 } } },
        { "odd chunk without its pad byte", "RIFF" + le32 (100) + "WAVE" + "LIST" + le32 (3) + "abc" + format16 + "data" + le32 (2) + "ab",
          { { "LIST", 12, 3, 3 }, { "fmt ", 23, 16, 16 }, { "data", 47, 2, 2 } } },
        { "odd data at the end of the file, and a stray byte", WavBytes().format (1, 1, 48000, 8).data ("abc").bytes() + "x",
          { { "fmt ", 12, 16, 16 }, { "data", 36, 3, 3 } } },
        { "a chunk running past the end: nothing follows it", "RIFF" + le32 (100) + "WAVE" + "JUNK" + le32 (1000) + "abc" + format16,
          { { "JUNK", 12, 1000, 27 } } },
        { "fewer bytes than a chunk header at the end", WavBytes().data ("ab").bytes() + "fmt " + le16 (16),
          { { "data", 12, 2, 2 } } },
        { "a streaming writer's data size", "RIFF" + le32 (0xFFFFFFFFu) + "WAVE" + format16 + "data" + le32 (0xFFFFFFFFu) + "abcd",
          { { "fmt ", 12, 16, 16 }, { "data", 36, 0xFFFFFFFFu, 4 } } },
        { "empty", "", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SparseBytes file (c.file, c.file.size());
        EXPECT_EQ (walk (file), c.chunks);
    }
}

TEST (WavChunks, FormHeader)
{
    struct Case
    {
        std::string file;
        bool isWave, is64Bit;
    };
    // The last file has 11 bytes, one short of a whole form header, and must not pass as a WAV
    // file.
    const Case cases[] = {
        { WavBytes().bytes(), true, false },
        { WavBytes().bytes ("RF64"), true, true },
        { WavBytes().bytes ("BW64"), true, true },
        { WavBytes().bytes ("RIFX"), false, false },
        { WavBytes().bytes ("RIFF", "AVI "), false, false },
        { "RIFF" + le32 (4) + "WAV", false, false },
    };
    for (const auto& c : cases)
    {
        SparseBytes file (c.file, c.file.size());
        const WavChunks chunks (file);
        EXPECT_EQ (chunks.isWave(), c.isWave) << c.file;
        EXPECT_EQ (chunks.is64Bit(), c.is64Bit) << c.file;
    }
}

// An RF64 file of 6 GiB, as the framework's writer leaves a take past
// 4 GiB: the data chunk's size is in the ds64 chunk that comes first.
TEST (WavChunks, SizesOfA64BitFileComeFromItsDs64Chunk)
{
    constexpr std::uint64_t length = 6ull << 30;
    // The form header, the ds64 chunk (8 + 28), the format chunk and the header of the data chunk
    // make 80 bytes.
    constexpr std::uint64_t dataStart = 12 + 36 + 24 + 8;
    constexpr std::uint64_t dataBytes = length - dataStart - 1000;   // 1000 bytes more than declared
    // The RIFF size leaves out the first 8 bytes of the file, hence the - 8. The 32-bit size
    // fields hold 0xFFFFFFFF, and the real sizes are in ds64.
    const auto header = "RF64" + le32 (0xFFFFFFFFu) + "WAVE" + "ds64" + le32 (28) + le64 (dataBytes + dataStart - 8) + le64 (dataBytes)
                        + le64 (dataBytes / 2) + le32 (0) + format16 + "data" + le32 (0xFFFFFFFFu);
    ASSERT_EQ (header.size(), dataStart);

    // The same bytes are read under both names. The ds64 sizes count for RF64 alone, while under
    // RIFF the data chunk keeps its declared 4294967295 bytes, which are all present in a file of
    // 6 GiB.
    for (const auto* form : { "RF64", "RIFF" })
    {
        SCOPED_TRACE (form);
        SparseBytes file (form + header.substr (4), length);
        const auto seen = walk (file);
        ASSERT_EQ (seen.size(), 3u);
        EXPECT_EQ (seen[0], (Seen { "ds64", 12, 28, 28 }));
        EXPECT_EQ (seen[1], (Seen { "fmt ", 48, 16, 16 }));
        // In a plain RIFF file the size field says what it says.
        const auto declared = std::string (form) == "RF64" ? dataBytes : 0xFFFFFFFFu;
        EXPECT_EQ (seen[2], (Seen { "data", dataStart - 8, declared, std::min (declared, length - dataStart) }));
    }

    SparseBytes file (header, length);
    WavChunks chunks (file);
    // The first step passes the ds64 chunk at 12, after which its sizes can be asked for. Its body
    // starts at 12 + 8 = 20.
    chunks.next();
    ASSERT_TRUE (chunks.sizes64().has_value());
    EXPECT_EQ (chunks.sizes64()->riffBytes, dataBytes + dataStart - 8);
    EXPECT_EQ (chunks.sizes64()->sampleCount, dataBytes / 2);
    EXPECT_EQ (chunks.sizes64()->bodyPosition, 20u);
}

TEST (WavChunks, ReadsOnlyWithinAChunkAndTheFile)
{
    // The data chunk declares 10 bytes, but the file ends after 4.
    const auto bytes = WavBytes().format (1, 1, 48000, 16).bytes() + "data" + le32 (10) + "abcd";
    SparseBytes file (bytes, bytes.size());
    WavChunks chunks (file);
    chunks.next();
    const auto data = chunks.next();
    ASSERT_TRUE (data.has_value());
    EXPECT_TRUE (data->runsPastTheEnd());

    char read[8] {};
    // Eight bytes are asked for from offset 1 and three are there. A read from offset 4, the end
    // of what is present, gives 0.
    EXPECT_EQ (chunks.read (*data, 1, read, sizeof read), 3u);
    EXPECT_EQ (std::string (read, 3), "bcd");
    EXPECT_EQ (chunks.read (*data, 4, read, sizeof read), 0u);
}
