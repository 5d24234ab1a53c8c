/*
 * Draws a rotary knob by picking a frame from the strip, scaling it to the display's physical
 * pixels and copying it out. setFilmstrip fixes the frame size and count, frameIndexFor maps the
 * position to a frame, and scaledFrame caches the results by pixel size.
 */
#include "ui/FilmstripKnobLookAndFeel.h"

#include "ui/PictureScaler.h"
#include "ui/ScaledPictures.h"

#include <cmath>

FilmstripKnobLookAndFeel::~FilmstripKnobLookAndFeel()
{
    scaledFrames.clear();
    filmstrip = {};
}

void FilmstripKnobLookAndFeel::setFilmstrip (const juce::Image& image)
{
    filmstrip = image;
    // Cached frames were cut from the previous strip and must not outlive it.
    scaledFrames.clear();
    if (image.isValid() && image.getWidth() > 0)
    {
        frameSize = image.getWidth();
        // A strip 100 wide and 6450 high has 64 frames, the last 50 rows being unused. One shorter
        // than it is wide has none, and the default knob is drawn.
        numFrames = image.getHeight() / image.getWidth();
    }
}

int FilmstripKnobLookAndFeel::frameIndexFor (float sliderPosProportional) const noexcept
{
    // std::round rounds halves away from zero: 63.5 shows frame 64.
    const auto index = static_cast<int> (std::round (static_cast<float> (numFrames - 1) * sliderPosProportional));
    // Positions outside 0 to 1 land on the end frames; the inner jmax keeps the upper limit from
    // falling to -1 without frames.
    return juce::jlimit (0, juce::jmax (0, numFrames - 1), index);
}

void FilmstripKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                 float sliderPosProportional, float rotaryStartAngle,
                                                 float rotaryEndAngle, juce::Slider& slider)
{
    if (! filmstrip.isValid() || numFrames <= 0)
    {
        LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPosProportional, rotaryStartAngle,
                                          rotaryEndAngle, slider);
        return;
    }

    // The frame is scaled to the display's pixels, so a display of two
    // pixels per point shows it sharp instead of enlarged.
    const auto scale = ScaledPictures::displayScaleOf (g);
    const auto physicalWidth = juce::roundToInt (static_cast<float> (width) * scale);
    const auto physicalHeight = juce::roundToInt (static_cast<float> (height) * scale);
    if (physicalWidth > 0 && physicalHeight > 0)
        ScaledPictures::blit (g, scaledFrame (frameIndexFor (sliderPosProportional), physicalWidth, physicalHeight), scale, { x, y });
}

// The returned reference lasts only until the cache is next cleared, which a later call with a new
// size can do.
const juce::Image& FilmstripKnobLookAndFeel::scaledFrame (int index, int width, int height)
{
    const auto key = std::make_pair (width, height);
    auto found = scaledFrames.find (key);
    if (found == scaledFrames.end())
    {
        // Knob sizes change only with the window; forget old sizes after a few.
        if (scaledFrames.size() >= maxCachedSizes)
            scaledFrames.clear();
        // A new size starts with one empty image per frame, each filled when that frame is first
        // shown.
        found = scaledFrames.emplace (key, std::vector<juce::Image> (static_cast<size_t> (numFrames))).first;
    }

    auto& frame = found->second[static_cast<size_t> (index)];
    if (! frame.isValid())
        frame = scalePicture (filmstrip.getClippedImage ({ 0, index * frameSize, frameSize, frameSize }), width, height);
    return frame;
}
