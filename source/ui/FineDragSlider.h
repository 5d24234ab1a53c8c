#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A knob or fader that moves by how far the mouse moved since the last drag
// event, so holding Shift mid-drag turns it to fine adjustment (a tenth of
// the usual travel) and letting go goes on from there, without a jump. The
// arrow keys step it when it has the keyboard focus (Shift: finer).
class FineDragSlider : public juce::Slider
{
public:
    static constexpr double fineFactor = 0.1;
    // Arrow-key steps: a fiftieth of the range, or a five-hundredth with Shift
    // (never below the slider's interval).
    static constexpr double keySteps = 50.0;

    FineDragSlider();

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    // How far along the drag axis the mouse moved, in pixels, and the value
    // change one pixel makes.
    double pixelsMoved (juce::Point<float> from, juce::Point<float> to) const;
    double valuePerPixel() const;

    juce::Point<float> lastDragPosition;
    double dragValue = 0.0;
    bool draggingRelative = false;
};
