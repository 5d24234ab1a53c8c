#include "ui/RealtimeTunerStrip.h"

#include <gtest/gtest.h>

TEST (RealtimeTunerStrip, NamesNotesWithTheirOctave)
{
    const std::pair<int, const char*> cases[] = { { 69, "A4" }, { 40, "E2" }, { 0, "C-1" }, { 127, "G9" }, { 61, "C#4" } };
    for (const auto& [note, name] : cases)
        EXPECT_EQ (RealtimeTunerStrip::noteName (note), name) << note;
}

TEST (RealtimeTunerStrip, ColoursTheNeedleByHowFarOffItIs)
{
    const juce::Colour green (0xFF33CC33), gold (0xFFD9B88F), red (0xFFCC3333);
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
    EXPECT_EQ (RealtimeTunerStrip::centsText (0.0f), "+0.0c");
}

TEST (RealtimeTunerStrip, ShowsANeedleOnlyForARealPitch)
{
    // The needle is drawn in its band colour at the centre for 0 cents; "--"
    // cases draw nothing green anywhere.
    const auto hasGreen = [] (int note, float frequency)
    {
        RealtimeTunerStrip strip;
        strip.setBounds (0, 0, 400, 60);
        strip.note = note;
        strip.frequency = frequency;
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
