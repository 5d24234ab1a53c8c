#include "model/dsp/ImpulseResponse.h"
#include "dsp/DotProduct.h"
#include "dsp/ResampleCubic.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dsp
{
ImpulseResponse::ImpulseResponse (const std::string& path, double targetSampleRate)
    : sampleRate (targetSampleRate)
{
    wavState = loadWav (path, rawAudio, rawSampleRate);
    if (wavState == WavLoadResult::Success)
        setWeights();
}

ImpulseResponse::ImpulseResponse (std::vector<float> fileSamples, double fileSampleRate, double targetSampleRate)
    : wavState (WavLoadResult::Success),
      rawAudio (std::move (fileSamples)),
      rawSampleRate (fileSampleRate),
      sampleRate (targetSampleRate)
{
    setWeights();
}

void ImpulseResponse::setWeights()
{
    if (rawSampleRate != sampleRate)
    {
        // Zero on both sides: the first output lands on the response's first
        // sample, and both ends are interpolated towards silence. Only the
        // input the kept taps depend on is resampled, so a file claiming a
        // tiny rate cannot make the result huge.
        const auto ratio = rawSampleRate / sampleRate;
        const auto needed = std::ceil (static_cast<double> (maxLength + 2) * ratio) + 4.0;
        const auto inputLength = std::min (rawAudio.size(), needed > 0.0 ? static_cast<size_t> (std::min (needed, 1.0e12)) : 0);

        std::vector<float> padded;
        padded.reserve (inputLength + 2);
        padded.push_back (0.0f);
        padded.insert (padded.end(), rawAudio.begin(), rawAudio.begin() + static_cast<std::ptrdiff_t> (inputLength));
        if (inputLength == rawAudio.size())
            padded.push_back (0.0f);

        resampledAudio.clear();
        resampleCubic (padded, rawSampleRate, sampleRate, 0.0, resampledAudio);
    }
    else
    {
        resampledAudio = rawAudio;
    }

    const auto length = std::min (resampledAudio.size(), maxLength);

    // -18 dB, scaled so that the response's energy per second is the same
    // at every device rate.
    const auto gain = static_cast<float> (std::pow (10.0, -0.9) * 48000.0 / sampleRate);

    irTaps.resize (length);
    for (size_t i = 0; i < length; ++i)
        irTaps[length - 1 - i] = gain * resampledAudio[i];

    historyRequired = length > 0 ? length - 1 : 0;
}

double** ImpulseResponse::process (const double* const* inputs, int numChannels, int numFrames)
{
    prepareBuffers (numChannels, numFrames);
    updateHistory (inputs, numChannels, numFrames);

    const auto frames = static_cast<size_t> (std::max (numFrames, 0));
    const auto* first = history.data() + historyIndex - historyRequired;
    for (size_t i = 0; i < frames; ++i)
        outputs[0][i] = static_cast<double> (dotProduct (irTaps.data(), first + i, irTaps.size()));

    for (size_t channel = 1; channel < outputs.size(); ++channel)
        std::copy (outputs[0].begin(), outputs[0].end(), outputs[channel].begin());

    advanceHistory (numFrames);

    for (size_t channel = 0; channel < outputs.size(); ++channel)
        outputPointers[channel] = outputs[channel].data();
    return outputPointers.get();
}
} // namespace dsp
