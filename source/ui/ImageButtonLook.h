#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The pictures of an image button: one picture at three opacities (normal,
// under the mouse, pressed), or another picture while pressed, kept in
// proportion and never tinted.
namespace ImageButtonLook
{
void set (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down, float normalOpacity,
          float overOpacity, float downOpacity);
} // namespace ImageButtonLook
