#include "OfflineRenderer.h"

#include "app/OfflineRunner.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
[[noreturn]] void ioError (const juce::String& message)
{
    throw ToolError (ToolError::Kind::io, message);
}
} // namespace

OfflineRenderer::OfflineRenderer (juce::AudioProcessor& processorToRun)
    : processor (processorToRun)
{
}

void OfflineRenderer::render (WavInputFile& input, const OutputFile& output,
                              int blockSize, int inputChannels, int outputChannels)
{
    const auto sampleRate = input.getSampleRate();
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

    OfflineRunner runner (processor);
    if (! runner.prepare ({ sampleRate, blockSize, inputChannels, outputChannels }))
        throw ToolError (ToolError::Kind::usage, "the processor refuses " + juce::String (inputChannels)
                                                     + " input and " + juce::String (outputChannels)
                                                     + " output channel(s)");

    runner.beforeEachBlock = [this] (juce::int64 framesDone)
    {
        if (beforeEachBlock)
            beforeEachBlock (framesDone);
        return true;
    };
    runner.afterEachBlock = afterEachBlock;

    // A mono file feeds channel 0; a second input channel only carries the
    // file's second channel when there is one.
    juce::AudioBuffer<float> fileBlock (fileChannels, blockSize);
    const auto readFile = [&] (juce::AudioBuffer<float>& block, juce::int64, int numFrames)
    {
        fileBlock.setSize (fileChannels, numFrames, false, false, true);
        input.readNext (fileBlock, numFrames);
        block.copyFrom (0, 0, fileBlock, 0, 0, numFrames);
        if (inputChannels == 2 && fileChannels >= 2)
            block.copyFrom (1, 0, fileBlock, 1, 0, numFrames);
    };
    const auto writeFile = [&] (const juce::AudioBuffer<float>& block, int startInBlock, int numFrames)
    {
        if (! writer->writeFromAudioSampleBuffer (block, startInBlock, numFrames))
        {
            output.throwIfFailed();
            ioError ("write error in " + target.getFullPathName());
        }
    };

    // The output lines up with the input and is as long, whatever latency
    // the processor reports.
    runner.play (input.getLengthInFrames(), readFile, writeFile);

    runner.release();
    if (afterLastBlock)
        afterLastBlock();

    writer.reset(); // completes the header; the caller commits the file
    output.throwIfFailed();
}
