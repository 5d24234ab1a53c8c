// The words the voicing panel says: loaders' reasons as a player reads them,
// lengths and rates.

#include "ui/VoicingText.h"
#include "engine/BodyImage.h"
#include "io/ResponseFile.h"

#include <gtest/gtest.h>

TEST (VoicingText, ReasonsReadAsWordsAfterAColon)
{
    struct Case
    {
        const char* whyNot;
        const char* path;
        const char* reads;
    };
    // The path goes together with the colon before it, and a path that does not occur changes
    // nothing. A leading capital is lowered in "No" but kept in "LSTM", where another capital
    // follows, and in a lone "A". Blank text gets a general reason.
    const Case cases[] = {
        // The WAV reader's refusals arrive in its own words and stay so.
        { "it is not a WAV file", "", "it is not a WAV file" },
        { "it is not a mono file", "/a/b.wav", "it is not a mono file" },
        { "", "", "it could not be loaded" },
        { "  ", "", "it could not be loaded" },
        { "No config parser for this file: /m/x.nam", "/m/x.nam", "no config parser for this file" },
        { "LSTM sizes do not match", "", "LSTM sizes do not match" },
        { "A", "", "A" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VoicingText::readableReason (c.whyNot, c.path), c.reads) << c.whyNot;
}

TEST (VoicingText, NamesImagesAndSaysLengthAndRate)
{
    EXPECT_EQ (VoicingText::imageDisplayName ({}), "Steel strings (built-in)");
    EXPECT_EQ (VoicingText::imageDisplayName (BodyImage::nylonImage), "Nylon strings (built-in)");
    EXPECT_EQ (VoicingText::imageForMessage ("/x/my guitar.wav"), "\"my guitar.wav\"");
    // A "." segment makes no difference, but a relative path does not match an absolute one just
    // because the file names agree.
    EXPECT_TRUE (VoicingText::samePath ("/x/./y.wav", "/x/y.wav"));
    EXPECT_FALSE (VoicingText::samePath ("y.wav", "/x/y.wav"));

    struct Case
    {
        size_t samples;
        double rate;
        const char* text;
    };
    // Length is samples over rate: 8640 / 48000 is 180 ms. One millisecond is shown with a
    // decimal, ten without. No samples or a zero rate give no text, rather than a division by
    // zero.
    const Case cases[] = {
        { 8640, 48000.0, "180 ms, 48 kHz" }, { 441, 44100.0, "10 ms, 44.1 kHz" }, { 96, 96000.0, "1.0 ms, 96 kHz" },
        { 0, 48000.0, "" },                  { 480, 0.0, "" },
    };
    for (const auto& c : cases)
    {
        ResponseFile file;
        file.samples.assign (c.samples, 0.0f);
        file.sampleRate = c.rate;
        EXPECT_EQ (VoicingText::lengthAndRate (&file), c.text) << c.samples << " at " << c.rate;
    }
    EXPECT_EQ (VoicingText::lengthAndRate (nullptr), "");
}
