#include "TestSupport.h"
#include "engine/CaptureTake.h"
#include "editor/CorvaneEditor.h"
#include "ui/CapturePanel.h"

#include <gtest/gtest.h>

namespace
{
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
    CaptureFromTheEditor() { TestSupport::prepare (processor, GetParam(), 2); }

    CorvaneProcessor processor { &CorvaneEditor::create };
    std::unique_ptr<CorvaneEditor> editor { dynamic_cast<CorvaneEditor*> (processor.createEditorIfNeeded()) };
};
} // namespace

TEST_P (CaptureFromTheEditor, OpensFromTheVoicingPanelAndRefusesOneInputOrRecordsTwo)
{
    editor->showVoicing();
    auto* capture = findButton (editor->getVoicingPanel(), "Capture your guitar");
    ASSERT_NE (capture, nullptr);
    ASSERT_TRUE (capture->onClick != nullptr);
    capture->onClick();

    auto& panel = editor->getCapturePanel();
    EXPECT_TRUE (panel.isVisible());
    EXPECT_FALSE (editor->getVoicingPanel().isVisible());
    EXPECT_EQ (panel.getBounds(), editor->getLocalBounds());

    panel.record();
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
    EXPECT_TRUE (editor->getLocalBounds().toFloat().contains (panel.getPanelBounds()));

    // Closing the panel drops the take: nothing runs on behind it.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (panel.getSession().getPhase(), CaptureSession::Phase::ready);
    EXPECT_EQ (processor.captureTake().getState(), CaptureTake::idle);
}

INSTANTIATE_TEST_SUITE_P (Inputs, CaptureFromTheEditor, testing::Values (1, 2),
                          [] (const testing::TestParamInfo<int>& inputs) { return inputs.param == 1 ? std::string ("OneInput") : std::string ("TwoInputs"); });

// The take's length runs over the range the take itself allows, and says so.
TEST (CapturePanelLength, SpansTheTakesOwnRange)
{
    CorvaneProcessor processor;
    CaptureSession session (processor);
    CapturePanel panel (session, processor.captureTake());
    juce::Slider* length = nullptr;
    for (auto* child : panel.getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            length = slider;
    ASSERT_NE (length, nullptr);
    EXPECT_DOUBLE_EQ (length->getMinimum(), CaptureTake::shortestSeconds);
    EXPECT_DOUBLE_EQ (length->getMaximum(), CaptureTake::longestSeconds);
    EXPECT_EQ (length->getTooltip(), "How long the take runs: 10 to 60 s; longer takes give a surer image");
}
