/*
 * Turns a pitch reading into a note name, a cents text and a needle position, and paints them over
 * a cached scale. setReading() passes the reading through showingFor() into a Shown, and
 * repaintChanges() compares that with the previous one to invalidate what differs. The raw reading
 * is kept too, so resized() and paint() can derive Shown again when the proportions or the
 * display's scale change.
 */
#include "ui/RealtimeTunerStrip.h"

#include "ui/PanelIcon.h"

#include <cmath>

namespace
{
juce::Colour white (float alpha)
{
    return juce::Colours::white.withAlpha (alpha);
}

// Indices into pictures, which has room for two. ScaledPictures clamps an index that is too high,
// so a third one without a larger count would share the frame's picture.
enum Picture
{
    scalePicture = 0,
    framePicture = 1
};
} // namespace

// 69 gives names[9] and 69 / 12 - 1 = 4, so "A4". The note must not be negative, because % keeps
// the sign and would index before the table; showingFor() calls this only for notes from 0 up.
juce::String RealtimeTunerStrip::noteName (int midiNote)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return juce::String (names[midiNote % 12]) + juce::String (midiNote / 12 - 1);
}

juce::String RealtimeTunerStrip::centsText (float centsValue)
{
    return (centsValue >= 0.0f ? "+" : "") + juce::String (centsValue, 1) + "c";
}

// The limits belong to the outer band: exactly 3 cents is gold and exactly 12 is red.
juce::Colour RealtimeTunerStrip::needleColour (float centsValue)
{
    const auto d = std::abs (juce::jlimit (-50.0f, 50.0f, centsValue));
    return juce::Colour (d < 3.0f ? 0xFF33CC33 : (d < 12.0f ? 0xFFD9B88F : 0xFFCC3333));
}

void RealtimeTunerStrip::setReading (float newFrequency, int newNote, float newCents)
{
    frequency = newFrequency;
    note = newNote;
    cents = newCents;
    auto next = showingFor (frequency, note, cents);
    repaintChanges (shown, next);
    shown = std::move (next);
}

RealtimeTunerStrip::Shown RealtimeTunerStrip::showingFor (float readingFrequency, int readingNote, float readingCents) const
{
    Shown s;
    // A pitch needs a note from 0 up and more than 20 Hz; otherwise the texts stay empty and
    // paint() draws the dashes.
    s.pitch = readingNote >= 0 && readingFrequency > 20.0f;
    if (! s.pitch)
        return s;

    s.noteText = noteName (readingNote);
    s.centsText = centsText (readingCents);
    s.colour = needleColour (readingCents);
    // Beyond 50 cents the needle stops at the end of the scale, while the text still gives the
    // full figure. With w = 200, cx is 101 and scaleLeft 13, so -25 cents puts it at 101 - 0.5 *
    // 88 = 57.
    const auto d = juce::jlimit (-50.0f, 50.0f, readingCents);
    const auto needle = d < 0.0f ? cx + (d / 50.0f) * (cx - scaleLeft) : cx + (d / 50.0f) * (scaleRight - cx);
    // Rounded to a physical pixel: at scale 2, 57.3 becomes 115 / 2 = 57.5. Readings that land on
    // the same pixel compare equal here and do not move the needle.
    s.needleX = std::round (needle * displayScale) / displayScale;
    return s;
}

juce::Rectangle<int> RealtimeTunerStrip::needleArea (float needleX) const
{
    // The glow is 14 wide; the pointer starts 6 above the mark.
    return juce::Rectangle<float> (needleX - 8.0f, markTop - 7.0f, 16.0f, markHeight + 11.0f).getSmallestIntegerContainer();
}

void RealtimeTunerStrip::repaintChanges (const Shown& before, const Shown& after)
{
    if (before.pitch != after.pitch)
    {
        repaint();
        return;
    }
    if (! after.pitch)
        return;

    const auto recoloured = before.colour != after.colour;
    if (recoloured || before.noteText != after.noteText)
        repaint (noteBox);
    if (recoloured || before.centsText != after.centsText)
        repaint (centsBox);
    if (recoloured || before.needleX != after.needleX)
    {
        // The old place is repainted to erase the needle there, the new one to draw it.
        repaint (needleArea (before.needleX));
        repaint (needleArea (after.needleX));
    }
}

void RealtimeTunerStrip::resized()
{
    w = static_cast<float> (juce::jmax (getWidth() - 2, 0));
    h = static_cast<float> (juce::jmax (getHeight() - 2, 0));
    cx = 1.0f + w / 2.0f;
    cy = 1.0f + h / 2.0f;
    boxWidth = 0.22f * w;
    boxLeft = cx - boxWidth / 2.0f;
    scaleLeft = 0.06f * w + 1.0f;
    scaleRight = (w + 1.0f) - 0.06f * w;
    markHeight = 0.65f * h + 4.0f;
    markTop = cy - markHeight / 2.0f;

    noteFont = juce::Font (juce::jlimit (14.0f, 24.0f, 0.6f * h), juce::Font::bold);
    centsFont = juce::Font (juce::jlimit (7.0f, 11.0f, 0.25f * h));
    dashFont = juce::Font (juce::jlimit (12.0f, 18.0f, 0.5f * h), juce::Font::bold);
    noteBox = truncatedBox (boxLeft, 1.0f, boxWidth, 0.6f * h);
    centsBox = truncatedBox (boxLeft, 0.55f * h + 1.0f, boxWidth, 0.35f * h);
    dashBox = truncatedBox (boxLeft, 1.0f, boxWidth, h);
    pointer.clear();
    pointer.addTriangle (-5.0f, markTop - 6.0f, 5.0f, markTop - 6.0f, 0.0f, markTop - 1.0f);

    // Comes last, because the needle's x depends on the cx, scaleLeft and scaleRight set above.
    shown = showingFor (frequency, note, cents);
}

