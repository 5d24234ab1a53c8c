/*
 * Compares the processor's current parameter values with a snapshot taken at the last preset load,
 * and changes the shown name when they differ. Tree changes only post a check, which runs later on
 * the message thread. presetLoaded must be called after the preset's values are set, because it
 * takes the snapshot from the parameters themselves.
 */
#include "editor/PresetTracker.h"

PresetTracker::PresetTracker (juce::AudioProcessorValueTreeState& parameterTree, const juce::String& initialName)
    : parameters (parameterTree), shownName (initialName), loadedName (initialName)
{
    // Made here, on the message thread: the listener takes weak references
    // on whatever thread changes the tree.
    masterReference.getSharedPointer (this);
    parameters.state.addListener (this);
}

PresetTracker::~PresetTracker()
{
    parameters.state.removeListener (this);
}

void PresetTracker::presetLoaded (const juce::String& name)
{
    loadedName = name;
    loadedPresetValues.clear();
    for (auto* parameter : parameters.processor.getParameters())
        loadedPresetValues.push_back (parameter->getValue());
    show (name);
}

bool PresetTracker::parametersStillAsLoaded() const
{
    const auto& all = parameters.processor.getParameters();
    // Before the first presetLoaded the snapshot is empty, so the first change of the tree turns
    // the initial name to "Custom".
    if (loadedPresetValues.size() != static_cast<size_t> (all.size()))
        return false;
    size_t index = 0;
    // Exact comparison, in the same parameter order as the snapshot.
    for (const auto* parameter : all)
        if (parameter->getValue() != loadedPresetValues[index++])
            return false;
    return true;
}

void PresetTracker::checkForChanges()
{
    // Once "Custom" is shown, moving the values back does not restore the name; only presetLoaded
    // does.
    if (shownName == loadedName && ! parametersStillAsLoaded())
        show ("Custom");
}

void PresetTracker::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    // May arrive on any thread: only post the check to the message thread.
    juce::WeakReference<PresetTracker> weakThis (this);
    // The tracker may be gone by the time the message runs, hence the weak reference.
    juce::MessageManager::callAsync ([weakThis]
    {
        if (auto* tracker = weakThis.get())
            tracker->checkForChanges();
    });
}

void PresetTracker::show (const juce::String& name)
{
    if (name == shownName)
        return;
    shownName = name;
    if (onNameChanged)
        onNameChanged (shownName);
}
