/*
 * These tests drive the capture panel inside a whole editor, then alone on a session and a
 * processor of its own. Control goes in through button handlers or the panel's record, cancel and
 * setSource, and results are read back from the session's phase and source, the panel's message
 * and the processor's take. The input count given to TestSupport::prepare decides whether a
 * microphone take can start, so it is set before record is called.
 */
#include "TestSupport.h"
#include "engine/CaptureTake.h"
#include "editor/CorvaneEditor.h"
#include "ui/CapturePanel.h"

#include <gtest/gtest.h>

namespace
{
// Searches the direct children and returns the first button with this title, or nullptr; nested
// buttons need findButtonInside.
juce::Button* findButton (juce::Component& parent, const juce::String& title)
{
    for (auto* child : parent.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getTitle() == title)
            return button;
    return nullptr;
}

// An editor whose processor runs as a device with `inputs` inputs would run it.
class CaptureFromTheEditor : public testing::TestWithParam<int>
{
protected:
    // The members below are initialised before this body runs, so the editor already exists when
    // the input count is set.
    CaptureFromTheEditor() { TestSupport::prepare (processor, GetParam(), 2); }

    CorvaneProcessor processor { &CorvaneEditor::create };
    // Owns the editor the processor hands out. Declared after the processor, it is destroyed
    // first, while the processor is still alive.
    std::unique_ptr<CorvaneEditor> editor { dynamic_cast<CorvaneEditor*> (processor.createEditorIfNeeded()) };
};
} // namespace

TEST_P (CaptureFromTheEditor, OpensFromTheVoicingPanelAndRefusesOneInputOrRecordsTwo)
{
    editor->showVoicing();
    auto* capture = findButton (editor->getVoicingPanel(), "Capture your guitar");
    ASSERT_NE (capture, nullptr);
    // Calling an empty std::function would throw, so the handler is checked first.
    ASSERT_TRUE (capture->onClick != nullptr);
    capture->onClick();

    auto& panel = editor->getCapturePanel();
    EXPECT_TRUE (panel.isVisible());
    EXPECT_FALSE (editor->getVoicingPanel().isVisible());
    EXPECT_EQ (panel.getBounds(), editor->getLocalBounds());

    panel.record();
    // One input leaves the session at ready with an error, two start a recording. The early return
    // is needed because the steps below assume a running take.
    if (GetParam() == 1)
    {
        EXPECT_TRUE (panel.isMessageError());
        EXPECT_TRUE (panel.getMessage().contains ("needs two inputs")) << panel.getMessage();
        EXPECT_EQ (panel.getSession().getPhase(), CaptureSession::Phase::ready);
        return;
    }
    EXPECT_EQ (panel.getSession().getPhase(), CaptureSession::Phase::recording) << panel.getMessage();

    // The open panel follows the window's size.
    editor->setSize (1200, 750);
    EXPECT_EQ (panel.getBounds(), editor->getLocalBounds());
    // The panel fills the editor from its origin, so both rectangles use the same coordinates.
    EXPECT_TRUE (editor->getLocalBounds().toFloat().contains (panel.getPanelBounds()));

    // Closing the panel drops the take: nothing runs on behind it.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (panel.getSession().getPhase(), CaptureSession::Phase::ready);
    EXPECT_EQ (processor.captureTake().getState(), CaptureTake::idle);
}

// The generator names the two runs OneInput and TwoInputs in place of a bare index.
INSTANTIATE_TEST_SUITE_P (Inputs, CaptureFromTheEditor, testing::Values (1, 2),
                          [] (const testing::TestParamInfo<int>& inputs) { return inputs.param == 1 ? std::string ("OneInput") : std::string ("TwoInputs"); });

