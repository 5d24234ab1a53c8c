// The "HQ" switch beside the transpose knob: the capo's quality mode, and
// the latency that mode adds, shown under it while it is on.

#include "editor/CorvaneEditor.h"
#include "app/CorvaneProcessor.h"
#include "engine/ParamIDs.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using TestSupport::getParameter;
using TestSupport::setParameter;

namespace
{
class CapoQualitySwitch : public testing::Test
{
protected:
    CapoQualitySwitch() { TestSupport::prepare (processor, 1, 2, sampleRate); }

    ~CapoQualitySwitch() override { processor.editorBeingDeleted (editor.get()); }

    // A press and a release of the mouse at the middle of the component.
    static void click (juce::Component& component)
    {
        const auto centre = component.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), centre, {}, 0.0f, 0.0f,
                                      0.0f, 0.0f, 0.0f, &component, &component, now, centre, now, 1, false);
        component.mouseDown (event);
        component.mouseUp (event);
    }

    // The transpose knob's dial with its value line, in the window.
    std::optional<juce::Rectangle<int>> transposeKnobBounds() const
    {
        for (auto* child : editor->getChildren())
            if (auto* footerKnob = dynamic_cast<FooterKnob*> (child); footerKnob != nullptr
                                                                      && footerKnob->getKnob().getComponentID() == ParamIDs::capo)
                return footerKnob->getKnob().getBounds() + footerKnob->getPosition();
        return std::nullopt;
    }

    static constexpr double sampleRate = 48000.0;
    CorvaneProcessor processor { &CorvaneEditor::create };
    std::unique_ptr<CorvaneEditor> editor { dynamic_cast<CorvaneEditor*> (processor.createEditorIfNeeded()) };
};
} // namespace

TEST_F (CapoQualitySwitch, AClickSwitchesTheModeAndTheSwitchFollowsTheHost)
{
    ASSERT_NE (editor, nullptr);
    auto& hq = editor->getCapoQualitySwitch();
    EXPECT_EQ (hq.getComponentID(), ParamIDs::capoQuality);
    EXPECT_EQ (hq.getTooltip(), "High-quality capo: in tune, adds latency");
    ASSERT_FLOAT_EQ (getParameter (processor, ParamIDs::capoQuality), 0.0f);

    click (hq);
    EXPECT_FLOAT_EQ (getParameter (processor, ParamIDs::capoQuality), 1.0f);
    EXPECT_TRUE (hq.getToggleState());
    EXPECT_GT (processor.getLatencySamples(), 0);

    click (hq);
    EXPECT_FLOAT_EQ (getParameter (processor, ParamIDs::capoQuality), 0.0f);
    EXPECT_FALSE (hq.getToggleState());
    EXPECT_EQ (processor.getLatencySamples(), 0);

    // A host (or a preset, or automation) switching the mode moves the switch.
    setParameter (processor, ParamIDs::capoQuality, 1.0f);
    EXPECT_TRUE (hq.getToggleState());
}

// The caption follows the processor on each timer tick, whoever switched
// the mode, and says what the processor reports to the host.
TEST_F (CapoQualitySwitch, TheCaptionShowsTheAddedLatencyOnlyWhileTheModeIsOn)
{
    const auto& caption = editor->getCapoLatencyCaption();
    editor->refreshFromProcessor();
    EXPECT_FALSE (caption.isVisible());

    setParameter (processor, ParamIDs::capoQuality, 1.0f);
    editor->refreshFromProcessor();
    ASSERT_TRUE (caption.isVisible());
    const auto milliseconds = juce::roundToInt (1000.0 * processor.getLatencySamples() / sampleRate);
    EXPECT_EQ (caption.getText(), "+" + juce::String (milliseconds) + " ms");
    EXPECT_GE (milliseconds, 20);
    EXPECT_LE (milliseconds, 80);

    click (editor->getCapoQualitySwitch());
    editor->refreshFromProcessor();
    EXPECT_FALSE (caption.isVisible());

    struct Case
    {
        int latencySamples;
        double rate;
        const char* text;
    };
    const Case cases[] = {
        { 1920, 48000.0, "+40 ms" }, { 1941, 44100.0, "+44 ms" }, { 4799, 96000.0, "+50 ms" },
        { 0, 48000.0, "" },          { 1920, 0.0, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CapoLatencyCaption::latencyText (c.latencySamples, c.rate), c.text) << c.latencySamples << " at " << c.rate;
}

// At the smallest window, the narrowest and the largest ones, the switch
// and its caption sit inside the window, touch no other control, stand
// level with the transpose knob's dial and its value line, and the caption
// has room for its text at its own size (not squeezed).
TEST_F (CapoQualitySwitch, SitsBesideTheTransposeKnobClearOfEveryOtherControl)
{
    setParameter (processor, ParamIDs::capoQuality, 1.0f);
    editor->refreshFromProcessor();
    auto& hq = editor->getCapoQualitySwitch();
    const auto& caption = editor->getCapoLatencyCaption();
    ASSERT_TRUE (caption.isVisible());
    ASSERT_TRUE (transposeKnobBounds().has_value());

    const juce::Point<int> sizes[] = { { 800, 500 }, { 800, 640 }, { 1600, 900 }, { 5120, 2880 }, { 5120, 1280 } };
    for (const auto size : sizes)
    {
        editor->setSize (size.x, size.y);
        const auto where = juce::String (size.x) + "x" + juce::String (size.y);
        for (const auto* ours : { static_cast<const juce::Component*> (&hq), static_cast<const juce::Component*> (&caption) })
        {
            EXPECT_TRUE (editor->getLocalBounds().contains (ours->getBounds())) << where;
            for (const auto* other : editor->getChildren())
            {
                if (other != ours && other->isVisible())
                {
                    EXPECT_FALSE (ours->getBounds().intersects (other->getBounds()))
                        << where << ": " << ours->getBounds().toString() << " meets " << other->getComponentID() << " "
                        << other->getName() << " " << other->getBounds().toString();
                }
            }
        }

        const auto knob = *transposeKnobBounds();
        const auto dial = knob.withTrimmedBottom (EditorLayout::footerValueHeight);
        const auto valueLine = knob.withTop (dial.getBottom());
        EXPECT_LE (hq.getRight(), knob.getX()) << where;
        EXPECT_NEAR (hq.getBounds().getCentreY(), dial.getCentreY(), 1) << where;
        EXPECT_EQ (caption.getY(), valueLine.getY()) << where;
        EXPECT_EQ (caption.getX(), hq.getX()) << where;
        // Room for any latency under 100 ms at the caption's own size.
        EXPECT_LE (caption.getFont().getStringWidthFloat ("+99 ms"), static_cast<float> (caption.getWidth())) << where;
        EXPECT_GE (caption.getFont().getHeight(), 8.5f) << where;
    }
}
