#pragma once

namespace nam
{
// Base of every neural model: channel counts, sample rates, the loudness
// and levels read from the model file, and block processing. Samples in and
// out are 64-bit; a block is an array of per-channel pointers.
class DSP
{
public:
    static constexpr int maxChannels = 64;

    // Throws std::runtime_error when a channel count is not positive or
    // above maxChannels.
    DSP (int numInputChannels, int numOutputChannels, double expectedSampleRate);
    virtual ~DSP() = default;

    DSP (const DSP&) = delete;
    DSP& operator= (const DSP&) = delete;

    // Makes sure a block size is set (4096 when none was), then runs
    // warmUpSamples() of silence through the model.
    virtual void warmUp();

    // Reads numInputChannels input pointers and writes all numFrames samples
    // of numOutputChannels output pointers. This base passes the shared
    // channels through and silences the rest.
    virtual void process (const double* const* input, double* const* output, int numFrames);

    // Records the host's rate (no model here resamples) and block size, then warms up.
    virtual void reset (double sampleRate, int maxBlockSize);

    // Forgets past input, as if silence had been played for ever; never
    // allocates, so the audio thread may call it. This base keeps none.
    virtual void clearHistory() noexcept {}

    virtual int warmUpSamples() const;
    virtual void setMaxBlockSize (int size);

    void setLoudness (double value);
    void setInputLevel (double dBu);
    void setOutputLevel (double dBu);

    struct Level
    {
        bool given = false;
        float dBu = 0.0f;
    };

    bool hasLoudnessValue() const noexcept { return hasLoudness; }
    double getLoudness() const noexcept { return loudness; }
    double getExpectedSampleRate() const noexcept { return expectedSampleRate; }
    bool hasHostRate() const noexcept { return hasHostSampleRate; }
    double getHostSampleRate() const noexcept { return hostSampleRate; }
    int getMaxBlockSize() const noexcept { return maxBlockSize; }
    int getNumInputChannels() const noexcept { return numInputChannels; }
    int getNumOutputChannels() const noexcept { return numOutputChannels; }
    Level getInputLevel() const noexcept { return inputLevel; }
    Level getOutputLevel() const noexcept { return outputLevel; }

protected:
    bool hasLoudness = false;
    double loudness = 0.0;
    double expectedSampleRate = -1.0;
    bool hasHostSampleRate = false;
    double hostSampleRate = -1.0;
    int maxBlockSize = 0;
    int numInputChannels = 1;
    int numOutputChannels = 1;
    Level inputLevel;
    Level outputLevel;
};
} // namespace nam
