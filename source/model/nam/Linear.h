#pragma once

#include "model/nam/Buffer.h"

#include <cstddef>
#include <vector>

namespace nam
{
// A finite impulse response model: y[n] = bias + sum of w[j] * x[n - j] over
// the receptive field, applied to each input channel that has a matching
// output channel.
class Linear : public Buffer
{
public:
    // weights: the taps w[0] (current sample) .. w[receptiveField - 1], then
    // the bias when hasBias. Throws std::runtime_error for non-positive
    // channel counts or a weight count that does not match.
    Linear (int numInputChannels, int numOutputChannels, int receptiveField, bool hasBias,
            const std::vector<float>& weights, double expectedSampleRate);
    ~Linear() override = default;

    void process (const double* const* input, double* const* output, int numFrames) override;

    const std::vector<float>& getTaps() const noexcept { return taps; }
    float getBias() const noexcept { return bias; }

    // Throws the mismatch error unless weights hold the taps and the bias.
    static void checkWeightCount (size_t numWeights, int receptiveField, bool hasBias);

private:
    static int checkedField (int inputChannels, int outputChannels, int field, size_t numWeights, bool hasBias);

    // The weights reversed: taps[k] = w[receptiveField - 1 - k], so they
    // line up with the input buffer oldest sample first.
    std::vector<float> taps;
    float bias = 0.0f;
};
} // namespace nam
