#include "ui/AdvancedRecorderPanel.h"

#include "OffscreenWindow.h"

#include <gtest/gtest.h>

TEST (AdvancedRecorderPanel, LaysOutScreenAndButtonsByItsSize)
{
    const auto big = AdvancedRecorderPanel::computeLayout (300, 400);
    EXPECT_FLOAT_EQ (big.corner, 14.0f);
    EXPECT_EQ (big.headerHeight, 48);
    EXPECT_EQ (big.display, juce::Rectangle<int> (8, 70, 284, 128));
    EXPECT_EQ (big.recordButton, juce::Rectangle<int> (8, 212, 91, 60));
    EXPECT_EQ (big.pauseButton.getX(), 104);
    EXPECT_EQ (big.stopButton.getX(), 200);
    EXPECT_EQ (big.folderButton, juce::Rectangle<int> (8, 286, 284, 60));

    const auto small = AdvancedRecorderPanel::computeLayout (200, 150);
    EXPECT_FLOAT_EQ (small.corner, 6.0f);
    EXPECT_EQ (small.headerHeight, 32);
    EXPECT_EQ (small.display.getHeight(), 48);
    EXPECT_EQ (small.recordButton.getHeight(), 34);
    EXPECT_EQ (small.recordButton.getWidth(), 58);
}

TEST (AdvancedRecorderPanel, OnlyTheExactRecordingStatusGlows)
{
    // The glow is a faint ring just outside the pill: compare that spot
    // with and without it.
    const auto glowAt = [] (const char* status)
    {
        AdvancedRecorderPanel panel;
        panel.setBounds (0, 0, 300, 400);
        panel.setStatus (status, juce::Colour (0xFFCC3333));
        const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
        EXPECT_EQ (panel.getDisplayBounds(), juce::Rectangle<int> (8, 70, 284, 128));
        // Just above the middle of the pill (its top is 4 below the screen top).
        return image.getPixelAt (250, 73);
    };
    const auto glowing = glowAt ("RECORDING");
    const auto plain = glowAt ("recording");
    EXPECT_GT (glowing.getRed(), plain.getRed());
}

