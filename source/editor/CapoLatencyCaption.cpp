/*
 * Turns a latency in samples into a short caption and hides the label whenever that text is empty.
 */
#include "editor/CapoLatencyCaption.h"

#include "editor/BoardCaption.h"
#include "ui/Palette.h"

CapoLatencyCaption::CapoLatencyCaption()
{
    BoardCaption::setUp (*this);
    setJustificationType (juce::Justification::centred);
    setColour (juce::Label::textColourId, Palette::gold);
}

juce::String CapoLatencyCaption::latencyText (int latencySamples, double sampleRate)
{
    if (latencySamples <= 0 || sampleRate <= 0.0)
        return {};
    // 1920 samples at 48000 Hz give 1000 * 1920 / 48000 = 40, so "+40 ms"; under half a
    // millisecond reads "+0 ms".
    return "+" + juce::String (juce::roundToInt (1000.0 * latencySamples / sampleRate)) + " ms";
}

void CapoLatencyCaption::showLatency (bool qualityModeOn, int latencySamples, double sampleRate)
{
    const auto text = qualityModeOn ? latencyText (latencySamples, sampleRate) : juce::String();
    setText (text, juce::dontSendNotification);
    setVisible (text.isNotEmpty());
}