// The take's length runs over the range the take itself allows, and says so.
TEST (CapturePanelLength, SpansTheTakesOwnRange)
{
    CorvaneProcessor processor;
    CaptureSession session (processor);
    CapturePanel panel (session, processor.captureTake());
    juce::Slider* length = nullptr;
    // Keeps the last slider among the direct children, so this relies on the length being the
    // panel's one slider at that level.
    for (auto* child : panel.getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            length = slider;
    ASSERT_NE (length, nullptr);
    EXPECT_DOUBLE_EQ (length->getMinimum(), CaptureTake::shortestSeconds);
    EXPECT_DOUBLE_EQ (length->getMaximum(), CaptureTake::longestSeconds);
    // The limits above follow the constants, but this text is fixed: changing the take's range
    // means changing it here too.
    EXPECT_EQ (length->getTooltip(), "How long the take runs: 10 to 60 s; longer takes give a surer image");
}

namespace
{
// Tries the direct children before going deeper, so a shallow match wins over a nested one.
juce::Button* findButtonInside (juce::Component& parent, const juce::String& title)
{
    if (auto* button = findButton (parent, title))
        return button;
    for (auto* child : parent.getChildren())
        if (auto* button = findButtonInside (*child, title))
            return button;
    return nullptr;
}

// What a press on a toggling radio button does, at once.
void press (juce::Button& button)
{
    // The state is set first, without notification, so the handler finds the button already on and
    // runs once. A failed ASSERT leaves this helper, not the calling test.
    button.setToggleState (true, juce::dontSendNotification);
    ASSERT_TRUE (button.onClick != nullptr);
    button.onClick();
}
} // namespace

// A player without a microphone picks an acoustic: the next take records
// the pickup alone, which a one-input device gives.
TEST (CapturePanelSource, TheSelectorSwitchesTheTakeToAFitAndBackAndRecordsFromOneInput)
{
    CorvaneProcessor processor;
    TestSupport::prepare (processor, 1, 2);
    CaptureSession session (processor);
    CapturePanel panel (session, processor.captureTake());
    panel.setBounds (0, 0, 1600, 900);

    auto* steel = findButtonInside (panel, "Fit to a steel-string acoustic");
    auto* nylon = findButtonInside (panel, "Fit to a nylon-string guitar");
    auto* microphone = findButtonInside (panel, "Capture with a microphone");
    ASSERT_NE (steel, nullptr);
    ASSERT_NE (nylon, nullptr);
    ASSERT_NE (microphone, nullptr);
    EXPECT_TRUE (microphone->getToggleState()) << "a microphone, as before, unless the player picks an acoustic";
    EXPECT_EQ (session.getSource(), CaptureSession::Source::microphone);

    press (*steel);
    EXPECT_EQ (session.getSource(), CaptureSession::Source::steelAcoustic);
    EXPECT_TRUE (steel->getToggleState());
    EXPECT_FALSE (microphone->getToggleState());

    press (*nylon);
    EXPECT_EQ (session.getSource(), CaptureSession::Source::nylonAcoustic);

    panel.record();
    EXPECT_EQ (session.getPhase(), CaptureSession::Phase::recording) << panel.getMessage();
    EXPECT_FALSE (microphone->isEnabled()) << "a running take keeps its source";
    // A change during a take is refused: the source and the lit button stay as they were, and the
    // panel reports an error.
    panel.setSource (CaptureSession::Source::microphone);
    EXPECT_EQ (session.getSource(), CaptureSession::Source::nylonAcoustic);
    EXPECT_TRUE (nylon->getToggleState());
    EXPECT_TRUE (panel.isMessageError());

    // Cancelling ends the take, which frees the source to change again.
    panel.cancel();
    panel.setSource (CaptureSession::Source::microphone);
    EXPECT_TRUE (microphone->getToggleState());
    // Back on the microphone, the same single input that was enough for the nylon fit is refused.
    panel.record();
    EXPECT_TRUE (panel.getMessage().contains ("needs two inputs")) << panel.getMessage();
}

// Every control keeps to its card at the sizes the editor allows, in both modes.
TEST (CapturePanelSource, NothingOverlapsAtTheLargestAndSmallestSizes)
{
    CorvaneProcessor processor;
    CaptureSession session (processor);
    CapturePanel panel (session, processor.captureTake());
    // One panel goes through the four combinations, so a layout must also undo what the previous
    // source and size left behind.
    for (const auto source : { CaptureSession::Source::microphone, CaptureSession::Source::steelAcoustic })
        for (const auto size : { juce::Point<int> (1600, 900), juce::Point<int> (800, 500) })
        {
            panel.setSource (source);
            panel.setBounds (0, 0, size.x, size.y);
            std::vector<juce::Rectangle<int>> shown;
            for (auto* child : panel.getChildren())
                if (child->isVisible() && ! child->getBounds().isEmpty())
                    shown.push_back (child->getBounds());
            for (size_t i = 0; i < shown.size(); ++i)
            {
                EXPECT_TRUE (panel.getPanelBounds().toNearestInt().contains (shown[i])) << size.x << "x" << size.y;
                // Starting at i + 1 compares a pair once and never a control with itself.
                // Rectangles that merely share an edge do not intersect, so touching controls
                // pass.
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE (shown[i].intersects (shown[j]))
                        << size.x << "x" << size.y << ": " << shown[i].toString() << " and " << shown[j].toString();
            }
        }
}
