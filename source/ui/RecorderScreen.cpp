/*
 * Shows a recording's state as texts and level bars, and shortens messages and folder names to the
 * room there is. A setter ignores an unchanged value and otherwise repaints what the change
 * touches. The pill, the message and the destination each have a fitting step; resized() sets the
 * fonts and boxes these measure with, then places the pill before the message, whose room can end
 * at it. paint() lays the parts over a cached empty screen and skips those outside the clip.
 */
#include "ui/RecorderScreen.h"

#include "ui/EmbeddedFonts.h"
#include "ui/Palette.h"
#include "ui/PanelIcon.h"

namespace
{
const juce::Colour rim { 0xFFD4CFAE };
const juce::Colour messageColour { 0xFFCFC8AA };   // a muted cream
const juce::Colour errorColour { 0xFFFF7050 };     // a warm red, clear on the dark screen
} // namespace

RecorderScreen::RecorderScreen() : typeface (EmbeddedFonts::montserratSemiBold())
{
    // An opaque component must paint every pixel of its bounds; paintEmptyScreen() does so by
    // filling the corners with cream as well.
    setOpaque (true);
}

juce::String RecorderScreen::fitted (const juce::String& text, const juce::Font& font, float maxWidth)
{
    if (font.getStringWidthFloat (text) <= maxWidth)
        return text;

    const auto ellipsis = juce::String::fromUTF8 ("\xe2\x80\xa6");
    // The start gets the odd character: keeping 5 of "Recordings" gives "Rec", the ellipsis and
    // "gs".
    const auto keeping = [&] (int kept)
    { return text.substring (0, (kept + 1) / 2) + ellipsis + text.substring (text.length() - kept / 2); };

    // The most characters kept that still fit: the width grows with the count.
    int fits = 0, tooMany = text.length();
    // fits is a count known to fit, or 0 while there is none; tooMany is one that does not,
    // starting at the full length because the whole text was too wide. With 10 characters this
    // tries 5, then 7 or 2, and ends when the two are neighbours.
    while (tooMany - fits > 1)
    {
        const auto kept = (fits + tooMany) / 2;
        (font.getStringWidthFloat (keeping (kept)) <= maxWidth ? fits : tooMany) = kept;
    }
    return fits > 0 ? keeping (fits) : juce::String();
}

void RecorderScreen::setRecording (bool isRecording)
{
    if (isRecording == recording)
        return;
    recording = isRecording;
    // The bars and the time take another colour. The pill's glow follows the text given to
    // setStatus(), not this flag.
    repaint();
}

void RecorderScreen::setStatus (const juce::String& text, juce::Colour colour)
{
    if (text == statusText && colour == statusColour)
        return;
    // Taken before placePill() moves the pill: its right edge is fixed, so a shorter text leaves
    // old pixels on the left to repaint.
    const auto before = pillArea();
    statusText = text;
    statusColour = colour;
    placePill();
    repaint (before.getUnion (pillArea()));
    fitMessage();   // on the pill's row, the message's room ends at the pill
}

void RecorderScreen::setTime (const juce::String& text)
{
    if (text == timeText)
        return;
    const auto before = timeArea();
    timeText = text;
    repaint (before.getUnion (timeArea()));
}

void RecorderScreen::setLevels (std::vector<float> newLevels)
{
    if (newLevels == levels)
        return;
    levels = std::move (newLevels);
    repaint (levelsArea);
}

void RecorderScreen::setDestination (const juce::String& folderName)
{
    if (folderName == destination)
        return;
    destination = folderName;
    fitDestination();
}

void RecorderScreen::setMessage (const juce::String& text, bool isError)
{
    if (text == message && isError == messageIsError)
        return;
    const auto recoloured = isError != messageIsError;
    message = text;
    messageIsError = isError;
    // fitMessage() repaints only for a new plate or a new shown text, so an unchanged message that
    // turns into an error needs this repaint of its own.
    if (recoloured)
        repaint (messageArea());
    fitMessage();
}

void RecorderScreen::resized()
{
    screen = getLocalBounds().toFloat();
    const auto d = screen;
    levelsArea = juce::Rectangle<float> (3.0f, 3.0f, juce::jmax (d.getWidth() - 6.0f, 0.0f),
                                         juce::jmax (d.getHeight() - 6.0f, 0.0f)).toNearestInt();

    timeFont = fontOf (typeface, juce::jlimit (16.0f, 36.0f, 0.44f * d.getHeight()));
    pillFont = fontOf (typeface, 0.58f * juce::jlimit (14.0f, 20.0f, 0.22f * d.getHeight()));
    messageFont = pillFont;

    // The footer names the format the recorder writes and the folder it
    // writes to, which ends where the row ends and may take its right half.
    const auto footerHeight = juce::jlimit (7.0f, 10.0f, 0.16f * d.getHeight());
    footerFont = fontOf (typeface, footerHeight);
    // At a height of 80 the footer height is limited to 10, so the row starts at 80 - 2 * 10 = 60.
    const auto rowTop = d.getBottom() - 2.0f * footerHeight;
    formatBox = truncatedBox (6.0f, rowTop, d.getWidth() / 2.0f, 1.4f * footerHeight);
    destinationBox = truncatedBox (0.0f, rowTop, d.getWidth() - 6.0f, 1.4f * footerHeight)
                         .withLeft (static_cast<int> (d.getCentreX() + 4.0f));

    placePill();
    fitMessage();
    fitDestination();
}

