#include "ui/AdvancedRecorderPanel.h"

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
        panel.statusText = status;
        panel.statusColour = juce::Colour (0xFFCC3333);
        const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
        EXPECT_EQ (panel.displayBounds, juce::Rectangle<int> (8, 70, 284, 128));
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
