/*
 * Checks the tuner strip in two layers: first the functions that turn a reading into a note name,
 * a needle colour and a cents text, then the strip as painted. The painting tests feed readings
 * through setReading() and look at pixels, since that shows what a player would see. The last test
 * also follows which area a new reading invalidates and compares a partial repaint with a full
 * one.
 */
#include "ui/RealtimeTunerStrip.h"

#include "OffscreenWindow.h"

#include <gtest/gtest.h>

TEST (RealtimeTunerStrip, NamesNotesWithTheirOctave)
{
    // Twelve notes make an octave and note 0 lies in octave -1: 69 is 5 x 12 + 9, so the tenth
    // name, A, in octave 5 - 1 = 4. The ends of the MIDI range, 0 and 127, are both covered.
    const std::pair<int, const char*> cases[] = { { 69, "A4" }, { 40, "E2" }, { 0, "C-1" }, { 127, "G9" }, { 61, "C#4" } };
    for (const auto& [note, name] : cases)
        EXPECT_EQ (RealtimeTunerStrip::noteName (note), name) << note;
}

TEST (RealtimeTunerStrip, ColoursTheNeedleByHowFarOffItIs)
{
    const juce::Colour green (0xFF33CC33), gold (0xFFD9B88F), red (0xFFCC3333);
    // The sign does not matter, and a limit belongs to the outer band: below 3 cents is green,
    // from 3 to just under 12 gold, from 12 on red.
    const std::pair<float, juce::Colour> cases[] = {
        { 0.0f, green }, { -2.9f, green }, { -3.0f, gold }, { 11.99f, gold }, { 12.0f, red }, { -80.0f, red },
    };
    for (const auto& [cents, colour] : cases)
        EXPECT_EQ (RealtimeTunerStrip::needleColour (cents), colour) << cents;
}

TEST (RealtimeTunerStrip, PrintsSignedCentsWithOneDecimal)
{
    EXPECT_EQ (RealtimeTunerStrip::centsText (3.2f), "+3.2c");
    EXPECT_EQ (RealtimeTunerStrip::centsText (-12.5f), "-12.5c");
    // Zero carries a plus sign, so the text always starts with a sign.
    EXPECT_EQ (RealtimeTunerStrip::centsText (0.0f), "+0.0c");
}

TEST (RealtimeTunerStrip, ShowsANeedleOnlyForARealPitch)
{
    // The needle is drawn in its band colour at the centre for 0 cents; "--"
    // cases draw nothing green anywhere.
    const auto hasGreen = [] (int note, float frequency)
    {
        RealtimeTunerStrip strip;
        // At a width of 400 the centre is x = 200, the one column searched below.
        strip.setBounds (0, 0, 400, 60);
        strip.setReading (frequency, note, 0.0f);
        const auto image = strip.createComponentSnapshot (strip.getLocalBounds(), true, 1.0f);
        for (int y = 0; y < 60; ++y)
            if (image.getPixelAt (200, y) == juce::Colour (0xFF33CC33))
                return true;
        return false;
    };
    EXPECT_TRUE (hasGreen (69, 440.0f));
    EXPECT_FALSE (hasGreen (69, 20.0f));   // 20 Hz and below is no pitch
    EXPECT_FALSE (hasGreen (-1, 440.0f));
}

// A new reading repaints only what it changes on the strip (the cents to a
// tenth, the needle to a pixel), and painting just that gives what painting
// everything gives.
TEST (RealtimeTunerStrip, RepaintsOnlyWhatANewReadingChangesOnScreen)
{
    struct Reading
    {
        float frequency;
        int note;
        float cents;
    };
    // How much may be invalidated: no area at all, some area but not the whole strip, or any area
    // that is not empty.
    enum Repaint
    {
        nothing,
        part,
        everything
    };
    struct Case
    {
        const char* what;
        Reading from, to;
        Repaint repaint;
    };
    // 2.01 and 2.02 cents print the same tenth, so nothing may be repainted although the frequency
    // moved too. Without a pitch the cents are not shown, so a change from 0 to 5 repaints nothing
    // either.
    const Case cases[] = {
        { "the same reading", { 440.0f, 69, 2.0f }, { 440.0f, 69, 2.0f }, nothing },
        { "a hundredth of a cent", { 440.0f, 69, 2.01f }, { 440.2f, 69, 2.02f }, nothing },
        { "another tenth", { 440.0f, 69, 2.0f }, { 440.0f, 69, 2.3f }, part },
        { "gold instead of green", { 440.0f, 69, 2.0f }, { 441.0f, 69, 9.0f }, part },
        { "a far needle", { 440.0f, 69, -40.0f }, { 440.0f, 69, 40.0f }, part },
        { "another note", { 440.0f, 69, 0.0f }, { 466.2f, 70, 0.0f }, part },
        { "still no pitch", { 0.0f, -1, 0.0f }, { 0.0f, -1, 5.0f }, nothing },
        { "a pitch at last", { 0.0f, -1, 0.0f }, { 440.0f, 69, 0.0f }, everything },
        { "the pitch gone", { 440.0f, 69, 0.0f }, { 0.0f, -1, 0.0f }, everything },
    };

    for (const auto scale : { 1.0f, 2.0f })
        for (const auto& c : cases)
        {
            RealtimeTunerStrip strip;
            strip.setBounds (0, 0, 190, 56);
            strip.setReading (c.from.frequency, c.from.note, c.from.cents);
            OffscreenWindow window (strip);
            auto image = window.makeImage (scale);
            // Puts the old reading into the image. Whatever the new reading changes without
            // invalidating it stays old there and shows up as a difference at the end.
            window.paintEverything (image, scale);

            strip.setReading (c.to.frequency, c.to.note, c.to.cents);
            const auto repainted = window.getInvalidated();
            if (c.repaint == nothing)
            {
                EXPECT_TRUE (repainted.isEmpty()) << c.what << ": " << repainted.getBounds().toString();
                continue;
            }
            ASSERT_FALSE (repainted.isEmpty()) << c.what;
            if (c.repaint == part)
            {
                EXPECT_FALSE (repainted.containsRectangle (strip.getLocalBounds())) << c.what;
            }

            window.paintInvalidated (image, scale);
            auto whole = window.makeImage (scale);
            window.paintEverything (whole, scale);
            // No tolerance: both images come from the same drawing code, so a repainted part must
            // match to the last bit, also at its edges and at double scale.
            EXPECT_EQ (largestDifference (image, whole), 0) << c.what << " at scale " << scale;
        }
}
