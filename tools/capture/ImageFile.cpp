/*
 * Builds the image's WAV file whole in memory, then hands the bytes to the output's stream in one
 * write.
 */
#include "ImageFile.h"

#include "io/WavWriter.h"

namespace ImageFile
{
juce::MemoryBlock wavBytes (const std::vector<float>& samples, int sampleRate)
{
    juce::MemoryBlock bytes;
    {
        // The inner scope ends the writer and its stream before `bytes` is returned; a
        // MemoryOutputStream trims its block to the written size only when flushed or destroyed.
        WavWriter writer (std::make_unique<juce::MemoryOutputStream> (bytes, false),
                          { 1, static_cast<double> (sampleRate), 32, WavWriter::Encoding::ieeeFloat }, WavWriter::Layout::compact);
        const float* channels[] = { samples.data() };
        writer.write (channels, static_cast<int> (samples.size()));
    }
    return bytes;
}

void write (const OutputFile& output, const std::vector<float>& samples, int sampleRate)
{
    const auto bytes = wavBytes (samples, sampleRate);
    output.createStream()->write (bytes.getData(), bytes.getSize());
    output.throwIfFailed();
}
} // namespace ImageFile
