#include "OfflineRenderer.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
[[noreturn]] void ioError (const juce::String& message)
{
    throw ToolError (ToolError::Kind::io, message);
}

juce::AudioChannelSet channelSetFor (int channels)
{
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}
} // namespace

OfflineRenderer::OfflineRenderer (juce::AudioProcessor& processorToRun)
    : processor (processorToRun)
{
}

void OfflineRenderer::setLayout (int inputChannels, int outputChannels)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSetFor (inputChannels));
    layout.outputBuses.add (channelSetFor (outputChannels));

    if (! processor.setBusesLayout (layout))
        throw ToolError (ToolError::Kind::usage, "the processor refuses " + juce::String (inputChannels)
                                                         + " input and " + juce::String (outputChannels)
                                                         + " output channel(s)");
}

void OfflineRenderer::render (WavInputFile& input, const OutputFile& output,
                              int blockSize, int inputChannels, int outputChannels)
{
    const auto sampleRate = input.getSampleRate();
    const auto totalSamples = input.getLengthInFrames();
    const auto fileChannels = input.getNumChannels();
    const auto& target = output.getTarget();

    std::unique_ptr<juce::AudioFormatWriter> writer;
    {
        auto outputStream = output.createStream();
        writer.reset (juce::WavAudioFormat().createWriterFor (outputStream.get(), sampleRate,
                                                               static_cast<unsigned int> (outputChannels),
                                                               32, {}, 0));
        if (writer == nullptr)
            ioError ("cannot create a WAV writer for " + target.getFullPathName());
        outputStream.release(); // the writer owns the stream now
    }

    setLayout (inputChannels, outputChannels);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    // A processor that reports latency is run that much past the end of the
    // file on silence, and the start of its output is dropped, so that the
    // result lines up with the input and is as long.
    const auto latency = static_cast<juce::int64> (juce::jmax (0, processor.getLatencySamples()));
    auto toDrop = latency;

    const auto bufferChannels = juce::jmax (inputChannels, outputChannels);
    juce::AudioBuffer<float> fileBlock (fileChannels, blockSize);
    juce::AudioBuffer<float> deviceBlock (bufferChannels, blockSize);
    juce::MidiBuffer midi;

    for (juce::int64 position = 0; position < totalSamples + latency; position += blockSize)
    {
        const auto numSamples = static_cast<int> (juce::jmin<juce::int64> (blockSize, totalSamples + latency - position));
        const auto fromFile = static_cast<int> (juce::jlimit<juce::int64> (0, numSamples, totalSamples - position));

        fileBlock.setSize (fileChannels, numSamples, false, false, true);
        fileBlock.clear();
        if (fromFile > 0)
            input.readNext (fileBlock, fromFile);

        // A mono file feeds channel 0; a second input channel only carries
        // the file's second channel when there is one.
        deviceBlock.setSize (bufferChannels, numSamples, false, false, true);
        deviceBlock.clear();
        deviceBlock.copyFrom (0, 0, fileBlock, 0, 0, numSamples);
        if (inputChannels == 2 && fileChannels >= 2)
            deviceBlock.copyFrom (1, 0, fileBlock, 1, 0, numSamples);

        if (beforeEachBlock)
            beforeEachBlock (position);

        processor.processBlock (deviceBlock, midi);

        const auto dropped = static_cast<int> (juce::jmin<juce::int64> (toDrop, numSamples));
        toDrop -= dropped;
        if (dropped < numSamples && ! writer->writeFromAudioSampleBuffer (deviceBlock, dropped, numSamples - dropped))
        {
            output.throwIfFailed();
            ioError ("write error in " + target.getFullPathName());
        }

        if (afterEachBlock)
            afterEachBlock (position + numSamples);
    }

    processor.releaseResources();
    if (afterLastBlock)
        afterLastBlock();

    writer.reset(); // completes the header; the caller commits the file
    output.throwIfFailed();
}
