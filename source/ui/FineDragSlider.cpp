/*
 * Makes dragging relative: mouseDown notes the position and value, and each mouseDrag adds the
 * distance since the last event times valuePerPixel, scaled by fineFactor while Shift is held.
 * Arrow keys step the value. Cases the relative drag does not cover go to juce::Slider.
 */
#include "ui/FineDragSlider.h"

FineDragSlider::FineDragSlider()
{
    setWantsKeyboardFocus (true);
}

double FineDragSlider::pixelsMoved (juce::Point<float> from, juce::Point<float> to) const
{
    switch (getSliderStyle())
    {
        // Screen y grows downwards, so up counts as positive: from (10, 50) to (14, 44) is 4 + 6 =
        // 10.
        case RotaryHorizontalVerticalDrag: return static_cast<double> ((to.x - from.x) + (from.y - to.y));
        case RotaryHorizontalDrag:
        case LinearHorizontal:
        case LinearBar: return static_cast<double> (to.x - from.x);
        case RotaryVerticalDrag:
        case LinearVertical:
        case LinearBarVertical: return static_cast<double> (from.y - to.y);
        default: return 0.0;
    }
}

double FineDragSlider::valuePerPixel() const
{
    const auto range = getMaximum() - getMinimum();
    if (isRotary())
        return range / juce::jmax (1, getMouseDragSensitivity());
    // A fader's thumb follows the mouse along its track.
    const auto track = isHorizontal() ? getWidth() : getHeight();
    // A range of 24 on a track of 200 with a thumb radius of 10 gives 24 / 180, about 0.133 per
    // pixel.
    return range / juce::jmax (1, track - 2 * getLookAndFeel().getSliderThumbRadius (const_cast<FineDragSlider&> (*this)));
}

void FineDragSlider::mouseDown (const juce::MouseEvent& event)
{
    juce::Slider::mouseDown (event);
    lastDragPosition = event.position;
    // Read after the base call, so a change made by the click itself is the starting point.
    dragValue = getValue();
    draggingRelative = ! isTwoValue() && ! isThreeValue() && getSliderStyle() != Rotary && getSliderStyle() != IncDecButtons
                       && isEnabled() && ! event.mods.isPopupMenu();
}

void FineDragSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (! draggingRelative)
    {
        juce::Slider::mouseDrag (event);
        return;
    }

    const auto factor = event.mods.isShiftDown() ? fineFactor : 1.0;
    // dragValue stays unrounded while the slider snaps to its interval, so slow moves add up: at
    // interval 0.1, three moves of 0.04 reach 0.12 and show 0.1.
    dragValue = juce::jlimit (getMinimum(), getMaximum(),
                              dragValue + pixelsMoved (lastDragPosition, event.position) * valuePerPixel() * factor);
    lastDragPosition = event.position;
    setValue (dragValue, juce::sendNotificationSync);
}

bool FineDragSlider::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto up = code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey;
    const auto down = code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey;
    if (! (up || down) || ! isEnabled())
        return juce::Slider::keyPressed (key);

    const auto range = getMaximum() - getMinimum();
    // At least one interval, or a fine step could be rounded away and the key do nothing.
    const auto step = juce::jmax (getInterval(), range / keySteps * (key.getModifiers().isShiftDown() ? fineFactor : 1.0));
    // As one gesture, so a host records it as one change.
    const ScopedDragNotification gesture (*this);
    setValue (juce::jlimit (getMinimum(), getMaximum(), getValue() + (up ? step : -step)), juce::sendNotificationSync);
    return true;
}
