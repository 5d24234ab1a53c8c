#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the pedalboard draws behind its controls: the background picture over
// the whole window, the header band with the brand's copper glow, the footer
// band, and the stage picture. It is one picture, made at the display's scale
// once per window size, so a repaint only copies pixels. While the window is
// being resized it does not resample the big pictures at every step: it
// draws the last picture stretched, with the bands and the brand sharp, and
// makes the new picture once the size has been still for settleMilliseconds.
class PedalboardBackdrop final : private juce::Timer
{
public:
    static constexpr int settleMilliseconds = 200;

    // window: what paints the backdrop, repainted when the new picture is due.
    explicit PedalboardBackdrop (juce::Component& window);
    ~PedalboardBackdrop() override;

    // The pictures as decoded, at any size.
    void setPictures (const juce::Image& backgroundPicture, const juce::Image& stagePicture);
    // The window's area and where the stage picture goes in it.
    void setLayout (juce::Rectangle<int> windowArea, juce::Rectangle<int> stageArea);

    // Fills the window's whole area.
    void paint (juce::Graphics& g);

    // Whether the picture for the current layout is made (for `scale`), or
    // a stretched one stands in while a resize goes on.
    bool isSharpFor (float scale) const noexcept;

private:
    void timerCallback() override;
    void makePicture (float scale);
    void paintBands (juce::Graphics& g) const;
    void paintBrand (juce::Graphics& g) const;

    juce::Component& owner;
    juce::Image background, stage;
    juce::Rectangle<int> bounds, stageBounds;
    int headerHeight = 0, footerHeight = 0;
    juce::Font brandFont;
    float brandWidth = 0.0f;   // measured once per size

    // The picture, what it was made for, and its stage part alone, which
    // stands in for the stage while a resize goes on.
    juce::Image picture, scaledStage;
    juce::Rectangle<int> pictureBounds, pictureStageBounds;
    float pictureScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (PedalboardBackdrop)
};
