/*
 * Builds model and WAV files as byte strings, so that a test sets every field itself, and writes
 * such strings to disk. The little-endian helpers turn numbers into bytes. chunk() frames a body
 * with its id and length, and format(), fact() and data() go through it, so chunks stand in the
 * file in the order of the calls. bytes() only puts the header in front and leaves the collected
 * chunks as they were.
 */
#include "ModelTestFiles.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace ModelTestFiles
{
// extraConfig lands inside the config object straight after the bias value, so it has to bring its
// own leading comma.
std::string linearModel (const std::vector<float>& weights, long long receptiveField, bool bias, const std::string& version,
                         const std::string& extraConfig)
{
    std::ostringstream text;
    // Nine significant digits bring a float back unchanged from decimal text.
    text.precision (9);
    text << R"({"version": ")" << version << R"(", "architecture": "Linear", "config": {"receptive_field": )"
         << receptiveField << R"(, "bias": )" << (bias ? "true" : "false") << extraConfig << R"(}, "weights": [)";
    for (size_t i = 0; i < weights.size(); ++i)
        text << (i > 0 ? ", " : "") << weights[i];
    text << R"(], "sample_rate": 48000})";
    return text.str();
}

void writeFile (const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file (path, std::ios::binary);
    file.write (bytes.data(), static_cast<std::streamsize> (bytes.size()));
}

std::string le16 (std::uint16_t value)
{
    return { static_cast<char> (value & 0xFF), static_cast<char> (value >> 8) };
}

std::string le24 (std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t> (value);
    return { static_cast<char> (bits & 0xFF), static_cast<char> ((bits >> 8) & 0xFF), static_cast<char> ((bits >> 16) & 0xFF) };
}

std::string le32 (std::uint32_t value)
{
    return le16 (static_cast<std::uint16_t> (value & 0xFFFF)) + le16 (static_cast<std::uint16_t> (value >> 16));
}

std::string leFloat (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return le32 (bits);
}

WavBytes& WavBytes::chunk (const std::string& id, const std::string& body)
{
    // The size field leaves out the pad byte: a 3-byte body is stored with size 3 but takes 8 + 3
    // + 1 bytes.
    chunks += id + le32 (static_cast<std::uint32_t> (body.size())) + body;
    if (body.size() % 2 == 1)
        chunks += '\0';
    return *this;
}

WavBytes& WavBytes::format (std::uint16_t tag, std::uint16_t channels, std::int32_t sampleRate, std::uint16_t bits,
                            const std::string& extraBytes)
{
    const auto blockAlign = static_cast<std::uint16_t> (channels * bits / 8);
    return chunk ("fmt ", le16 (tag) + le16 (channels) + le32 (static_cast<std::uint32_t> (sampleRate))
                              + le32 (static_cast<std::uint32_t> (sampleRate) * blockAlign) + le16 (blockAlign)
                              + le16 (bits) + extraBytes);
}

WavBytes& WavBytes::extensibleFormat (std::uint16_t subFormat, std::int32_t sampleRate, std::uint16_t bits)
{
    // The explicit length of 14 is needed because the bytes begin with a zero, where a C string
    // would end.
    const char guidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
    return format (0xFFFE, 1, sampleRate, bits,
                   le16 (22) + le16 (bits) + le32 (4) + le16 (subFormat) + std::string (guidTail, 14));
}

WavBytes& WavBytes::fact (std::uint32_t sampleCount)
{
    return chunk ("fact", le32 (sampleCount));
}

WavBytes& WavBytes::data (const std::string& body)
{
    return chunk ("data", body);
}

std::string WavBytes::bytes (const std::string& riffId, const std::string& formType) const
{
    // The size covers the form type and the chunks, not the 8 bytes before them.
    return riffId + le32 (static_cast<std::uint32_t> (4 + chunks.size())) + formType + chunks;
}

std::string unitImpulseWav (std::int32_t sampleRate)
{
    return WavBytes().format (3, 1, sampleRate, 32).data (leFloat (1.0f)).bytes();
}
} // namespace ModelTestFiles
