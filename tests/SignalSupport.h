#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <map>
#include <vector>

// What every test shares, down to the DSP layer's: signals, measures, WAV
// files, scratch folders and the project's programs. No GUI, no processor.
namespace TestSupport
{
juce::AudioBuffer<float> sine (int channels, int numSamples, float frequencyHz, float amplitude,
                               double sampleRate = 48000.0);

// Runs a one-second sine through a mono stage in blocks of blockSize and
// returns the steady-state gain in dB (RMS over the last quarter second).
using MonoStage = std::function<void (float* samples, int numSamples)>;
double steadyGainDb (const MonoStage& stage, float frequencyHz, float amplitude = 0.1f,
                     double sampleRate = 48000.0, int blockSize = 512);

double rms (const float* samples, int numSamples);

// Uniform white noise in [-amplitude, amplitude], the same for the same seed.
std::vector<float> noise (size_t numSamples, float amplitude, unsigned int seed);

// A fresh folder under the test's home, removed when the object goes.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    const juce::File& path() const { return folder; }

private:
    juce::File folder;
};

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bits = 32);

struct WavContents
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    unsigned int bitsPerSample = 0;
    bool usesFloatingPointData = false;
};
WavContents readWav (const juce::File& file);

// Runs one of the project's programs and collects its exit code and output
// (standard output and error; the framework's debug banner left out). The
// program inherits the test's temporary home.
struct ToolResult
{
    int exitCode = -1;
    juce::String output;
};
ToolResult runTool (const juce::String& program, const juce::StringArray& arguments);

// A named pipe at the path (a node that is not a regular file), for tests
// that check a tool never replaces such a node with a file.
bool makeNamedPipe (const juce::File& file);
bool isNamedPipe (const juce::File& file);

// Every regular file directly in a folder, by name, with its bytes: taken
// before and after a run, it shows whether the run touched any.
std::map<juce::String, juce::MemoryBlock> regularFilesIn (const juce::File& folder);
} // namespace TestSupport
