#include "app/OfflineRunner.h"

namespace
{
juce::AudioChannelSet channelSetFor (int channels)
{
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}
} // namespace

OfflineRunner::OfflineRunner (juce::AudioProcessor& processorToRun)
    : processor (processorToRun)
{
}

bool OfflineRunner::prepare (const Layout& newLayout)
{
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (channelSetFor (newLayout.inputChannels));
    buses.outputBuses.add (channelSetFor (newLayout.outputChannels));
    if (! processor.setBusesLayout (buses))
        return false;

    layout = newLayout;
    processor.setRateAndBufferSizeDetails (layout.sampleRate, layout.blockSize);
    processor.prepareToPlay (layout.sampleRate, layout.blockSize);
    latencySamples = juce::jmax (0, processor.getLatencySamples());
    block.setSize (juce::jmax (layout.inputChannels, layout.outputChannels), layout.blockSize);
    return true;
}

bool OfflineRunner::play (juce::int64 inputFrames, const Input& input, const Output& output, Latency latency)
{
    const auto delay = latency == Latency::compensated ? static_cast<juce::int64> (latencySamples) : juce::int64 { 0 };
    const auto framesToPlay = inputFrames + delay;
    auto framesToDrop = delay;

    for (juce::int64 position = 0; position < framesToPlay; position += layout.blockSize)
    {
        if (beforeEachBlock && ! beforeEachBlock (position))
            return false;

        const auto numFrames = static_cast<int> (juce::jmin<juce::int64> (layout.blockSize, framesToPlay - position));
        const auto fromInput = static_cast<int> (juce::jlimit<juce::int64> (0, numFrames, inputFrames - position));

        block.setSize (block.getNumChannels(), numFrames, false, false, true);
        block.clear();
        if (fromInput > 0 && input)
            input (block, position, fromInput);

        processor.processBlock (block, midi);

        const auto dropped = static_cast<int> (juce::jmin<juce::int64> (framesToDrop, numFrames));
        framesToDrop -= dropped;
        if (dropped < numFrames && output)
            output (block, dropped, numFrames - dropped);

        if (afterEachBlock)
            afterEachBlock (position + numFrames);
    }
    return true;
}

void OfflineRunner::release()
{
    processor.releaseResources();
}
