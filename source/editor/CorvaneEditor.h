#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class CorvaneProcessor;

// The pedalboard window of Tambrel. For now it is a plain board carrying the
// product name; the controls are bound to the parameters as they land.
class CorvaneEditor final : public juce::AudioProcessorEditor
{
public:
    explicit CorvaneEditor (CorvaneProcessor& processorToEdit);
    ~CorvaneEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneEditor)
};
