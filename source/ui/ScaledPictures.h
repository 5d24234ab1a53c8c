#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Pictures drawn once at the display's scale and afterwards only copied,
// pixel for pixel: a piece of a component that rarely changes (a button in
// each of its states, a panel's frame) costs a blit per repaint instead of
// its drawing, and stays sharp on a display of two pixels per point. Every
// picture covers the same logical area; all are forgotten when the area's
// size or the display's scale changes, or on forget().
class ScaledPictures
{
public:
    explicit ScaledPictures (int numberOfPictures = 1, juce::Image::PixelFormat pixelFormat = juce::Image::ARGB);

    // Physical pixels per logical pixel of what a context paints on.
    static float displayScaleOf (juce::Graphics& g);

    // Copies a picture made at `scale` with its top left at a logical position.
    static void blit (juce::Graphics& g, const juce::Image& picture, float scale, juce::Point<int> topLeft);

    // Draws picture `index` over `area`, painting it first when it is missing:
    // paintPicture gets a context in logical coordinates, origin at area's
    // top left, on a transparent picture (opaque black for RGB).
    template <typename Painter>
    void draw (juce::Graphics& g, int index, juce::Rectangle<int> area, Painter&& paintPicture)
    {
        const auto scale = displayScaleOf (g);
        auto& picture = pictureFor (index, area.getWidth(), area.getHeight(), scale);
        if (! picture.isValid())
        {
            picture = makePicture (area.getWidth(), area.getHeight(), scale);
            if (! picture.isValid())
                return;
            juce::Graphics pictureGraphics (picture);
            pictureGraphics.addTransform (juce::AffineTransform::scale (scale));
            paintPicture (pictureGraphics);
        }
        blit (g, picture, scale, area.getPosition());
    }

    void forget();

private:
    juce::Image& pictureFor (int index, int width, int height, float scale);
    juce::Image makePicture (int width, int height, float scale) const;

    std::vector<juce::Image> pictures;
    juce::Image::PixelFormat format;
    int pictureWidth = 0, pictureHeight = 0;
    float pictureScale = 0.0f;
};
