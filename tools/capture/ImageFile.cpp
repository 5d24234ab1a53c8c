/*
 * Builds the whole WAV in memory, then hands it to the output in a single write. The sizes are
 * worked out before the first byte goes out, since the headers that carry them come ahead of the
 * data they measure.
 */
#include "ImageFile.h"

namespace ImageFile
{
namespace
{
void append32 (juce::MemoryOutputStream& out, juce::uint32 value)
{
    out.writeInt (static_cast<int> (value)); // little-endian
}

void append16 (juce::MemoryOutputStream& out, int value)
{
    out.writeShort (static_cast<short> (value));
}
} // namespace

juce::MemoryBlock wavBytes (const std::vector<float>& samples, int sampleRate)
{
    constexpr int floatFormat = 3, channels = 1, bytesPerSample = 4;
    const auto dataBytes = static_cast<juce::uint32> (samples.size() * bytesPerSample);
    constexpr juce::uint32 formatBytes = 16, factBytes = 4;
    // Counts everything after the RIFF tag and this size field: "WAVE", then three chunks with
    // 8-byte headers. That is 48 + dataBytes, so 4096 samples give 16384 data bytes, 16432 here
    // and a file of 16440.
    const auto riffBytes = 4 + (8 + formatBytes) + (8 + factBytes) + (8 + dataBytes);

    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    append32 (out, riffBytes);
    out.write ("WAVEfmt ", 8);
    append32 (out, formatBytes);
    append16 (out, floatFormat);
    append16 (out, channels);
    append32 (out, static_cast<juce::uint32> (sampleRate));
    append32 (out, static_cast<juce::uint32> (sampleRate * bytesPerSample * channels));
    append16 (out, bytesPerSample * channels);
    append16 (out, 8 * bytesPerSample);
    out.write ("fact", 4);
    append32 (out, factBytes);
    // The fact chunk counts frames, which equals the number of values only because there is one
    // channel.
    append32 (out, static_cast<juce::uint32> (samples.size()));
    out.write ("data", 4);
    append32 (out, dataBytes);
    for (const auto sample : samples)
        out.writeFloat (sample); // little-endian
    return out.getMemoryBlock();
}

void write (const OutputFile& output, const std::vector<float>& samples, int sampleRate)
{
    const auto bytes = wavBytes (samples, sampleRate);
    output.createStream()->write (bytes.getData(), bytes.getSize());
    // Raises a failed write here, before the caller can reach its commit.
    output.throwIfFailed();
}
} // namespace ImageFile
