#include "OfflineRenderer.h"

#include "common/OutputTarget.h"

#include "engine/StateDocument.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
[[noreturn]] void ioError (const juce::String& message)
{
    throw RenderError (RenderError::Kind::io, message);
}

juce::AudioChannelSet channelSetFor (int channels)
{
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

std::unique_ptr<juce::AudioFormatReader> openWav (const juce::File& input)
{
    if (! input.existsAsFile())
        ioError ("input file not found: " + input.getFullPathName());

    auto stream = input.createInputStream();
    if (stream == nullptr)
        ioError ("cannot open input file: " + input.getFullPathName());

    std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (stream.release(), true));
    if (reader == nullptr || reader->sampleRate <= 0.0 || reader->numChannels == 0)
        ioError ("not a readable WAV file: " + input.getFullPathName());

    return reader;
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
        throw RenderError (RenderError::Kind::usage, "the processor refuses " + juce::String (inputChannels)
                                                         + " input and " + juce::String (outputChannels)
                                                         + " output channel(s)");
}

void OfflineRenderer::render (const juce::File& input, const juce::File& output,
                              int blockSize, int inputChannels, int outputChannels)
{
    if (input == output || (output.exists() && input.exists() && input.getLinkedTarget() == output.getLinkedTarget()))
        throw RenderError (RenderError::Kind::usage, "OUTPUT must not be the INPUT file");

    const auto reader = openWav (input);
    const auto sampleRate = reader->sampleRate;
    const auto totalSamples = reader->lengthInSamples;
    const auto fileChannels = static_cast<int> (reader->numChannels);

    if (output.isDirectory())
        ioError ("output is a folder: " + output.getFullPathName());
    if (! isReplaceableOutput (output))
        ioError ("output is not a regular file (a device or a pipe?): " + output.getFullPathName());

    // Written next to the target and moved over it only when complete, so a
    // failed render never leaves a half-written or destroyed output file.
    juce::TemporaryFile temporary (output);
    std::unique_ptr<juce::AudioFormatWriter> writer;
    {
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr || stream->failedToOpen())
            ioError ("cannot write output file: " + output.getFullPathName());

        std::unique_ptr<juce::OutputStream> outputStream (stream.release());
        writer.reset (juce::WavAudioFormat().createWriterFor (outputStream.get(), sampleRate,
                                                               static_cast<unsigned int> (outputChannels),
                                                               32, {}, 0));
        if (writer == nullptr)
            ioError ("cannot create a WAV writer for " + output.getFullPathName());
        outputStream.release(); // the writer owns the stream now
    }

    setLayout (inputChannels, outputChannels);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto bufferChannels = juce::jmax (inputChannels, outputChannels);
    juce::AudioBuffer<float> fileBlock (fileChannels, blockSize);
    juce::AudioBuffer<float> deviceBlock (bufferChannels, blockSize);
    juce::MidiBuffer midi;

    for (juce::int64 position = 0; position < totalSamples; position += blockSize)
    {
        const auto numSamples = static_cast<int> (juce::jmin<juce::int64> (blockSize, totalSamples - position));

        fileBlock.setSize (fileChannels, numSamples, false, false, true);
        if (! reader->read (&fileBlock, 0, numSamples, position, true, true))
            ioError ("read error in " + input.getFullPathName());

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

        if (! writer->writeFromAudioSampleBuffer (deviceBlock, 0, numSamples))
            ioError ("write error in " + output.getFullPathName());

        if (afterEachBlock)
            afterEachBlock (position + numSamples);
    }

    processor.releaseResources();
    if (afterLastBlock)
        afterLastBlock();

    if (! writer->flush())
        ioError ("write error in " + output.getFullPathName());
    writer.reset();

    if (! temporary.overwriteTargetFileWithTemporary())
        ioError ("cannot replace output file: " + output.getFullPathName());
}

bool OfflineRenderer::restoreState (const juce::File& stateFile)
{
    juce::MemoryBlock data;
    if (! stateFile.existsAsFile() || ! stateFile.loadFileAsData (data))
        ioError ("cannot read state file: " + stateFile.getFullPathName());

    const auto xml = StateDocument::read (data.getData(), static_cast<int> (data.getSize()));
    processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
    return xml != nullptr && xml->hasTagName ("Parameters");
}

void OfflineRenderer::saveState (const juce::File& stateFile)
{
    juce::MemoryBlock data;
    processor.getStateInformation (data);
    if (! stateFile.replaceWithData (data.getData(), data.getSize()))
        ioError ("cannot write state file: " + stateFile.getFullPathName());
}
