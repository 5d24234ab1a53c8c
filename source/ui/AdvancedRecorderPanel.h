#pragma once

#include "ui/NeuButton.h"
#include "ui/NeuFolderButton.h"
#include "ui/RecorderScreen.h"
#include "ui/ScaledPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The recorder's card: a title band, a dark screen with the elapsed time, a
// status pill and a scrolling bar graph of recent levels, then record, pause
// and stop, and "Choose Save Folder". It holds no recording logic: the owner
// wires the four callbacks and sets what the screen shows from its timer.
// The card (its title band, the screen's rim) is a picture made once at the
// display's scale; the screen is a child that repaints only what changes.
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

    // What the screen shows. Each setter repaints only the part of the screen
    // that changes, and nothing when the value is the same.
    void setStatus (const juce::String& text, juce::Colour colour);
    void setTime (const juce::String& text);
    void setLevels (std::vector<float> newLevels);   // one per screen column, 0..1, oldest first
    // Where takes go: the folder's name, in the screen's footer.
    void setDestination (const juce::String& folderName);
    // One line on the screen: the last take written, or what went wrong.
    void setMessage (const juce::String& text, bool isError);

    const juce::String& getStatusText() const noexcept { return screen.getStatusText(); }
    juce::Colour getStatusColour() const noexcept { return screen.getStatusColour(); }
    const juce::String& getTimeText() const noexcept { return screen.getTimeText(); }
    const std::vector<float>& getLevels() const noexcept { return screen.getLevels(); }
    const juce::String& getDestination() const noexcept { return screen.getDestination(); }
    const juce::String& getMessage() const noexcept { return screen.getMessage(); }
    bool isMessageError() const noexcept { return screen.isMessageError(); }
    // The screen, in the card's coordinates: its width is the number of level columns.
    juce::Rectangle<int> getDisplayBounds() const { return computeLayout (getWidth(), getHeight()).display; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void paintCard (juce::Graphics& g) const;

    RecorderScreen screen;
    NeuButton recordButton, pauseButton, stopButton;
    NeuFolderButton folderButton;
    juce::Typeface::Ptr typeface;
    std::unique_ptr<juce::Drawable> micIcon;
    bool recording = false;
    Layout layout;
    ScaledPictures card;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedRecorderPanel)
};