void RecorderScreen::placePill()
{
    // The same height formula sizes pillFont in resized(), so the two must change together.
    const auto pillHeight = juce::jlimit (14.0f, 20.0f, 0.22f * screen.getHeight());
    const auto pad = juce::jmax (0.6f * pillHeight, 6.0f);
    const auto pillWidth = 2.0f * pad + pillFont.getStringWidthFloat (statusText);
    pill = { screen.getRight() - pillWidth - 4.0f, 4.0f, pillWidth, pillHeight };
}

// The message goes on its own line under the time, centred, when the screen
// leaves room between the time's digits and the footer; on a smaller screen
// it sits on the pill's row, from the left edge to the pill. A dark plate
// keeps it readable over the level bars.
void RecorderScreen::fitMessage()
{
    const auto before = messageArea();
    const auto shownBefore = shownMessage;
    const auto plateHeight = 1.5f * messageFont.getHeight();
    const auto pad = 0.5f * plateHeight;
    // The baseline of the time: digits do not hang below it, so the space from there to the footer
    // is free for the plate.
    const auto digitsBottom = screen.getCentreY() - timeFont.getHeight() / 2.0f + timeFont.getAscent();
    const auto gap = static_cast<float> (formatBox.getY()) - digitsBottom;
    const auto underTheTime = gap >= plateHeight + 2.0f;

    // Under the time the plate keeps 8 clear on each side. On the pill's row it starts at 4 and
    // ends at least 6 before the pill, since 4 + (x - 10) = x - 6 for a pill at x.
    const auto room = underTheTime ? screen.getWidth() - 16.0f - 2.0f * pad : pill.getX() - 10.0f - 2.0f * pad;
    shownMessage = room > 0.0f ? fitted (message, messageFont, room) : juce::String();
    if (shownMessage.isEmpty())
        messagePlate = {};
    else if (underTheTime)
        messagePlate = juce::Rectangle<float> (messageFont.getStringWidthFloat (shownMessage) + 2.0f * pad, plateHeight)
                           .withCentre ({ screen.getCentreX(), digitsBottom + gap / 2.0f });
    else
        messagePlate = { 4.0f, pill.getY(), messageFont.getStringWidthFloat (shownMessage) + 2.0f * pad, pill.getHeight() };

    if (const auto after = messageArea(); after != before || shownMessage != shownBefore)
        repaint (before.getUnion (after));
    // Runs even when nothing was repainted, because two different messages can shorten to the same
    // shown text.
    updateTooltip();
}

void RecorderScreen::fitDestination()
{
    if (auto shown = fitted (destination, footerFont, static_cast<float> (destinationBox.getWidth())); shown != shownDestination)
    {
        shownDestination = std::move (shown);
        repaint (destinationBox);
    }
    updateTooltip();
}

void RecorderScreen::updateTooltip()
{
    juce::StringArray shortened;
    if (shownMessage != message)
        shortened.add (message);
    if (shownDestination != destination)
        shortened.add (destination);
    // With both texts whole the list is empty, which clears the tooltip; with both shortened it
    // has two lines, the message first.
    setTooltip (shortened.joinIntoString ("\n"));
}

juce::Rectangle<int> RecorderScreen::timeArea() const
{
    // Centred on the screen; glyphs may reach a little past their advance.
    const auto fontHeight = timeFont.getHeight();
    // Centring splits the spare width: for a font 30 high it is 0.3 * 30 + 4 = 13, so 6.5 on each
    // side.
    const auto width = timeFont.getStringWidthFloat (timeText) + 0.3f * fontHeight + 4.0f;
    return screen.withSizeKeepingCentre (width, fontHeight + 4.0f).getSmallestIntegerContainer().getIntersection (getLocalBounds());
}

juce::Rectangle<int> RecorderScreen::pillArea() const
{
    return pill.expanded (3.0f).getSmallestIntegerContainer();   // the glow reaches 2 past the pill
}

juce::Rectangle<int> RecorderScreen::messageArea() const
{
    // An empty plate is kept apart, as expanding it would give a 2 by 2 area at the corner and a
    // needless repaint.
    return messagePlate.isEmpty() ? juce::Rectangle<int>() : messagePlate.expanded (1.0f).getSmallestIntegerContainer();
}

