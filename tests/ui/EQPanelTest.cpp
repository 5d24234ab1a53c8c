/*
 * These tests check the equaliser panel's geometry and its link to the processor's parameters. The
 * geometry comes from computeLayout, which needs no panel; the faders are found among the panel's
 * children by component ID, which is also their parameter's ID. attachToParameters has to run
 * before a fader can follow or move a parameter.
 */
#include "TestSupport.h"
#include "engine/ParamIDs.h"
#include "ui/EQPanel.h"

#include <gtest/gtest.h>

TEST (EQPanel, LaysOutSevenBandsAndTwoTrims)
{
    const auto l = EQPanel::computeLayout (560, 400);
    EXPECT_EQ (l.headerHeight, 48);
    EXPECT_EQ (l.columnWidth, 77);
    EXPECT_EQ (l.bands[0], juce::Rectangle<int> (13, 84, 71, 184));
    // Columns repeat every 77 pixels and a band is 71 wide, which leaves 6 between neighbours; the
    // last starts at 475 and ends at 546 of 560.
    EXPECT_EQ (l.bands[6].getX(), 13 + 6 * 77);
    // The trim rows are centred: 560 - 112 - 336 leaves 112 on the right as well.
    EXPECT_EQ (l.volumeRow, juce::Rectangle<int> (112, 311, 336, 18));
    EXPECT_EQ (l.gainRow, juce::Rectangle<int> (112, 352, 336, 18));

    const auto narrow = EQPanel::computeLayout (100, 400);
    EXPECT_EQ (narrow.columnWidth, 11);
    EXPECT_EQ (narrow.bandWidth, 8);
    EXPECT_EQ (narrow.bandPad, 1);

    EXPECT_EQ (EQPanel::computeLayout (300, 250).bandHeight, 47);
}

TEST (EQPanel, FadersFollowTheirParametersBothWaysAndCanBeDisabled)
{
    CorvaneProcessor processor;
    EQPanel panel;
    panel.attachToParameters (processor.parameters);
    panel.setBounds (0, 0, 388, 426);

    const auto fader = [&] (const char* id)
    {
        for (auto* child : panel.getChildren())
            if (child->getComponentID() == id)
                return dynamic_cast<juce::Slider*> (child);
        // The cast gives both returns the same type, which the lambda's deduced return type
        // requires.
        return static_cast<juce::Slider*> (nullptr);
    };
    for (const auto* id : { ParamIDs::eq250, ParamIDs::eq1k, ParamIDs::eq16k, ParamIDs::eqVol, ParamIDs::eqGain })
    {
        auto* slider = fader (id);
        ASSERT_NE (slider, nullptr) << id;
        // The synchronous notification lets the attachment write the parameter before the next
        // line reads it.
        slider->setValue (6.5, juce::sendNotificationSync);
        EXPECT_NEAR (TestSupport::getParameter (processor, id), 6.5f, 1e-3f) << id;
        TestSupport::setParameter (processor, id, -3.0f);
        EXPECT_NEAR (slider->getValue(), -3.0, 1e-3) << id;
        EXPECT_DOUBLE_EQ (slider->getDoubleClickReturnValue(), 0.0);
    }
    EXPECT_EQ (fader (ParamIDs::eq31), nullptr);   // the lowest three bands have no fader

    panel.setControlsEnabled (false);
    EXPECT_FALSE (fader (ParamIDs::eq1k)->isEnabled());
    panel.setControlsEnabled (true);
    EXPECT_TRUE (fader (ParamIDs::eq1k)->isEnabled());
}

// The faders know no range of their own: each shows its parameter's.
TEST (EQPanel, FadersTakeTheirRangeAndStepFromTheirParameters)
{
    CorvaneProcessor processor;
    EQPanel panel;
    panel.attachToParameters (processor.parameters);
    int faders = 0;
    for (auto* child : panel.getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
        {
            ++faders;
            const auto* parameter = processor.parameters.getParameter (slider->getComponentID());
            ASSERT_NE (parameter, nullptr) << slider->getComponentID();
            const auto& range = parameter->getNormalisableRange();
            // The range holds floats, compared here as doubles: a step of 0.1f is about
            // 0.1000000015, so a fader given a plain 0.1 would fail.
            EXPECT_DOUBLE_EQ (slider->getMinimum(), range.start) << slider->getComponentID();
            EXPECT_DOUBLE_EQ (slider->getMaximum(), range.end) << slider->getComponentID();
            EXPECT_DOUBLE_EQ (slider->getInterval(), range.interval) << slider->getComponentID();
        }
    // Without this count, a panel with no sliders would pass the loop unchecked.
    EXPECT_EQ (faders, EQPanel::numBands + 2);
}
