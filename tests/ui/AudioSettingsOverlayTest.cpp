/*
 * Checks the audio settings overlay as it appears when the tests, not the standalone app, create
 * it: a centred panel with the host's text, a close button and a label for version and licence.
 * Child components are found by type and text, and presses are sent at chosen points to see which
 * ones ask to close.
 */
#include "TestSupport.h"
#include "ui/AudioSettingsOverlay.h"

#include <gtest/gtest.h>

TEST (AudioSettingsOverlay, OutsideTheStandaloneAppItNamesTheHost)
{
    AudioSettingsOverlay overlay;
    overlay.setBounds (0, 0, 800, 600);
    // The panel is centred: (800 - 500) / 2 = 150 and (600 - 450) / 2 = 75.
    EXPECT_EQ (overlay.getPanelBounds(), juce::Rectangle<float> (150.0f, 75.0f, 500.0f, 450.0f));
    EXPECT_FALSE (overlay.showsFeedbackControls());

    bool foundHostText = false, foundClose = false;
    for (auto* child : overlay.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (child))
            foundHostText |= label->isVisible() && label->getText() == "Controlled by host DAW";
        // The button sits 10 pixels inside the panel's top right corner: 612 + 28 = 640 against a
        // right edge of 650, and 85 against a top of 75.
        if (auto* close = dynamic_cast<juce::TextButton*> (child))
            foundClose |= close->getButtonText() == "X" && close->getBounds() == juce::Rectangle<int> (612, 85, 28, 28);
    }
    EXPECT_TRUE (foundHostText);
    EXPECT_TRUE (foundClose);

    // At this size the panel is 85 percent of the overlay each way, and its top, (300 - 255) / 2 =
    // 22.5, becomes 22.
    overlay.setBounds (0, 0, 400, 300);
    EXPECT_EQ (overlay.getPanelBounds(), juce::Rectangle<float> (30.0f, 22.0f, 340.0f, 255.0f));
}

TEST (AudioSettingsOverlay, APressBesideThePanelCloses)
{
    AudioSettingsOverlay overlay;
    overlay.setBounds (0, 0, 800, 600);
    int closeRequests = 0;
    overlay.onCloseRequested = [&] { ++closeRequests; };

    const auto press = [&] (float x, float y) { TestSupport::pressAt (overlay, x, y); };
    press (400.0f, 300.0f);   // on the panel
    press (150.0f, 75.0f);    // its top-left corner is inside
    EXPECT_EQ (closeRequests, 0);
    press (50.0f, 50.0f);
    // The panel spans x from 150 up to but not including 650, so this press counts as beside it.
    press (650.0f, 300.0f);   // the right edge is outside
    EXPECT_EQ (closeRequests, 2);
}

// The foot of the panel says which version this is and under which licence,
// inside the panel and below the host's text, at the largest and the smallest panel.
TEST (AudioSettingsOverlay, ShowsTheVersionAndTheLicence)
{
    // One overlay takes both sizes in turn, so the second round also checks that a resize moves
    // the label along with the panel.
    AudioSettingsOverlay overlay;
    for (const auto size : { juce::Point<int> (800, 600), juce::Point<int> (400, 300) })
    {
        overlay.setBounds (0, 0, size.x, size.y);
        const auto& about = overlay.getAboutLabel();
        EXPECT_TRUE (about.isVisible());
        EXPECT_TRUE (about.getText().startsWith (juce::String ("Tambrel ") + TAMBREL_VERSION));
        EXPECT_TRUE (about.getText().contains ("GNU GPL, version 3 or later"));
        EXPECT_TRUE (overlay.getPanelBounds().contains (about.getBounds().toFloat())) << size.x;
        for (auto* child : overlay.getChildren())
        {
            const auto* label = dynamic_cast<juce::Label*> (child);
            // Hidden labels are passed over, since they may share the space without anything
            // overlapping on screen.
            if (label != nullptr && label != &about && label->isVisible())
            {
                EXPECT_FALSE (label->getBounds().intersects (about.getBounds())) << label->getText();
            }
        }
    }
}