void RecorderScreen::paintEmptyScreen (juce::Graphics& g) const
{
    // The card and the rim round the screen show in its corners.
    const auto d = screen;
    g.fillAll (Palette::cream);
    g.setColour (rim);
    // Reaches 2 past the bounds, so the rim shows only where the rounded screen leaves the corners
    // open.
    g.fillRoundedRectangle (d.getX() - 2.0f, d.getY() - 2.0f, d.getWidth() + 4.0f, d.getHeight() + 4.0f, 7.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF221414), d.getCentreX(), d.getY(),
                                             juce::Colour (0xFF100808), d.getCentreX(), d.getBottom(), false));
    g.fillRoundedRectangle (d, 5.0f);

    g.setColour (juce::Colour (0x14000000));
    for (auto y = 0; y < getHeight(); y += 3)
        g.fillRect (0, y, getWidth(), 1);
}

void RecorderScreen::paint (juce::Graphics& g)
{
    emptyScreen.draw (g, 0, getLocalBounds(), [this] (juce::Graphics& pictureGraphics) { paintEmptyScreen (pictureGraphics); });

    // Status pill in the top-right corner; only a running recording glows.
    // The level bars come after it and run over it.
    if (g.clipRegionIntersects (pillArea()))
    {
        const auto glowing = statusText == glowingStatus;
        const auto radius = pill.getHeight() / 2.0f;
        if (glowing)
        {
            g.setColour (statusColour.withAlpha (static_cast<juce::uint8> (0x2E)));
            g.fillRoundedRectangle (pill.expanded (2.0f), radius + 2.0f);
        }
        g.setColour (juce::Colour (glowing ? 0xFF3A1010 : 0xFF2A1818));
        g.fillRoundedRectangle (pill, radius);
        g.setColour (juce::Colour (0x12FFFFFF));
        g.fillRoundedRectangle (pill.getX() + 1.0f, pill.getY() + 1.0f, pill.getWidth() - 2.0f, 0.4f * pill.getHeight(),
                                0.4f * pill.getHeight());
        g.setColour (statusColour);
        g.setFont (pillFont);
        g.drawText (statusText, pill, juce::Justification::centred, false);
    }

    if (! levels.empty() && g.clipRegionIntersects (levelsArea))
    {
        const auto inner = levelsArea.toFloat();
        // Restores the clip after the bars, so the time, message and footer are not cut to
        // levelsArea.
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (levelsArea);
        const auto centreY = inner.getY() + inner.getHeight() / 2.0f;
        const auto maxHalf = 0.48f * inner.getHeight();
        const auto barColour = juce::Colour (recording ? 0xFFCC3333 : 0xFF5A3A3A);
        for (size_t i = 0; i < levels.size() && static_cast<int> (i) < getWidth(); ++i)
        {
            const auto v = juce::jlimit (0.0f, 1.0f, levels[i]);
            const auto half = v * maxHalf < 0.5f ? 0.5f : juce::jmin (v * maxHalf, maxHalf);
            // Alpha runs from 0.2 at silence to 0.6, reached at a third of full level; a level of
            // 0.1 gives 0.3 * 0.4 + 0.2 = 0.32.
            g.setColour (barColour.withAlpha (juce::jlimit (0.0f, 1.0f, 3.0f * v) * 0.4f + 0.2f));
            g.fillRect (juce::Rectangle<float> (inner.getX() + static_cast<float> (i), centreY - half, 1.0f, 2.0f * half));
        }
    }

    if (g.clipRegionIntersects (timeArea()))
    {
        g.setColour (juce::Colour (recording ? 0xFFCC3333 : 0xFFA66B37));
        g.setFont (timeFont);
        g.drawText (timeText, screen, juce::Justification::centred, false);
    }

    if (! messagePlate.isEmpty() && g.clipRegionIntersects (messageArea()))
    {
        g.setColour (juce::Colour (0xD8120909));
        g.fillRoundedRectangle (messagePlate, messagePlate.getHeight() / 2.0f);
        g.setColour (messageIsError ? errorColour : messageColour);
        g.setFont (messageFont);
        g.drawText (shownMessage, messagePlate, juce::Justification::centred, false);
    }

    g.setColour (juce::Colour (0xFF7A6060));
    g.setFont (footerFont);
    if (g.clipRegionIntersects (formatBox))
        g.drawText (formatName, formatBox, juce::Justification::centredLeft, true);
    // drawText() adds no ellipsis here, because fitDestination() has already shortened the name in
    // the middle.
    if (g.clipRegionIntersects (destinationBox))
        g.drawText (shownDestination, destinationBox, juce::Justification::centredRight, false);
}
