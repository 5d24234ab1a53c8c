#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What a WAV file dropped on the window is for: a body image or an impulse
// response (or neither: the player cancelled).
enum class WavUse
{
    none,
    bodyImage,
    impulseResponse
};

namespace WavUseQuestion
{
// Asks in a dialog of its own and calls use with the answer, once.
void askInADialog (const juce::File& file, std::function<void (WavUse)> use);
} // namespace WavUseQuestion
