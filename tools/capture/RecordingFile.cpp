/*
 * Reads a WAV file block by block into one mono Recording and counts full-scale samples on the
 * way, before the channels are mixed. The role decides how many channels are used, and that number
 * divides both the sum and the clipped total. Nothing is judged here: the samples, rate and
 * clipped share go to the caller to be checked.
 */
#include "RecordingFile.h"

#include "WavInputFile.h"

#include <cmath>

namespace RecordingFile
{
namespace
{
constexpr int framesPerRead = 65536;
constexpr float clipLevel = 0.999f;
} // namespace

BodyCapture::Recording read (const juce::File& file, Role role, juce::String& warning)
{
    WavInputFile input (file);
    warning = input.isTruncated() ? file.getFullPathName() + " is truncated: its data chunk declares "
                                        + juce::String (input.getDeclaredFrames()) + " frames, the file holds "
                                        + juce::String (input.getLengthInFrames()) + "; using those"
                                  : juce::String();
    const auto channels = input.getNumChannels();
    const auto frames = static_cast<size_t> (input.getLengthInFrames());

    BodyCapture::Recording recording;
    recording.name = role == Role::microphone ? "MIC" : channels > 1 ? "the first channel of PICKUP" : "PICKUP";
    recording.sampleRate = input.getSampleRate();
    recording.samples.resize (frames);

    juce::AudioBuffer<float> block (channels, framesPerRead);
    size_t clipped = 0;
    for (size_t position = 0; position < frames; position += framesPerRead)
    {
        // The last block may be short: 150000 frames are read as 65536, 65536 and 18928.
        const auto numFrames = static_cast<int> (std::min<size_t> (framesPerRead, frames - position));
        input.readNext (block, numFrames);
        const auto usedChannels = role == Role::pickup ? 1 : channels;
        for (int i = 0; i < numFrames; ++i)
        {
            double sum = 0.0;
            for (int channel = 0; channel < usedChannels; ++channel)
            {
                const auto sample = block.getSample (channel, i);
                sum += static_cast<double> (sample);
                // Counted per channel because the mean can hide it: 1.0 and -1.0 average to 0 but
                // count as two. A NaN compares false here and is carried on through the sum.
                clipped += std::abs (sample) >= clipLevel ? 1 : 0;
            }
            recording.samples[position + static_cast<size_t> (i)] = static_cast<float> (sum / usedChannels);
        }
    }

    // The samples looked at, not the frames: 48 clipped in 48000 frames of a stereo microphone
    // file are 48 / 96000 = 0.0005.
    const auto counted = static_cast<double> (frames) * (role == Role::pickup ? 1 : channels);
    recording.clippedShare = static_cast<double> (clipped) / counted;
    return recording;
}
} // namespace RecordingFile
