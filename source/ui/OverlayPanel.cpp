/*
 * Holds the geometry and drawing that the overlays share, as free functions that keep no state
 * between calls. The backdrop has to be painted before the title, cards, captions and status,
 * since it fills the whole drawing area and the panel.
 */
#include "ui/OverlayPanel.h"

#include "ui/Palette.h"

namespace OverlayPanel
{
juce::Rectangle<int> centred (int width, int height, int maxWidth, int maxHeight)
{
    // For a width of 1000 and a maximum of 700, 85 % would be 850, so the panel is 700 wide and
    // starts at x = 150.
    const auto panelWidth = juce::jmin (static_cast<int> (0.85f * static_cast<float> (width)), maxWidth);
    const auto panelHeight = juce::jmin (static_cast<int> (0.85f * static_cast<float> (height)), maxHeight);
    return { (width - panelWidth) / 2, (height - panelHeight) / 2, panelWidth, panelHeight };
}

bool isOutside (juce::Rectangle<float> panel, juce::Point<float> position)
{
    return position.x < panel.getX() || position.y < panel.getY() || position.x >= panel.getRight()
           || position.y >= panel.getBottom();
}

void setUpCloseButton (juce::TextButton& button, const juce::String& what, std::function<void()> close)
{
    button.setButtonText ("X");
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::textColourOffId, Palette::cream);
    // The visible text is only an "X", so the title tells a screen reader what the button closes.
    button.setTitle ("Close " + what);
    button.setTooltip ("Close (Escape)");
    button.onClick = std::move (close);
}

void paintBackdrop (juce::Graphics& g, juce::Rectangle<float> panel, juce::Colour outline)
{
    g.fillAll (juce::Colour (0x99000000));
    g.setColour (juce::Colour (0xFF61191E));
    g.fillRoundedRectangle (panel, 12.0f);
    g.setColour (outline);
    // Moved in by half a pixel, so the 1-pixel outline lies within the panel's edge.
    g.drawRoundedRectangle (panel.getX() + 0.5f, panel.getY() + 0.5f, juce::jmax (0.0f, panel.getWidth() - 1.0f),
                            juce::jmax (0.0f, panel.getHeight() - 1.0f), 12.0f, 1.0f);
}

void paintTitle (juce::Graphics& g, juce::Rectangle<float> panel, const juce::String& title)
{
    g.setColour (Palette::cream);
    g.setFont (juce::Font (20.0f, juce::Font::bold));
    // Starting 20 pixels in and 70 narrower than the panel, the title ends 50 pixels before the
    // right edge, clear of the corner with the close button; a longer one is cut with an ellipsis.
    g.drawText (title, juce::Rectangle<int> (static_cast<int> (panel.getX() + 20.0f), static_cast<int> (panel.getY() + 14.0f),
                                             juce::jmax (0, static_cast<int> (panel.getWidth()) - 70), 28),
                juce::Justification::centredLeft, true);

    if (panel.getWidth() - 20.0f > 0.0f)
    {
        g.setColour (Palette::darkBrown);
        // The height is cut to a whole pixel, so the rule stays one sharp line when the panel sits
        // at a fraction.
        g.fillRect (juce::Rectangle<float> (panel.getX() + 10.0f, static_cast<float> (static_cast<int> (panel.getY() + 50.0f)),
                                            panel.getWidth() - 20.0f, 1.0f));
    }
}

void paintCard (juce::Graphics& g, juce::Rectangle<float> card)
{
    if (card.isEmpty())
        return;
    g.setColour (Palette::darkBrown.withAlpha (0.32f));
    g.fillRoundedRectangle (card, cardCornerRadius);
    g.setColour (Palette::darkBrown);
    // Drawn after the translucent fill, so the outline keeps its full colour.
    g.drawRoundedRectangle (card.reduced (0.5f), cardCornerRadius, 1.0f);
}

void paintCaption (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& caption)
{
    g.setColour (Palette::copper);
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText (caption, area, juce::Justification::centredLeft, true);
}

void paintStatus (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& message, bool isError,
                  const juce::String& hint)
{
    const auto status = bounds.toFloat();
    if (status.getWidth() < 40.0f)
        return;
    g.setColour (Palette::darkBrown.withAlpha (0.7f));
    g.fillRoundedRectangle (status, 6.0f);
    g.setColour (Palette::darkBrown);
    g.drawRoundedRectangle (status.reduced (0.5f), 6.0f, 1.0f);

    // An empty message decides first: the lamp is then faint cream even if isError is set.
    const auto lampColour = message.isEmpty() ? Palette::cream.withAlpha (0.2f) : isError ? Palette::warmRed : Palette::copper;
    // With its glow the lamp spans 9 to 23 pixels from the left edge, clear of the text, which
    // starts at 30.
    const auto lamp = juce::Rectangle<float> (8.0f, 8.0f).withCentre ({ status.getX() + 16.0f, status.getCentreY() });
    g.setColour (lampColour.withAlpha (0.25f));
    g.fillEllipse (lamp.expanded (3.0f));
    g.setColour (lampColour);
    g.fillEllipse (lamp);

    g.setFont (juce::Font (13.0f));
    g.setColour (message.isEmpty() ? Palette::cream.withAlpha (0.45f) : isError ? Palette::warmRed : Palette::cream.withAlpha (0.85f));
    // A long message wraps to two lines and may be squeezed to 90 % of its width before it is
    // shortened.
    g.drawFittedText (message.isNotEmpty() ? message : hint, bounds.withTrimmedLeft (30).withTrimmedRight (10),
                      juce::Justification::centredLeft, 2, 0.9f);
}
} // namespace OverlayPanel
