#include "capture/CaptureChain.h"

#include "app/CorvaneProcessor.h"
#include "engine/ParamIDs.h"

#include <algorithm>

namespace CaptureChain
{
namespace
{
constexpr int blocksPerProgressCall = 64;

// The body image's mix at 0 for the object's life, then back where it was.
class BodyImageOff
{
public:
    explicit BodyImageOff (CorvaneProcessor& processor)
        : mix (processor.parameters.getParameter (ParamIDs::bodyMix))
    {
        if (mix == nullptr)
            return;
        before = mix->getValue();
        mix->setValueNotifyingHost (mix->convertTo0to1 (0.0f));
    }

    ~BodyImageOff()
    {
        if (mix != nullptr)
            mix->setValueNotifyingHost (before);
    }

    BodyImageOff (const BodyImageOff&) = delete;
    BodyImageOff& operator= (const BodyImageOff&) = delete;

private:
    juce::RangedAudioParameter* mix = nullptr;
    float before = 0.0f;
};
} // namespace

juce::Result render (CorvaneProcessor& processor, const std::vector<float>& pickup, double sampleRate,
                     std::vector<float>& chainOutput, const BodyCapture::Progress& progress)
{
    chainOutput.clear();
    if (pickup.empty())
        return juce::Result::fail ("the pickup recording holds no samples");
    if (! (sampleRate > 0.0))
        return juce::Result::fail ("the pickup recording has no sample rate");

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    if (! processor.setBusesLayout (layout))
        return juce::Result::fail ("the processor refuses one input and two output channels");

    const BodyImageOff bodyImageOff (processor);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    // Run past the end by the processor's latency (the capo's quality mode)
    // and drop as much from the start, so the output lines up with the pickup.
    const auto latency = static_cast<size_t> (std::max (0, processor.getLatencySamples()));
    chainOutput.resize (pickup.size());
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    const auto total = pickup.size();
    auto blocksDone = 0;

    for (size_t position = 0; position < total + latency; position += blockSize)
    {
        if (progress && blocksDone++ % blocksPerProgressCall == 0
            && ! progress (static_cast<double> (std::min (position, total)) / static_cast<double> (total)))
        {
            processor.releaseResources();
            chainOutput.clear();
            return juce::Result::fail ("cancelled");
        }

        const auto numSamples = static_cast<int> (std::min<size_t> (blockSize, total + latency - position));
        block.setSize (2, numSamples, false, false, true);
        block.clear();
        if (position < total)
            block.copyFrom (0, 0, pickup.data() + position, static_cast<int> (std::min<size_t> (static_cast<size_t> (numSamples), total - position)));

        processor.processBlock (block, midi);

        const auto* left = block.getReadPointer (0);
        const auto* right = block.getReadPointer (1);
        for (int i = 0; i < numSamples; ++i)
        {
            const auto at = position + static_cast<size_t> (i);
            if (at >= latency && at - latency < total)
                chainOutput[at - latency] = static_cast<float> (0.5 * (static_cast<double> (left[i]) + static_cast<double> (right[i])));
        }
    }

    processor.releaseResources();
    if (progress && ! progress (1.0))
    {
        chainOutput.clear();
        return juce::Result::fail ("cancelled");
    }
    return juce::Result::ok();
}
} // namespace CaptureChain