// Uses the proportions but not the reading, so the cached picture stays valid until the size or
// scale changes.
void RealtimeTunerStrip::paintScale (juce::Graphics& g) const
{
    const auto boxRight = cx + boxWidth / 2.0f;
    const auto gap = 0.02f * w;
    const auto tickWidth = juce::jmax (0.007f * w, 1.8f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0x1FFFFFFF), cx, cy, juce::Colour (0x00FFFFFF), w + 1.0f, cy, true));
    g.fillRoundedRectangle (1.0f, 1.0f, w, h, 6.0f);

    // Ticks grow and brighten towards the note box, mirrored on the right.
    for (int i = 0; i <= 8; ++i)
    {
        // Both sides take the same nine steps with opposite ramps: at i = 8 the left tick is 0.65
        // * h high beside the box, the right one 0.3 * h high at the far end.
        const auto t = static_cast<float> (i) / 8.0f;
        const auto leftX = scaleLeft + static_cast<float> (i) * (boxLeft - gap - scaleLeft) / 8.0f;
        const auto leftHeight = 0.3f * h + 0.35f * h * t;
        g.setColour (white (0.1f + 0.22f * t));
        g.fillRoundedRectangle (leftX - tickWidth / 2.0f, cy - leftHeight / 2.0f, tickWidth, leftHeight, 1.0f);

        const auto rightX = (boxRight + gap) + static_cast<float> (i) * (scaleRight - (boxRight + gap)) / 8.0f;
        const auto rightHeight = 0.3f * h + 0.35f * h * (1.0f - t);
        g.setColour (white (0.1f + 0.22f * (1.0f - t)));
        g.fillRoundedRectangle (rightX - tickWidth / 2.0f, cy - rightHeight / 2.0f, tickWidth, rightHeight, 1.0f);
    }

    g.setColour (juce::Colour (0x2EA66B37));
    g.fillRoundedRectangle (cx - 3.0f, markTop, 6.0f, markHeight, 2.0f);
    g.setColour (juce::Colour (0xA6A66B37));
    g.fillRoundedRectangle (cx - 1.2f, markTop, 2.4f, markHeight, 1.0f);
}

void RealtimeTunerStrip::paintFrame (juce::Graphics& g) const
{
    g.setColour (juce::Colour (0x0FFFFFFF));
    g.drawRoundedRectangle (1.5f, 1.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 6.0f, 1.0f);
}

void RealtimeTunerStrip::paint (juce::Graphics& g)
{
    if (const auto scale = ScaledPictures::displayScaleOf (g); scale != displayScale)
    {
        // Another display: the needle moves to its pixel grid, and this paint
        // is of the whole strip.
        displayScale = scale;
        shown = showingFor (frequency, note, cents);
    }

    pictures.draw (g, scalePicture, getLocalBounds(), [this] (juce::Graphics& pg) { paintScale (pg); });

    if (shown.pitch)
    {
        g.setColour (shown.colour);
        g.setFont (noteFont);
        g.drawText (shown.noteText, noteBox, juce::Justification::centred, true);

        g.setColour (juce::Colour (0x66FFFFFF));
        g.setFont (centsFont);
        g.drawText (shown.centsText, centsBox, juce::Justification::centred, true);

        const auto needle = shown.needleX;
        // Three layers, 14, 7 and 3 wide, grow more opaque inwards. The cast picks withAlpha()'s 0
        // to 255 overload rather than the 0 to 1 one.
        g.setColour (shown.colour.withAlpha (static_cast<juce::uint8> (0x1F)));
        g.fillRoundedRectangle (needle - 7.0f, markTop - 3.0f, 14.0f, markHeight + 6.0f, 5.0f);
        g.setColour (shown.colour.withAlpha (static_cast<juce::uint8> (0x47)));
        g.fillRoundedRectangle (needle - 3.5f, markTop - 2.0f, 7.0f, markHeight + 4.0f, 3.0f);
        g.setColour (shown.colour);
        g.fillRoundedRectangle (needle - 1.5f, markTop - 2.0f, 3.0f, markHeight + 4.0f, 1.5f);

        g.fillPath (pointer, juce::AffineTransform::translation (needle, 0.0f));
    }
    else
    {
        g.setColour (juce::Colour (0x33FFFFFF));
        g.setFont (dashFont);
        g.drawText (noReading, dashBox, juce::Justification::centred, true);
    }

    pictures.draw (g, framePicture, getLocalBounds(), [this] (juce::Graphics& pg) { paintFrame (pg); });
}
