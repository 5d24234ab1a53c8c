/*
 * Paints the pedalboard's background, bands, brand and stage into one cached image and copies that
 * image on each repaint. setPictures and setLayout only record their input: the first drops the
 * cache, the second starts the settle timer if there is a picture to stretch meanwhile. paint then
 * decides whether to build with makePicture, copy the finished image or stretch the old one. The
 * cache is keyed by window area, stage area and display scale, and the bands are drawn by the same
 * code in the cached and the stretched case.
 */
#include "editor/PedalboardBackdrop.h"

#include "editor/EditorLayout.h"
#include "ui/EmbeddedFonts.h"
#include "ui/Palette.h"
#include "ui/PanelIcon.h"
#include "ui/PictureScaler.h"
#include "ui/ScaledPictures.h"

#include <cmath>

namespace
{
const juce::Colour red { 0xFF541017 };
const juce::Colour darkRed { 0xFF2D070B };
const juce::String brand ("Halden FX");

// The header band's and the footer band's thin Palette::copper edge, fading in from the left.
void fillEdgeLine (juce::Graphics& g, float y, float width, juce::Colour colour)
{
    // Without a width the gradient's two points would coincide.
    if (width <= 0.0f)
        return;
    g.setGradientFill (juce::ColourGradient (Palette::transparent, 0.0f, 0.0f, colour, width / 2.0f, 0.0f, true));
    g.fillRect (juce::Rectangle<float> (0.0f, y, width, 1.0f));
}

// Window units to display pixels, rounded to the nearest: 801 at a scale of 1.25 gives 1001.
int physical (int length, float scale)
{
    return juce::roundToInt (static_cast<float> (length) * scale);
}
} // namespace

PedalboardBackdrop::PedalboardBackdrop (juce::Component& window) : owner (window)
{
}

PedalboardBackdrop::~PedalboardBackdrop()
{
    stopTimer();
}

void PedalboardBackdrop::setPictures (const juce::Image& backgroundPicture, const juce::Image& stagePicture)
{
    // Images compare by the pixel data they share, not pixel by pixel, so passing the same
    // pictures again costs nothing and keeps the cache.
    if (backgroundPicture == background && stagePicture == stage)
        return;
    background = backgroundPicture;
    stage = stagePicture;
    // With no picture left, the next paint builds one at once, even while the settle timer runs.
    // No repaint is asked for here.
    picture = {};
    scaledStage = {};
}

void PedalboardBackdrop::setLayout (juce::Rectangle<int> windowArea, juce::Rectangle<int> stageArea)
{
    if (windowArea == bounds && stageArea == stageBounds)
        return;
    bounds = windowArea;
    stageBounds = stageArea;
    headerHeight = EditorLayout::headerHeightFor (bounds.getHeight());
    footerHeight = EditorLayout::footerHeightFor (bounds.getHeight());

    // A header of 50 gives letters 39 high; from a header of about 62 upwards they stay at 48.
    const auto height = juce::jlimit (18.0f, 48.0f, 0.78f * static_cast<float> (headerHeight));
    const auto typeface = EmbeddedFonts::bricolageSemiBold();
    brandFont = typeface != nullptr ? juce::Font (typeface).withHeight (height) : juce::Font (height, juce::Font::bold);
    brandWidth = brandFont.getStringWidthFloat (brand);

    // A picture already shown means the window is being resized: wait for
    // the size to settle (each new size restarts the wait).
    if (picture.isValid())
        startTimer (settleMilliseconds);
}

bool PedalboardBackdrop::isSharpFor (float scale) const noexcept
{
    // The scale is compared exactly because pictureScale is a stored copy of an earlier one. A
    // window moved to a display with another scale therefore fails the test and gets a new
    // picture.
    return picture.isValid() && pictureBounds == bounds && pictureStageBounds == stageBounds && pictureScale == scale;
}

void PedalboardBackdrop::timerCallback()
{
    // Makes the timer fire once. It also has to stop before the repaint, since paint takes a
    // running timer to mean that the size is still changing.
    stopTimer();
    owner.repaint();
}

void PedalboardBackdrop::paint (juce::Graphics& g)
{
    const auto scale = ScaledPictures::displayScaleOf (g);
    // Builds when there is nothing to stretch or no wait is running. A valid picture with the
    // timer running is left as it is, which keeps the costly scaling out of a resize.
    if (! isSharpFor (scale) && (! picture.isValid() || ! isTimerRunning()))
        makePicture (scale);

    if (isSharpFor (scale))
    {
        ScaledPictures::blit (g, picture, scale, bounds.getPosition());
        return;
    }

    // A resize is going on: the last picture stretched to the new size, the
    // bands drawn over it, and the last stage picture where the stage is now.
    // The renderer leaves a stretched picture's last column a little
    // Palette::transparent: the window's edges are filled first.
    juce::Graphics::ScopedSaveState saved (g);
    g.setColour (Palette::cream);
    g.fillRect (bounds.withLeft (bounds.getRight() - 1));
    g.fillRect (bounds.withTop (bounds.getBottom() - 1));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setOpacity (1.0f);
    g.drawImage (picture, bounds.toFloat());
    paintBands (g);
    if (scaledStage.isValid() && ! stageBounds.isEmpty())
    {
        // drawImage takes its opacity from the current fill, which paintBands has changed.
        g.setOpacity (1.0f);
        g.drawImage (scaledStage, stageBounds.toFloat());
    }
}

