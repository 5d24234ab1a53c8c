#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The parameter entries of a state or preset tree, made whole before it is
// restored or saved.
namespace StateParameters
{
// Gives every parameter of the processor exactly one entry in the state, a
// PARAM element with a usable value. The framework finds a parameter's
// entry by its id alone, whatever the element's type, and takes the first
// it finds; so only PARAM elements count, the first of them with a usable
// value is kept (the framework, too, plays the first), and every other
// element with that id is removed (so a duplicate is never saved again);
// a kept value given as text becomes the number it reads as.
// A parameter left without an entry gets one holding its default (for a
// state about to be restored: the framework would keep the current value
// for a parameter the state does not name, and save it later without a
// value) or its current value (for a state about to be saved).
enum class ValueForMissing { defaultValue, currentValue };
void complete (juce::ValueTree& state, const juce::AudioProcessor& processor, ValueForMissing fill);
} // namespace StateParameters
