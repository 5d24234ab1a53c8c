#pragma once

#include "engine/ConvolutionSlot.h"
#include "dsp/WetLoudnessMatch.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <mutex>
#include <vector>

// The body image: the difference between a guitar's pickup and a microphone
// in front of it, as a filter. The chain's signal is convolved with the
// image (no latency) and mixed with itself by `bodyMix`; the image is
// scaled to the loudness of no filter for a guitar through the chain, and
// each mix in between is corrected to that loudness too, so the mix changes
// the colour, not the level. A guitar far brighter or darker than that one
// comes out of the image louder or quieter, so while the image plays the
// stage also measures both on what is playing and trims the image (slowly,
// within bounds, holding still while the strings are quiet) to the dry
// signal's loudness.
//
// The mix moves smoothly; a new image crossfades with the old one once it
// has heard the input for as long as it lasts; the image listens at 0 %
// too, and one the chain skipped (the "Acoustic" footswitch off) starts
// again from silence, never from what it heard before.
class BodyImage
{
public:
    BodyImage();

    // Message thread. On failure nothing changes and whyNot says why. An
    // empty path names the built-in steel-string image, nylonImage the
    // built-in nylon-string one; anything else is a file.
    bool loadImage (const juce::String& path, juce::String& whyNot);
    // Plays an image's samples kept in memory (a saved state's copy of a file
    // that may be gone), shown as path.
    bool loadImage (const juce::String& path, std::shared_ptr<const ResponseFile> samples, juce::String& whyNot)
    {
        return slot.load (path, std::move (samples), whyNot);
    }
    // The samples of the image playing (or about to), or null.
    std::shared_ptr<const ResponseFile> getImageFile() const { return slot.getFile(); }

    // The samples of the built-in images (the program's own, from memory);
    // the stage plays the steel-string one while no other image is loaded.
    void setBuiltInImages (std::shared_ptr<const ResponseFile> steel, std::shared_ptr<const ResponseFile> nylon);

    // The image as loadImage was given it: a file of the user's, nylonImage,
    // or empty for the built-in steel-string image.
    juce::String getImagePath() const { return slot.getPath(); }

    // Built-in images are named, not located, so that a state naming one
    // plays it on any machine.
    static constexpr const char* nylonImage = "built-in:nylon";
    // The built-in images: "" (steel strings) and nylonImage.
    static bool isBuiltIn (const juce::String& path) { return path.isEmpty() || path == nylonImage; }

    // prepareToPlay: adopts what is pending and rebuilds the image for the rate.
    void prepare (double sampleRate, int blockSize);

    // Audio thread, first thing in a block.
    void adoptPending() noexcept { slot.adoptPending(); }

    // Audio thread: channel 0 becomes (1 - m) dry + m wet, m = mixPercent /
    // 100 reached within mixRampSeconds. At 0 % (once there) or without an
    // image the samples are left exactly as they are.
    void process (float* channel0, int numSamples, float mixPercent) noexcept;

    // Audio thread: the chain skipped the stage for this block.
    void skip (int numSamples) noexcept;

    // The trim the stage gives the image for the guitar playing, in dB.
    float getLoudnessTrimDb() const noexcept { return juce::Decibels::gainToDecibels (loudnessMatch.getGain()); }

    bool hasActiveImage() const noexcept { return slot.current() != nullptr; }

    // The image at a rate, loudness-matched, with its level correction over
    // the mix (mixLevelSteps + 1 gains from 0 to 100 %). Made afresh; the
    // stage takes its designs from BodyImageDesigns, which keeps them.
    static bool design (const ResponseFile& file, double sampleRate, ConvolutionSlot::Design& designed,
                        juce::String& whyNot);
    // The same but for the level correction, which takes ten times as long
    // and is not needed before the stage is prepared (only the 0 % level).
    static bool check (const ResponseFile& file, double sampleRate, ConvolutionSlot::Design& designed,
                       juce::String& whyNot);

    // The longest image kept, in seconds at any rate.
    static constexpr double longestImageSeconds = 0.25;
    static constexpr double mixRampSeconds = 0.02;
    static constexpr int mixLevelSteps = 10;

private:
    static bool designImage (const ResponseFile& file, double sampleRate, bool withMixLevels,
                             ConvolutionSlot::Design& designed, juce::String& whyNot);
    static float levelCorrection (const std::vector<float>& levels, float mix) noexcept;

    ConvolutionSlot slot;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> mix;
    bool mixFollowsAtOnce = true;
    std::vector<float> wet;
    WetLoudnessMatch loudnessMatch;
    // The image the loudness match last heard, and how long the slot's
    // crossfade to a new one lasts at the prepared rate.
    const void* imageHeard = nullptr;
    int crossfadeSamples = 0;

    mutable std::mutex builtInLock;
    std::shared_ptr<const ResponseFile> builtInSteel, builtInNylon;
};
