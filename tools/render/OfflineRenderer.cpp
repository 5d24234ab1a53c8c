/*
 * Connects a WAV reader, a processor and a WAV writer through an OfflineRunner. The runner drives
 * the loop and calls back for each block: one function fills its input from the file, another
 * writes out the samples it hands over. The caller's own hooks are passed on around those blocks.
 * Failures surface as exceptions, so reaching the end of render() means that the header is
 * complete and no write failure was recorded.
 */
#include "OfflineRenderer.h"

#include "app/OfflineRunner.h"
#include "io/WavWriter.h"

#include <vector>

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

    const WavWriter::Format format { outputChannels, sampleRate, 32, WavWriter::Encoding::ieeeFloat };
    if (! WavWriter::canWrite (format))
        ioError ("cannot create a WAV writer for " + target.getFullPathName());
    WavWriter writer (output.createStream(), format, WavWriter::Layout::growable);

    OfflineRunner runner (processor);
    if (! runner.prepare ({ sampleRate, blockSize, inputChannels, outputChannels }))
        throw ToolError (ToolError::Kind::usage, "the processor refuses " + juce::String (inputChannels)
                                                     + " input and " + juce::String (outputChannels)
                                                     + " output channel(s)");

    // The runner's hook returns a value and the public one does not, hence the wrapper. The test
    // matters because calling an empty std::function throws.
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
        // The last argument keeps the existing allocation when the size shrinks, as for a shorter
        // final block. All the file's channels are kept here because readNext() fills every one,
        // even those the processor is not given.
        fileBlock.setSize (fileChannels, numFrames, false, false, true);
        input.readNext (fileBlock, numFrames);
        block.copyFrom (0, 0, fileBlock, 0, 0, numFrames);
        if (inputChannels == 2 && fileChannels >= 2)
            block.copyFrom (1, 0, fileBlock, 1, 0, numFrames);
    };
    std::vector<const float*> toWrite (static_cast<size_t> (outputChannels));
    const auto writeFile = [&] (const juce::AudioBuffer<float>& block, int startInBlock, int numFrames)
    {
        // The pointers are fetched anew on each call, since both the block's samples and the start
        // offset can differ.
        for (int channel = 0; channel < outputChannels; ++channel)
            toWrite[static_cast<size_t> (channel)] = block.getReadPointer (channel, startInBlock);
        if (! writer.write (toWrite.data(), numFrames))
        {
            // Asked first because it can give the recorded reason; the general message below is
            // for a failed write that left no record.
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

    writer.finish(); // completes the header; the caller commits the file
    // Checked again after finish(), whose own writes can fail too.
    output.throwIfFailed();
}
