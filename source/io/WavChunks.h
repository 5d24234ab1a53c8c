#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace dsp
{
// Walks the chunks of a RIFF/WAVE file, and of its 64-bit forms RF64 (EBU
// Tech 3306) and BW64, from the start. Every reader of WAV files in the
// program finds its chunks here, so that they all agree on where a chunk
// ends and the next begins.
//
// A chunk of odd size is followed by a pad byte. Some writers leave it out:
// where the padded position holds no chunk header but the unpadded one does,
// the next chunk is taken from the unpadded one. In a 64-bit file the data
// chunk's size field holds 0xFFFFFFFF and the real size is in the ds64
// chunk, which comes first.
class WavChunks
{
public:
    // Where the bytes come from.
    class Source
    {
    public:
        virtual ~Source() = default;
        virtual std::uint64_t length() = 0;
        // Reads up to numBytes from position on; returns how many it read.
        virtual std::size_t readAt (std::uint64_t position, void* destination, std::size_t numBytes) = 0;
    };

    // A file, read with the standard library so that the model code needs
    // no framework. Only for regular files: a pipe would block it.
    class FileSource : public Source
    {
    public:
        explicit FileSource (const std::string& path);
        bool isOpen() const noexcept { return stream.is_open(); }
        std::uint64_t length() override { return size; }
        std::size_t readAt (std::uint64_t position, void* destination, std::size_t numBytes) override;

    private:
        std::ifstream stream;
        std::uint64_t size = 0;
    };

    using Identifier = std::array<char, 4>;

    struct Chunk
    {
        Identifier id {};
        std::uint64_t position = 0;       // of its identifier
        std::uint64_t declaredBytes = 0;  // the body's size, as its header (or the ds64 chunk) says
        std::uint64_t presentBytes = 0;   // of those, the bytes the file holds

        std::uint64_t bodyPosition() const noexcept { return position + headerBytes; }
        std::uint64_t sizeFieldPosition() const noexcept { return position + 4; }
        bool runsPastTheEnd() const noexcept { return presentBytes < declaredBytes; }
        bool is (std::string_view name) const noexcept { return name == std::string_view (id.data(), id.size()); }
    };

    // The sizes a 64-bit file keeps in its ds64 chunk, and where they are.
    struct Sizes64
    {
        std::uint64_t riffBytes = 0, dataBytes = 0, sampleCount = 0;
        std::uint64_t bodyPosition = 0;
    };

    static constexpr std::uint64_t headerBytes = 8;        // identifier and 32-bit size
    static constexpr std::uint64_t formHeaderBytes = 12;   // "RIFF", size, "WAVE"
    static constexpr std::uint32_t sizeInDs64 = 0xFFFFFFFFu;
    static constexpr std::uint64_t ds64Bytes = 28;         // the three sizes and an empty table

    // Reads the form header (missing bytes read as zeros); next() gives the
    // chunks after it. The source must outlive the walker.
    explicit WavChunks (Source& source);

    // "RIFF", "RF64" or "BW64" for a WAV file, and its form type, "WAVE".
    const Identifier& formId() const noexcept { return form; }
    const Identifier& formType() const noexcept { return type; }
    bool isComplete() const noexcept { return fileLength >= formHeaderBytes; }
    bool is64Bit() const noexcept;
    bool isWave() const noexcept;

    // The next chunk, or none once fewer than a chunk header's bytes follow
    // the last chunk (or the last chunk runs past the end of the file).
    std::optional<Chunk> next();

    // The ds64 chunk's sizes, once the walk has passed it.
    const std::optional<Sizes64>& sizes64() const noexcept { return ds64; }

    // Reads from a chunk's body, from offset on; returns how many bytes it read.
    std::size_t read (const Chunk& chunk, std::uint64_t offset, void* destination, std::size_t numBytes);

    std::uint64_t length() const noexcept { return fileLength; }

    static std::uint16_t littleEndian16 (const unsigned char* bytes) noexcept;
    static std::uint32_t littleEndian32 (const unsigned char* bytes) noexcept;
    static std::uint64_t littleEndian64 (const unsigned char* bytes) noexcept;

private:
    bool holdsChunkHeaderAt (std::uint64_t position);
    std::uint64_t positionAfter (const Chunk& chunk);

    Source& source;
    std::uint64_t fileLength = 0;
    Identifier form {}, type {};
    std::uint64_t cursor = formHeaderBytes;
    std::optional<Sizes64> ds64;
};
} // namespace dsp
