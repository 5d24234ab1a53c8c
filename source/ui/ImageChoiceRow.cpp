/*
 * Keeps one row's playing mark and paints from it. showPlaying stores the details text and sets
 * the toggle state, then asks for a repaint; paintButton reads both back to choose the fill,
 * outline, dot and font weight.
 */
#include "ui/ImageChoiceRow.h"

#include "ui/Palette.h"
#include "ui/PanelStyle.h"

#include <utility>

namespace
{
// The playing choice: the list's dark brown warmed towards copper.
const juce::Colour playingFill = Palette::darkBrown.interpolatedWith (Palette::copper, 0.22f);
} // namespace

ImageChoiceRow::ImageChoiceRow (const juce::String& name, juce::String pathToPlay, const juce::String& tooltip)
    : juce::TextButton (name), path (std::move (pathToPlay))
{
    PanelStyle::styleButton (*this, {}, tooltip);
}

void ImageChoiceRow::showPlaying (bool playing, const juce::String& lengthAndRateText)
{
    // Text given for a row that is not playing is dropped, so no stale length or rate stays beside
    // its name.
    const auto newDetails = playing ? lengthAndRateText : juce::String();
    if (playing == getToggleState() && newDetails == details)
        return;
    details = newDetails;
    // No notification: marking a row must not act like a click on it.
    setToggleState (playing, juce::dontSendNotification);
    // The toggle state repaints only when it flips; new details on a row already playing need this
    // call.
    repaint();
}

void ImageChoiceRow::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto playing = getToggleState();
    getLookAndFeel().drawButtonBackground (g, *this, playing ? playingFill : Palette::darkBrown, highlighted, down);

    auto area = getLocalBounds().toFloat().reduced (0.5f);
    if (playing)
    {
        g.setColour (Palette::copper);
        g.drawRoundedRectangle (area.reduced (0.75f), 5.5f, 1.5f);
    }

    const auto dot = juce::Rectangle<float> (9.0f, 9.0f).withCentre ({ area.getX() + 16.0f, area.getCentreY() });
    if (playing)
    {
        g.setColour (Palette::copper);
        g.fillEllipse (dot);
    }
    else
    {
        g.setColour (Palette::cream.withAlpha (0.3f));
        g.drawEllipse (dot.reduced (0.5f), 1.0f);
    }

    auto textArea = getLocalBounds().withTrimmedLeft (30).withTrimmedRight (10);
    if (details.isNotEmpty())
    {
        g.setFont (juce::Font (12.5f));
        g.setColour (Palette::cream.withAlpha (0.75f));
        // Details get at most half the text area, so a long reading cannot crowd out the name: in
        // a 300 pixel row, 130 of 260.
        const auto width = juce::jmin (textArea.getWidth() / 2, g.getCurrentFont().getStringWidth (details) + 4);
        g.drawText (details, textArea.removeFromRight (width), juce::Justification::centredRight, true);
        textArea.removeFromRight (8);
    }
    g.setFont (juce::Font (15.0f, playing ? juce::Font::bold : juce::Font::plain));
    g.setColour (Palette::cream.withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.drawFittedText (getButtonText(), textArea, juce::Justification::centredLeft, 1, 0.85f);
}
