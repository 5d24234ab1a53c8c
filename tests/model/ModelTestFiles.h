#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Model and WAV files written byte by byte, so tests control every field.
namespace ModelTestFiles
{
// A "Linear" model file's JSON text.
std::string linearModel (const std::vector<float>& weights, long long receptiveField, bool bias,
                         const std::string& version = "0.5.4", const std::string& extraConfig = "");

void writeFile (const std::filesystem::path& path, const std::string& bytes);

// A RIFF/WAVE file assembled from chunks.
class WavBytes
{
public:
    WavBytes& chunk (const std::string& id, const std::string& body);

    // A "fmt " chunk; extraBytes are appended after the 16 standard bytes.
    WavBytes& format (std::uint16_t tag, std::uint16_t channels, std::int32_t sampleRate, std::uint16_t bits,
                      const std::string& extraBytes = "");
    // A 40-byte extensible "fmt " chunk (extension size 22) with this sub-format.
    WavBytes& extensibleFormat (std::uint16_t subFormat, std::int32_t sampleRate, std::uint16_t bits);
    WavBytes& fact (std::uint32_t sampleCount);
    WavBytes& data (const std::string& body);

    // "RIFF", size, "WAVE" and the chunks; the form type can be replaced.
    std::string bytes (const std::string& riffId = "RIFF", const std::string& formType = "WAVE") const;

private:
    std::string chunks;
};

std::string le16 (std::uint16_t value);
std::string le24 (std::int32_t value);
std::string le32 (std::uint32_t value);
std::string leFloat (float value);

// A one-sample impulse response of 1.0: mono 32-bit float at the rate.
std::string unitImpulseWav (std::int32_t sampleRate = 48000);
} // namespace ModelTestFiles
