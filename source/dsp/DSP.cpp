/*
 * Shapes the per-channel output storage and leaves it alone when the shape already fits; negative
 * counts are taken as zero.
 */
#include "dsp/DSP.h"

namespace dsp
{
void DSP::prepareBuffers (int numChannels, int numFrames)
{
    const auto channels = static_cast<size_t> (numChannels > 0 ? numChannels : 0);
    const auto frames = static_cast<size_t> (numFrames > 0 ? numFrames : 0);

    // The first channel's length stands for the others, since the loop below resizes them
    // together.
    if (outputs.size() == channels && (channels == 0 || outputs.front().size() == frames))
        return;

    if (outputs.size() != channels)
    {
        outputs.resize (channels);
        if (outputPointerCount != channels)
        {
            outputPointers = std::make_unique<double*[]> (channels);
            outputPointerCount = channels;
        }
    }

    for (auto& channel : outputs)
        channel.resize (frames, 0.0);
}
} // namespace dsp
