/*
 * Runs a finite impulse response with an optional bias: the constructor checks and reverses the
 * weights, and each block is then filled into the history, convolved per channel and stepped past,
 * in that order.
 */
#include "model/nam/Linear.h"
#include "dsp/DotProduct.h"

#include <algorithm>
#include <stdexcept>

namespace nam
{
void Linear::checkWeightCount (size_t numWeights, int receptiveField, bool hasBias)
{
    if (receptiveField < 0 || numWeights != static_cast<size_t> (receptiveField) + (hasBias ? 1u : 0u))
        throw std::runtime_error ("Params vector does not match expected size based on architecture parameters");
}

int Linear::checkedField (int inputChannels, int outputChannels, int field, size_t numWeights, bool hasBias)
{
    // Bad channel counts are the base's error; they are reported first.
    if (inputChannels > 0 && outputChannels > 0)
        checkWeightCount (numWeights, field, hasBias);
    return field;
}

// The weights are checked before the buffers are sized from the receptive
// field, so a corrupt file cannot make them huge.
Linear::Linear (int inputChannels, int outputChannels, int field, bool hasBias,
                const std::vector<float>& weights, double modelSampleRate)
    : Buffer (inputChannels, outputChannels,
              checkedField (inputChannels, outputChannels, field, weights.size(), hasBias), modelSampleRate)
{

    // rend() - field starts at w[field - 1] and runs back to w[0], leaving out a trailing bias:
    // weights {1, 2, 3, b} with field 3 give taps {3, 2, 1}.
    taps.assign (weights.rend() - field, weights.rend());
    bias = hasBias ? weights[static_cast<size_t> (field)] : 0.0f;
}

void Linear::process (const double* const* input, double* const* output, int numFrames)
{
    fillInputBuffers (input, numFrames);

    const auto channels = std::min (numInputChannels, numOutputChannels);
    // Taken after the fill, which may regrow the buffers. With inputOffset 100 and 4 taps it is
    // 97, so the first window covers 97 to 100 and the last tap meets the current sample.
    const auto firstTap = static_cast<size_t> (inputOffset) + 1 - taps.size();
    for (int channel = 0; channel < channels; ++channel)
    {
        const auto* history = inputBuffers[static_cast<size_t> (channel)].data();
        for (int i = 0; i < numFrames; ++i)
            output[channel][i] = static_cast<double> (
                bias + dsp::dotProduct (taps.data(), history + firstTap + static_cast<size_t> (i), taps.size()));
    }

    for (int channel = channels; channel < numOutputChannels; ++channel)
        std::fill (output[channel], output[channel] + std::max (numFrames, 0), 0.0);

    // Must come last, as the windows above count from the block's start.
    advanceInputOffset (numFrames);
}
} // namespace nam
