#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Under the capo's quality switch, the latency that mode adds ("+40 ms"),
// in gold on the line of the transpose knob's value; hidden while the mode
// is off or adds nothing.
class CapoLatencyCaption final : public juce::Label
{
public:
    CapoLatencyCaption();

    // "+40 ms", in whole milliseconds; empty for no latency (or no rate).
    static juce::String latencyText (int latencySamples, double sampleRate);

    void showLatency (bool qualityModeOn, int latencySamples, double sampleRate);
};
