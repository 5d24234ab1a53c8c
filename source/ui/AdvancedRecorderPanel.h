#pragma once

#include "ui/NeuButton.h"
#include "ui/NeuFolderButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The recorder's card: a title band, a dark screen with the elapsed time, a
// status pill and a scrolling bar graph of recent levels, then record, pause
// and stop, and "Choose Save Folder". It holds no recording logic: the owner
// wires the four callbacks and writes the display fields from its timer.
class AdvancedRecorderPanel final : public juce::Component
{
public:
    AdvancedRecorderPanel();

    struct Layout
    {
        float corner = 0.0f;
        int headerHeight = 0;
        juce::Rectangle<int> display, recordButton, pauseButton, stopButton, folderButton;
    };
    static Layout computeLayout (int width, int height);

    // Sets `recording` and lights the record button while a recording runs.
    void setRecording (bool isRecording);
    bool isRecording() const noexcept { return recording; }

    std::function<void()> onRecord, onPause, onStop, onChooseFolder;

    juce::String timeText { "00:00.00" };
    juce::String statusText { "Standby" };
    juce::Colour statusColour { 0xFF8A8A8A };

    // Where the screen was last painted: its width is the number of level columns.
    juce::Rectangle<int> displayBounds;
    std::vector<float> levels;   // one per screen column, 0..1, oldest first

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    NeuButton recordButton, pauseButton, stopButton;
    NeuFolderButton folderButton;
    juce::Typeface::Ptr typeface;
    std::unique_ptr<juce::Drawable> micIcon;
    bool recording = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedRecorderPanel)
};
