#pragma once

#include "engine/DeviceSettings.h"
#include "engine/HandOff.h"
#include "io/ResponseFile.h"
#include "dsp/PartitionedConvolver.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// One zero-latency convolution whose response (an impulse response or a body
// image) can be replaced while playing. A load reads the file once, lets the
// owner's design turn its samples into taps for the device's rate, and hands
// the result to the audio thread, which crossfades from the old response to
// the new one. prepare builds the response again for a new rate from the
// samples kept in memory.
class ConvolutionSlot
{
public:
    // What a design makes of a file's samples at one rate.
    struct Design
    {
        std::vector<float> taps;        // natural order: taps[0] meets the current sample
        float gain = 1.0f;              // applied to the convolution's output
        std::vector<float> mixLevels;   // for the owner: its level correction across a mix
    };

    // Returns false (and says why) when the samples make no usable response.
    using Designer = std::function<bool (const ResponseFile&, double sampleRate, Design&, juce::String& whyNot)>;

    // A response ready to play at one rate.
    struct Response
    {
        std::shared_ptr<const ResponseFile> file;
        dsp::PartitionedConvolver convolver;
        float gain = 1.0f;
        std::vector<float> mixLevels;
        int length = 0;
        // Made by the checker at this rate, before the slot was first prepared.
        bool onlyChecked = false;
        double designedRate = 0.0;
    };

    // tailPhase: see dsp::PartitionedConvolver::setResponse; slots that play
    // side by side take different phases. checker, when given, stands in for
    // the designer until the first prepare: nothing plays the slot before
    // then and prepare designs its response again for the device's rate, so
    // a load needs to know only whether the samples make a response (the
    // checker fails as the designer would), not what playing it takes.
    explicit ConvolutionSlot (Designer design, int tailPhase = 0, Designer checker = {});

    // Message thread. Loads the file at `file` and shows it as `path` (the
    // built-in image shows an empty path). A load of the file that is
    // playing, unchanged on disk, does nothing. On failure nothing changes.
    bool load (const juce::String& path, const juce::String& file, juce::String& whyNot);
    // Message thread. Plays samples already in memory (a saved state's copy
    // of a file that may be gone) and shows them as `path`. On failure
    // nothing changes.
    bool load (const juce::String& path, std::shared_ptr<const ResponseFile> source, juce::String& whyNot);
    // Message thread. No response any more: the input passes (after a
    // crossfade) and the path is empty.
    void clear();
    // The samples loaded last, or null.
    std::shared_ptr<const ResponseFile> getFile() const;

    // The path of the file loaded last, as given to load.
    juce::String getPath() const;

    // prepareToPlay: adopts what is pending and rebuilds the response for the
    // rate from its samples.
    void prepare (double sampleRate, int blockSize);

    // Audio thread, first thing in a block. A new response hears the input
    // for as long as it lasts before it crossfades in, so that it takes
    // over with the history the old one has: a swap neither replays nor
    // starts from silence.
    void adoptPending() noexcept;

    // Audio thread: output = gain x (the response convolved with input), or
    // the input itself while there is no response; crossfaded while a new
    // response comes in. input and output may be the same array.
    void process (const float* input, float* output, int numSamples) noexcept;

    // Audio thread: the response hears the input, but nobody hears the
    // response (its owner plays it at 0 %). The input is fed in whole
    // partitions, so tiny blocks cost little; a crossfade ends at once.
    void listen (const float* input, int numSamples) noexcept;

    // Audio thread: this block's input never reached the slot (the owner
    // skipped it). The next process starts from silence, so what was
    // played before the gap never sounds again.
    void skip (int numSamples) noexcept;

    // Audio thread: the response playing, or null.
    const Response* current() const noexcept { return handOff.current(); }

    static constexpr double crossfadeSeconds = 0.05;

private:
    std::unique_ptr<Response> build (std::shared_ptr<const ResponseFile> file, DeviceSettings::Values settings,
                                     juce::String& whyNot) const;
    static void convolve (Response* response, const float* input, float* output, int numSamples) noexcept;
    void clearHistories() noexcept;
    void restartIfInterrupted() noexcept;
    void feedHeard() noexcept;

    Designer design, check;
    int tailPhase = 0;
    HandOff<Response> handOff;
    DeviceSettings deviceSettings;

    // The file loaded last (what getPath shows and a load compares with).
    mutable std::mutex fileLock;
    std::shared_ptr<const ResponseFile> loadedFile;
    juce::String loadedPath;

    std::vector<float> fadingOut, fadingIn;
    bool interrupted = false;

    // What listen has taken in but not yet fed to the response.
    std::vector<float> heard, heardOutput;
    int heardCount = 0;
};
