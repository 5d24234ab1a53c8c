#pragma once

#include <memory>
#include <cstddef>
#include <vector>

namespace dsp
{
// A block processor with its own output storage: process returns an array
// of per-channel output pointers that stay valid until the next call.
class DSP
{
public:
    DSP() = default;
    virtual ~DSP() = default;

    DSP (const DSP&) = delete;
    DSP& operator= (const DSP&) = delete;

    virtual double** process (const double* const* inputs, int numChannels, int numFrames) = 0;

    // Sizes the outputs; allocates only when the channel count or the block
    // length changes.
    virtual void prepareBuffers (int numChannels, int numFrames);

protected:
    std::vector<std::vector<double>> outputs;
    std::unique_ptr<double*[]> outputPointers;
    size_t outputPointerCount = 0;
};
} // namespace dsp