TEST (AdvancedRecorderPanel, ButtonsCallTheirCallbacks)
{
    AdvancedRecorderPanel panel;
    panel.setBounds (0, 0, 300, 400);
    int record = 0, pause = 0, stop = 0, folder = 0;
    panel.onRecord = [&] { ++record; };
    panel.onPause = [&] { ++pause; };
    panel.onStop = [&] { ++stop; };
    panel.onChooseFolder = [&] { ++folder; };

    for (auto* child : panel.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->setToggleState (! button->getToggleState(), juce::sendNotificationSync);
    EXPECT_EQ (record + pause + stop + folder, 4);
    EXPECT_EQ (record, 1);
    EXPECT_EQ (folder, 1);
}

// A setter repaints only its part of the screen, nothing when nothing
// changes, and painting just that brings the picture to what painting
// everything gives: no pixel of the change is left out.
TEST (AdvancedRecorderPanel, ASetterRepaintsOnlyThePartItChanges)
{
    // A 300 x 400 card: its screen is 8, 70, 284 x 128, REC 8, 212, 91 x 60,
    // and the message has a line under the time. On a 210 x 231 card (the
    // smallest window's) the screen is 8, 54, 194 x 73 and the message sits
    // on the status pill's row.
    const juce::Rectangle<int> big (300, 400), small (210, 231);
    const juce::Rectangle<int> screen (8, 70, 284, 128), recButton (8, 212, 91, 60);
    const juce::Rectangle<int> timeBand (60, 100, 180, 70), underTheTime (8, 140, 284, 36), topRight (150, 70, 142, 30),
        footerRight (150, 170, 142, 28), smallTopLeft (8, 54, 150, 26);
    const juce::Colour red (0xFFCC3333), green (0xFF33CC33);

    struct Case
    {
        const char* what;
        juce::Rectangle<int> card;
        std::function<void (AdvancedRecorderPanel&)> change;
        std::vector<juce::Rectangle<int>> within;   // empty: nothing repainted
    };
    const Case cases[] = {
        { "the same time", big, [] (auto& p) { p.setTime ("00:00"); }, {} },
        { "the time", big, [] (auto& p) { p.setTime ("01:07"); }, { timeBand } },
        { "a longer time", big, [] (auto& p) { p.setTime ("100:00"); }, { timeBand } },
        { "the same status", big, [&] (auto& p) { p.setStatus ("READY", green); }, {} },
        { "the status", big, [&] (auto& p) { p.setStatus ("RECORDING", red); }, { topRight } },
        { "the same levels", big, [] (auto& p) { p.setLevels (std::vector<float> (284, 0.3f)); }, {} },
        { "the levels", big, [] (auto& p) { p.setLevels (std::vector<float> (284, 0.6f)); }, { screen } },
        { "the message", big, [] (auto& p) { p.setMessage ("Last take: recording_20261215_224501.wav", false); }, { underTheTime } },
        { "the message's colour", big, [] (auto& p) { p.setMessage ("Last take: a.wav", true); }, { underTheTime } },
        { "the message, small", small, [] (auto& p) { p.setMessage ("Last take: recording_20261215_224501.wav", false); }, { smallTopLeft } },
        { "the status, small", small, [&] (auto& p) { p.setStatus ("RECORDING", red); }, { small.withHeight (80) } },
        { "the same folder", big, [] (auto& p) { p.setDestination ("Recordings"); }, {} },
        { "the folder", big, [] (auto& p) { p.setDestination ("A folder with a name far too long for the footer"); }, { footerRight } },
        { "recording", big, [] (auto& p) { p.setRecording (true); }, { screen, recButton } },
    };

    for (const auto scale : { 1.0f, 2.0f })
        for (const auto& c : cases)
        {
            AdvancedRecorderPanel panel;
            panel.setBounds (c.card);
            panel.setStatus ("READY", green);
            panel.setLevels (std::vector<float> (static_cast<size_t> (panel.getDisplayBounds().getWidth()), 0.3f));
            panel.setMessage ("Last take: a.wav", false);
            OffscreenWindow window (panel);
            auto image = window.makeImage (scale);
            window.paintEverything (image, scale);

            c.change (panel);
            const auto& repainted = window.getInvalidated();
            if (c.within.empty())
            {
                EXPECT_TRUE (repainted.isEmpty()) << c.what << ": " << repainted.getBounds().toString();
                continue;
            }
            ASSERT_FALSE (repainted.isEmpty()) << c.what;
            juce::RectangleList<int> allowed;
            for (const auto& area : c.within)
                allowed.add (area);
            for (const auto& area : repainted)
                EXPECT_TRUE (allowed.containsRectangle (area)) << c.what << ": " << area.toString();

            window.paintInvalidated (image, scale);
            auto whole = window.makeImage (scale);
            window.paintEverything (whole, scale);
            EXPECT_EQ (largestDifference (image, whole), 0) << c.what << " at scale " << scale;
        }
}

// Text too long for its place keeps its start and its end.
TEST (AdvancedRecorderPanel, ShortensLongNamesInTheMiddle)
{
    const juce::Font font (12.0f);
    const juce::String name ("recording_20261215_224501.wav");
    EXPECT_EQ (RecorderScreen::fitted (name, font, 1000.0f), name);

    const auto shortened = RecorderScreen::fitted (name, font, 100.0f);
    EXPECT_LE (font.getStringWidthFloat (shortened), 100.0f);
    EXPECT_TRUE (shortened.startsWith ("rec")) << shortened;
    EXPECT_TRUE (shortened.endsWith (".wav")) << shortened;
    EXPECT_TRUE (shortened.contains (juce::String::fromUTF8 ("\xe2\x80\xa6"))) << shortened;
    EXPECT_EQ (RecorderScreen::fitted (name, font, 1.0f), "");
}

// The screen is opaque, so nothing is painted under it: at any display
// scale, a scale of 1.25 putting its top edge inside a pixel row too, it
// covers every pixel of its own. The window's picture starts magenta, a
// colour the card never shows (more blue than green).
TEST (AdvancedRecorderPanel, LeavesNoPixelUnpaintedAtAnyDisplayScale)
{
    for (const auto scale : { 1.0f, 1.25f, 1.5f, 2.0f })
    {
        AdvancedRecorderPanel panel;
        panel.setBounds (0, 0, 210, 231);
        panel.setLevels (std::vector<float> (194, 0.4f));
        panel.setMessage ("Last take: a.wav", false);
        OffscreenWindow window (panel);
        auto image = window.makeImage (scale);
        image.clear (image.getBounds(), juce::Colours::magenta);
        window.paintEverything (image, scale);

        int magenta = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto p = image.getPixelAt (x, y); p.getBlue() > p.getGreen() + 8)
                    ++magenta;
        EXPECT_EQ (magenta, 0) << "scale " << scale;
    }
}
