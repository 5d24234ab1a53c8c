#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One input's level for a capture: a caption ("INPUT 1  PICKUP"), a
// horizontal bar from -60 to 0 dBFS with its peak in dB, and a CLIP lamp
// that stays lit for a while after the input reached full scale. Fed by a
// timer with the peaks the audio thread publishes.
class InputLevelMeter final : public juce::Component
{
public:
    explicit InputLevelMeter (const juce::String& caption);

    static constexpr float floorDb = -60.0f;
    static constexpr float fallDbPerSecond = 24.0f;
    static constexpr double clipHoldSeconds = 2.5;

    // The peak since the last call (linear), whether it clipped, and how
    // long ago the last call was. Repaints only when what shows changes.
    void show (float peak, bool clippedNow, double secondsSinceLast);
    // Whether the input is absent (a device with one input, or a take that
    // does not record it): shown dimmed, the reading saying why.
    void setAbsent (bool absent, const juce::String& why = "not connected");

    float getShownDb() const noexcept { return shownDb; }
    bool isClipLit() const noexcept { return clipSecondsLeft > 0.0; }

    void paint (juce::Graphics& g) override;

private:
    juce::String caption;
    float shownDb = floorDb;
    double clipSecondsLeft = 0.0;
    bool absent = false;
    juce::String whyAbsent;
};
