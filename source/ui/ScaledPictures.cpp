#include "ui/ScaledPictures.h"

#include <cmath>

ScaledPictures::ScaledPictures (int numberOfPictures, juce::Image::PixelFormat pixelFormat)
    : pictures (static_cast<size_t> (juce::jmax (1, numberOfPictures))), format (pixelFormat)
{
}

float ScaledPictures::displayScaleOf (juce::Graphics& g)
{
    return g.getInternalContext().getPhysicalPixelScaleFactor();
}

void ScaledPictures::blit (juce::Graphics& g, const juce::Image& picture, float scale, juce::Point<int> topLeft)
{
    // Only the part under the clip: the renderer clips an image by walking
    // all of its rows, whatever the clip.
    const auto covered = juce::Rectangle<float> (static_cast<float> (picture.getWidth()), static_cast<float> (picture.getHeight())) / scale;
    const auto visible = g.getClipBounds().getIntersection ((covered + topLeft.toFloat()).getSmallestIntegerContainer());
    if (visible.isEmpty())
        return;

    g.setOpacity (1.0f);
    if (scale == 1.0f)
    {
        g.drawImageAt (picture.getClippedImage (visible - topLeft), visible.getX(), visible.getY());
        return;
    }

    // Scaled back by exactly what the context scales by, the picture's pixels
    // land on the display's: the renderer copies them. Low quality only
    // rounds a position between physical pixels instead of resampling.
    const auto part = ((visible - topLeft).toFloat() * scale).getSmallestIntegerContainer().getIntersection (picture.getBounds());
    if (part.isEmpty())
        return;
    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (picture.getClippedImage (part),
                            juce::AffineTransform::translation (part.getPosition().toFloat()).scaled (1.0f / scale).translated (topLeft.toFloat()));
}

void ScaledPictures::forget()
{
    for (auto& picture : pictures)
        picture = {};
}

juce::Image& ScaledPictures::pictureFor (int index, int width, int height, float scale)
{
    if (width != pictureWidth || height != pictureHeight || scale != pictureScale)
    {
        forget();
        pictureWidth = width;
        pictureHeight = height;
        pictureScale = scale;
    }
    return pictures[static_cast<size_t> (juce::jlimit (0, static_cast<int> (pictures.size()) - 1, index))];
}

juce::Image ScaledPictures::makePicture (int width, int height, float scale) const
{
    const auto physicalWidth = static_cast<int> (std::ceil (static_cast<float> (width) * scale));
    const auto physicalHeight = static_cast<int> (std::ceil (static_cast<float> (height) * scale));
    if (physicalWidth <= 0 || physicalHeight <= 0)
        return {};
    return { format, physicalWidth, physicalHeight, true, juce::SoftwareImageType() };
}
