#include "TestSupport.h"
#include "ui/AudioSettingsOverlay.h"

#include <gtest/gtest.h>

TEST (AudioSettingsOverlay, OutsideTheStandaloneAppItNamesTheHost)
{
    AudioSettingsOverlay overlay;
    overlay.setBounds (0, 0, 800, 600);
    EXPECT_EQ (overlay.getPanelBounds(), juce::Rectangle<float> (150.0f, 75.0f, 500.0f, 450.0f));
    EXPECT_FALSE (overlay.showsFeedbackControls());

    bool foundHostText = false, foundClose = false;
    for (auto* child : overlay.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (child))
            foundHostText |= label->isVisible() && label->getText() == "Controlled by host DAW";
        if (auto* close = dynamic_cast<juce::TextButton*> (child))
            foundClose |= close->getButtonText() == "X" && close->getBounds() == juce::Rectangle<int> (612, 85, 28, 28);
    }
    EXPECT_TRUE (foundHostText);
    EXPECT_TRUE (foundClose);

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
    press (650.0f, 300.0f);   // the right edge is outside
    EXPECT_EQ (closeRequests, 2);
}
