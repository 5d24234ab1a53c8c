#pragma once

#include "dsp/History.h"
#include "io/WavReader.h"

#include <string>
#include <cstddef>
#include <vector>

namespace dsp
{
// Convolves a block with a recorded impulse response (a mono WAV file). The
// response is resampled to the target rate when the file's rate differs,
// scaled by -18 dB x 48000 / rate and cut to 8192 taps. It convolves in the
// direct form, one dot product of the taps with the input history per
// output sample; the chain plays its taps through a dsp::PartitionedConvolver,
// which gives the same output without that cost.
class ImpulseResponse : public History
{
public:
    // Problems with the file end up in getWavState(), not in exceptions;
    // only a usable() response may be processed.
    ImpulseResponse (const std::string& path, double sampleRate);

    // The same from samples already read from a file at fileSampleRate.
    ImpulseResponse (std::vector<float> fileSamples, double fileSampleRate, double sampleRate);
    ~ImpulseResponse() override = default;

    // Convolves input channel 0 and returns it on every output channel.
    double** process (const double* const* inputs, int numChannels, int numFrames) override;

    WavLoadResult getWavState() const noexcept { return wavState; }
    // Read and non-empty: a file whose data chunk holds no samples leaves no taps.
    bool usable() const noexcept { return wavState == WavLoadResult::Success && ! irTaps.empty(); }
    const std::vector<float>& getTaps() const noexcept { return irTaps; }
    double getRawSampleRate() const noexcept { return rawSampleRate; }
    size_t getResampledLength() const noexcept { return resampledAudio.size(); }

    static constexpr size_t defaultMaxLength = 8192;

private:
    void setWeights();

    WavLoadResult wavState = WavLoadResult::NotLoaded;
    std::vector<float> rawAudio;
    double rawSampleRate = 0.0;
    std::vector<float> resampledAudio;
    double sampleRate = 0.0;
    size_t maxLength = defaultMaxLength;
    std::vector<float> irTaps;   // reversed: the last tap meets the current sample
};
} // namespace dsp
