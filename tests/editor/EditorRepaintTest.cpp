// What one tick of the editor's timer asks the window to repaint.

#include "editor/CorvaneEditor.h"
#include "app/CorvaneProcessor.h"

#include "OffscreenWindow.h"

#include <gtest/gtest.h>

namespace
{
class EditorOnScreen : public testing::Test
{
protected:
    EditorOnScreen()
    {
        editor->setSize (1600, 900);
        window = std::make_unique<OffscreenWindow> (*editor);
        window->paintEverything (image, 1.0f);
    }

    ~EditorOnScreen() override
    {
        window.reset();
        processor.editorBeingDeleted (editor.get());
    }

    // A few blocks' peaks, as the audio thread writes them between two ticks.
    void playBlocks (float peak)
    {
        for (int block = 0; block < 6; ++block)
            processor.levelTap().publishPeak (peak);
    }

    CorvaneProcessor processor { &CorvaneEditor::create };
    std::unique_ptr<CorvaneEditor> editor { dynamic_cast<CorvaneEditor*> (processor.createEditorIfNeeded()) };
    std::unique_ptr<OffscreenWindow> window;
    juce::Image image { juce::Image::RGB, 1600, 900, true };
};
} // namespace

TEST_F (EditorOnScreen, IsOpaqueAndAnIdleTickRepaintsNothing)
{
    EXPECT_TRUE (editor->isOpaque());
    editor->refreshFromProcessor();   // the first tick fills the level graph with silence
    for (int tick = 0; tick < 3; ++tick)
    {
        window->forgetInvalidated();
        editor->refreshFromProcessor();
        EXPECT_TRUE (window->getInvalidated().isEmpty()) << window->getInvalidated().getBounds().toString();
    }
}

// A guitar playing with the tuner on: only the level graph and parts of the
// tuner strip are repainted, and painting them gives what painting the
// whole window gives.
TEST_F (EditorOnScreen, ALiveInputRepaintsOnlyTheLevelsAndTheTuner)
{
    editor->switchTunerOn();
    processor.tunerTap().frequency = 110.0f;
    processor.tunerTap().note = 45;
    for (int tick = 0; tick < 4; ++tick)
    {
        processor.tunerTap().cents = 4.0f * static_cast<float> (tick);
        playBlocks (0.1f + 0.1f * static_cast<float> (tick));
        editor->refreshFromProcessor();
    }
    window->paintInvalidated (image, 1.0f);

    processor.tunerTap().cents = -6.0f;
    playBlocks (0.5f);
    editor->refreshFromProcessor();

    const auto& recorder = editor->getRecorderPanel();
    const auto screen = recorder.getDisplayBounds() + recorder.getPosition();
    const auto tuner = editor->getTunerStrip().getBounds();
    const auto& repainted = window->getInvalidated();
    ASSERT_FALSE (repainted.isEmpty());
    for (const auto& area : repainted)
        EXPECT_TRUE (screen.contains (area) || tuner.contains (area)) << area.toString();

    window->paintInvalidated (image, 1.0f);
    juce::Image whole (juce::Image::RGB, 1600, 900, true);
    window->paintEverything (whole, 1.0f);
    EXPECT_EQ (largestDifference (image, whole), 0);
}
