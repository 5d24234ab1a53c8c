/*
 * Makes test signals, measures them, moves them through WAV files, and runs programs in scratch
 * folders. The gain measurement builds on sine and rms, and the folder snapshot leaves out what
 * isNamedPipe recognises. Failures in the WAV helpers are reported through GoogleTest, while
 * runTool and the pipe functions report by their return values. No state is shared between calls
 * except what lies on disk.
 */
#include "SignalSupport.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <random>

namespace TestSupport
{
juce::AudioBuffer<float> sine (int channels, int numSamples, float frequencyHz, float amplitude, double sampleRate)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        // The phase comes from the index in double precision, so no rounding error builds up over
        // a long signal.
        const auto phase = juce::MathConstants<double>::twoPi * static_cast<double> (frequencyHz) * i / sampleRate;
        const auto value = amplitude * static_cast<float> (std::sin (phase));
        for (int channel = 0; channel < channels; ++channel)
            buffer.setSample (channel, i, value);
    }
    return buffer;
}

double rms (const float* samples, int numSamples)
{
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += static_cast<double> (samples[i]) * static_cast<double> (samples[i]);
    return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
}

std::vector<float> noise (size_t numSamples, float amplitude, unsigned int seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
    std::vector<float> samples (numSamples);
    for (auto& sample : samples)
        sample = distribution (random);
    return samples;
}

double steadyGainDb (const MonoStage& stage, float frequencyHz, float amplitude, double sampleRate, int blockSize)
{
    const auto length = static_cast<int> (sampleRate);
    const auto input = sine (1, length, frequencyHz, amplitude, sampleRate);
    auto output = input;

    // The last block may be shorter: 48000 samples in blocks of 512 end with one of 384. blockSize
    // must be positive or the loop never ends.
    for (int start = 0; start < length; start += blockSize)
        stage (output.getWritePointer (0, start), juce::jmin (blockSize, length - start));

    // At 48000 Hz the tail is samples 36000 to 47999, which gives the stage 0.75 s to settle.
    // Input and output are measured over the same span, so a partial cycle weighs on both; the
    // amplitude must not be zero, as the input's RMS is the divisor.
    const auto tail = length / 4;
    const auto offset = length - tail;
    return 20.0 * std::log10 (rms (output.getReadPointer (0, offset), tail) / rms (input.getReadPointer (0, offset), tail));
}

ScratchFolder::ScratchFolder()
    : folder (juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                  .getChildFile ("scratch")
                  .getNonexistentChildFile ("test", "", false))
{
    // The constructor's initialiser only picks an unused name; the folder, and "scratch" above it
    // if missing, exist from here on.
    folder.createDirectory();
}

ScratchFolder::~ScratchFolder()
{
    folder.deleteRecursively();
}

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bits)
{
    // A JUCE output stream opens an existing file at its end, so old contents would stay in front
    // of the new.
    file.deleteFile();
    auto stream = file.createOutputStream();
    ASSERT_NE (stream, nullptr);

    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate,
                                                static_cast<unsigned int> (audio.getNumChannels()), bits, {}, 0));
    ASSERT_NE (writer, nullptr);
    // The writer owns the stream once it has been created. Releasing before the null check would
    // leak the stream when creation fails; not releasing would delete it twice.
    stream.release();
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

WavContents readWav (const juce::File& file)
{
    WavContents contents;
    std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
    {
        // ASSERT macros need a void function, so the failure is recorded here and the caller gets
        // empty audio with a rate of 0.
        ADD_FAILURE() << "cannot read " << file.getFullPathName();
        return contents;
    }

    contents.sampleRate = reader->sampleRate;
    contents.bitsPerSample = reader->bitsPerSample;
    contents.usesFloatingPointData = reader->usesFloatingPointData;
    contents.audio.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&contents.audio, 0, contents.audio.getNumSamples(), 0, true, true);
    return contents;
}

ToolResult runTool (const juce::String& program, const juce::StringArray& arguments)
{
    juce::StringArray command { program };
    command.addArray (arguments);

    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {};

    ToolResult result;
    // Debug builds of the framework print its version banner at start-up.
    juce::StringArray lines;
    // Reading until the output ends comes before the wait: a program that fills the pipe while
    // nobody reads would never exit.
    for (const auto& line : juce::StringArray::fromLines (process.readAllProcessOutput()))
        if (! line.startsWith ("JUCE v"))
            lines.add (line);
    result.output = lines.joinIntoString ("\n");
    process.waitForProcessToFinish (60000);
    result.exitCode = static_cast<int> (process.getExitCode());
    return result;
}

bool makeNamedPipe (const juce::File& file)
{
    return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
}

bool isNamedPipe (const juce::File& file)
{
    struct stat info {};
    // lstat looks at the node itself, so a symbolic link to a pipe is not a pipe, and nothing is
    // opened.
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
}

std::map<juce::String, juce::MemoryBlock> regularFilesIn (const juce::File& folder)
{
    std::map<juce::String, juce::MemoryBlock> contents;
    // Pipes are skipped because opening one for reading blocks until a writer appears.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
        if (! isNamedPipe (file))
            file.loadFileAsData (contents[file.getFileName()]);
    return contents;
}
} // namespace TestSupport
