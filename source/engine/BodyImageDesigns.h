#pragma once

#include "engine/ConvolutionSlot.h"

#include <juce_core/juce_core.h>

#include <mutex>
#include <vector>

// The body images designed lately in this process. Every processor that
// plays the same samples at the same rate (the built-in image in each
// instance a host opens, the hundreds of processors a state test makes)
// takes one design, instead of measuring the image's loudness at every mix
// level again. Held through juce::SharedResourcePointer, so it lives while
// any body image does; any thread may ask.
class BodyImageDesigns
{
public:
    // What BodyImage::design (or BodyImage::check) makes of the file at the
    // rate: a copy of the one kept for the same samples at the same rate, or
    // a new one.
    bool design (const ResponseFile& file, double sampleRate, ConvolutionSlot::Design& designed, juce::String& whyNot);
    bool check (const ResponseFile& file, double sampleRate, ConvolutionSlot::Design& designed, juce::String& whyNot);

    // A few images at a few rates; the one used longest ago goes first.
    static constexpr size_t designsKept = 8;

private:
    struct Kept
    {
        std::vector<float> samples;
        double fileRate = 0.0, sampleRate = 0.0;
        bool withMixLevels = true;
        ConvolutionSlot::Design design;

        bool isFor (const ResponseFile& file, double rate, bool mixLevels) const noexcept;
    };

    bool keptOrNew (const ResponseFile& file, double sampleRate, bool withMixLevels, ConvolutionSlot::Design& designed,
                    juce::String& whyNot);
    bool findKept (const ResponseFile& file, double sampleRate, bool withMixLevels, ConvolutionSlot::Design& designed);

    std::mutex lock;
    std::vector<Kept> kept; // the one used last at the end
};