void PedalboardBackdrop::makePicture (float scale)
{
    stopTimer();
    // The key is stored before the early return below. For an empty window the picture stays
    // invalid, so isSharpFor still answers false.
    pictureBounds = bounds;
    pictureStageBounds = stageBounds;
    pictureScale = scale;
    picture = {};
    scaledStage = {};
    const auto width = physical (bounds.getWidth(), scale), height = physical (bounds.getHeight(), scale);
    if (width <= 0 || height <= 0)
        return;

    // The big pictures are scaled once, straight to the display's pixels.
    picture = juce::Image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    juce::Graphics g (picture);
    // The image was created without being cleared, so the whole of it has to be covered here, by
    // the scaled background or by plain cream.
    if (const auto scaledBackground = scalePicture (background, width, height); scaledBackground.isValid())
        g.drawImageAt (scaledBackground, 0, 0);
    else
        g.fillAll (Palette::cream);

    {
        // The bands are laid out in window units, so they need the transform: at a scale of 1.5 a
        // header of 60 covers 90 pixels. The saved state takes it off again before the stage,
        // which is placed in display pixels.
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (scale));
        paintBands (g);
    }

    if (! stageBounds.isEmpty())
    {
        // Kept apart from the full picture so that paint can put it at the stage's new place
        // during a resize.
        scaledStage = scalePicture (stage, physical (stageBounds.getWidth(), scale), physical (stageBounds.getHeight(), scale));
        if (scaledStage.isValid())
        {
            g.setOpacity (1.0f);
            g.drawImageAt (scaledStage, physical (stageBounds.getX(), scale), physical (stageBounds.getY(), scale));
        }
    }
}

void PedalboardBackdrop::paintBands (juce::Graphics& g) const
{
    const auto width = bounds.getWidth(), height = bounds.getHeight();

    g.setGradientFill (juce::ColourGradient (red, 0.0f, 0.0f, darkRed, 0.0f, static_cast<float> (headerHeight), false));
    g.fillRect (0, 0, width, headerHeight);
    fillEdgeLine (g, static_cast<float> (headerHeight - 1), static_cast<float> (width), Palette::copper.withAlpha (static_cast<juce::uint8> (140)));
    paintBrand (g);

    // The footer's top corners are rounded; the band runs on below the window
    // so its bottom corners never show.
    const auto top = static_cast<float> (height - footerHeight);
    // A footer of 60 gets a corner of 19.2 and a band 79.2 high; from a footer of 87.5 upwards the
    // corner stays at 28. The jmin calls below keep it within half the band's width and height.
    const auto corner = juce::jlimit (10.0f, 28.0f, 0.32f * static_cast<float> (footerHeight));
    const auto bandHeight = static_cast<float> (footerHeight) + corner;
    juce::Path footer;
    footer.addRoundedRectangle (0.0f, top, static_cast<float> (width), bandHeight,
                                juce::jmin (corner, static_cast<float> (width) / 2.0f), juce::jmin (corner, bandHeight / 2.0f),
                                true, true, false, false);
    g.setGradientFill (juce::ColourGradient (red, 0.0f, top, darkRed, 0.0f, static_cast<float> (height), false));
    g.fillPath (footer);
    fillEdgeLine (g, top, static_cast<float> (width), Palette::copper.withAlpha (static_cast<juce::uint8> (128)));
}

void PedalboardBackdrop::paintBrand (juce::Graphics& g) const
{
    g.setFont (brandFont);
    const auto height = brandFont.getHeight();
    // The box is a quarter taller than the letters and centred in the header. With a header of 60
    // the font is 46.8 high, the box 58.5, and y0 comes to 0.75.
    const auto boxHeight = 1.25f * height;
    const auto x0 = (static_cast<float> (bounds.getWidth()) - brandWidth) * 0.5f;
    const auto y0 = (static_cast<float> (headerHeight) - boxHeight) * 0.5f;

    // A Palette::copper glow: the widest, faintest copy first.
    for (int n = 4; n >= 1; --n)
    {
        const auto spreadX = 2.8f * static_cast<float> (n), spreadY = 0.55f * spreadX;
        g.setColour (Palette::copper.withAlpha (static_cast<juce::uint8> (juce::roundToInt (255.0f * 0.035f * static_cast<float> (n)))));
        g.drawText (brand, juce::Rectangle<float> (x0 - spreadX, y0 - spreadY, juce::jmax (0.0f, brandWidth + 2.0f * spreadX),
                                                   juce::jmax (0.0f, boxHeight + 2.0f * spreadY)),
                    juce::Justification::centred, true);
    }

    const juce::Rectangle<float> box (x0, y0, brandWidth, boxHeight);
    g.setColour (Palette::cream);
    g.drawText (brand, box, juce::Justification::centred, true);

    // A white sheen over the upper 42 % of the letters.
    juce::Graphics::ScopedSaveState saved (g);
    // The same text is drawn again in the same box, so the letters coincide and only this clip
    // limits the sheen. A box 58.5 high leaves the top 25 units. The saved state above lifts the
    // clip on return.
    g.reduceClipRegion (juce::roundToInt (x0), juce::roundToInt (y0), juce::roundToInt (brandWidth),
                        juce::roundToInt (juce::jmax (0.0f, 0.42f * boxHeight)));
    g.setColour (juce::Colour (0x42FFFFFF));
    g.drawText (brand, box, juce::Justification::centred, true);
}
