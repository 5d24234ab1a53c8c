#pragma once

#include "model/dsp/History.h"
#include "model/dsp/PartitionedConvolver.h"
#include "model/dsp/WavReader.h"

#include <string>
#include <cstddef>
#include <vector>

namespace dsp
{
// Convolves a block with a recorded impulse response (a mono WAV file). The
// response is resampled to the target rate when the file's rate differs,
// scaled by -18 dB x 48000 / rate and cut to 8192 taps. Once prepared it
// convolves in the frequency domain, without latency; unprepared it runs
// the direct form, one dot product of the taps with the input history per
// output sample. Both give the same output within float rounding.
class ImpulseResponse : public History
{
public:
    // Problems with the file end up in getWavState(), not in exceptions;
    // only a usable() response may be processed.
    ImpulseResponse (const std::string& path, double sampleRate);
    ~ImpulseResponse() override = default;

    // Convolves input channel 0 and returns it on every output channel.
    double** process (const double* const* inputs, int numChannels, int numFrames) override;

    // Builds the fast convolution and sizes the outputs for blocks of up to
    // maxFrames, so that processing them does not allocate. Longer blocks
    // still work; only their outputs grow.
    void prepare (int numChannels, int maxFrames);

    WavLoadResult getWavState() const noexcept { return wavState; }
    // Read and non-empty: a file whose data chunk holds no samples leaves no taps.
    bool usable() const noexcept { return wavState == WavLoadResult::Success && ! irTaps.empty(); }
    const std::vector<float>& getTaps() const noexcept { return irTaps; }
    double getRawSampleRate() const noexcept { return rawSampleRate; }
    size_t getResampledLength() const noexcept { return resampledAudio.size(); }

    static constexpr size_t defaultMaxLength = 8192;

private:
    void setWeights();
    void processDirect (const double* const* inputs, int numChannels, int numFrames);
    void processFast (const double* input, int numFrames) noexcept;

    WavLoadResult wavState = WavLoadResult::NotLoaded;
    std::vector<float> rawAudio;
    double rawSampleRate = 0.0;
    std::vector<float> resampledAudio;
    double sampleRate = 0.0;
    size_t maxLength = defaultMaxLength;
    std::vector<float> irTaps;   // reversed: the last tap meets the current sample

    PartitionedConvolver convolver;
    std::vector<float> blockInput, blockOutput;
};
} // namespace dsp
