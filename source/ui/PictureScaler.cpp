/*
 * Halves a picture while the result still covers the target, then resamples once to the exact
 * size, whatever the aspect ratio.
 */
#include "ui/PictureScaler.h"

juce::Image scalePicture (const juce::Image& picture, int width, int height)
{
    if (! picture.isValid() || width <= 0 || height <= 0)
        return {};

    auto image = picture;
    // 1000x800 to 200x160 goes through 500x400 and 250x200.
    while (image.getWidth() >= 2 * width && image.getHeight() >= 2 * height)
        image = image.rescaled (image.getWidth() / 2, image.getHeight() / 2, juce::Graphics::highResamplingQuality);

    if (image.getWidth() == width && image.getHeight() == height)
        return image;
    return image.rescaled (width, height, juce::Graphics::highResamplingQuality);
}
