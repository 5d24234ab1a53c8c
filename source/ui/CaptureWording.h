#pragma once

#include "capture/CaptureSession.h"

#include <juce_core/juce_core.h>

// What the capture panel says, for a take matched to a microphone or an
// image fitted to a built-in acoustic from the pickup alone.
namespace CaptureWording
{
using Source = CaptureSession::Source;

// Where to plug in and how to play, at the top of the take's card.
juce::String instructions (Source source);
// The same in a line or two, for the status window when the card is too
// short to hold the instructions.
juce::String shortInstructions (Source source);
// The status window's text while nothing is to report.
juce::String hint (Source source);
// Under the progress while no take runs.
juce::String ready (Source source);
// Under Keep recordings.
juce::String keepNote (Source source);
// Record's and Keep recordings' tooltips.
juce::String recordTooltip (Source source);
juce::String keepTooltip (Source source);
// B of the A/B, and its tooltip.
juce::String compareText (Source source);
juce::String compareTooltip (Source source);
} // namespace CaptureWording
