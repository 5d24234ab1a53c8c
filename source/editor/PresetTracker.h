#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

// The name the header shows: the last preset loaded, until a parameter
// moves away from what that preset set, then "Custom". It listens to the
// parameter tree, which may change on any thread, and looks on the message
// thread.
class PresetTracker final : private juce::ValueTree::Listener
{
public:
    PresetTracker (juce::AudioProcessorValueTreeState& parameterTree, const juce::String& initialName);
    ~PresetTracker() override;

    const juce::String& getShownName() const noexcept { return shownName; }

    // A preset's values were just loaded: show its name.
    void presetLoaded (const juce::String& name);
    // What a change of the tree does once it reaches the message thread: the
    // name turns to "Custom" unless the change was the loaded preset's own
    // values arriving (the framework copies them in on its timer).
    void checkForChanges();

    // Called whenever the shown name changes.
    std::function<void (const juce::String&)> onNameChanged;

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    bool parametersStillAsLoaded() const;
    void show (const juce::String& name);

    juce::AudioProcessorValueTreeState& parameters;
    juce::String shownName, loadedName;
    // The parameter values right after the last preset load.
    std::vector<float> loadedPresetValues;
    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetTracker)
};
