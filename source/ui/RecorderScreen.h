#pragma once

#include "ui/ScaledPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The recorder card's dark screen: the elapsed time, a status pill, a
// scrolling bar graph of recent levels, a message line (the last take
// written, or what went wrong) and a footer naming the format and the folder
// takes go to. It is opaque, so nothing behind it is repainted when it
// changes; its empty screen is a picture made once at the display's scale,
// and each setter repaints only the part it changes, nothing when the value
// is the same. A message or folder name too long for its place is shortened
// with an ellipsis and shown whole in the screen's tooltip.
class RecorderScreen final : public juce::Component, public juce::SettableTooltipClient
{
public:
    RecorderScreen();

    void setRecording (bool isRecording);   // the bars and the time turn red
    void setStatus (const juce::String& text, juce::Colour colour);
    void setTime (const juce::String& text);
    void setLevels (std::vector<float> newLevels);   // one per column, 0..1, oldest first
    void setDestination (const juce::String& folderName);
    void setMessage (const juce::String& text, bool isError);

    const juce::String& getStatusText() const noexcept { return statusText; }
    juce::Colour getStatusColour() const noexcept { return statusColour; }
    const juce::String& getTimeText() const noexcept { return timeText; }
    const std::vector<float>& getLevels() const noexcept { return levels; }
    const juce::String& getDestination() const noexcept { return destination; }
    const juce::String& getMessage() const noexcept { return message; }
    bool isMessageError() const noexcept { return messageIsError; }

    // The text as it fits in maxWidth: whole, or its start and end around an
    // ellipsis, so a file name keeps its extension and a folder its last letters.
    static juce::String fitted (const juce::String& text, const juce::Font& font, float maxWidth);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void placePill();
    void fitMessage();
    void fitDestination();
    void updateTooltip();
    juce::Rectangle<int> timeArea() const;
    juce::Rectangle<int> pillArea() const;
    juce::Rectangle<int> messageArea() const;
    void paintEmptyScreen (juce::Graphics& g) const;

    juce::Typeface::Ptr typeface;
    bool recording = false;
    juce::String timeText { "00:00" };
    juce::String statusText { "Standby" };
    juce::Colour statusColour { 0xFF8A8A8A };
    std::vector<float> levels;
    juce::String destination { "Recordings" };
    juce::String message;
    bool messageIsError = false;

    // Set in resized() and by the texts they fit.
    juce::Rectangle<float> screen;     // the whole area, in floats
    juce::Rectangle<int> levelsArea;   // inside the rim
    juce::Rectangle<int> formatBox, destinationBox;
    juce::Font timeFont, pillFont, footerFont, messageFont;
    juce::Rectangle<float> pill, messagePlate;
    juce::String shownMessage, shownDestination;   // shortened to fit
    const juce::String formatName { "WAV 24-bit" }, glowingStatus { "RECORDING" };

    ScaledPictures emptyScreen { 1, juce::Image::RGB };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecorderScreen)
};
