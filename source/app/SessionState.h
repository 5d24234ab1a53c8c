#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class NoticeQueue;
class Recorder;
class VoicingLibrary;

// The processor's saved state: the parameter tree (every parameter once, in
// the parameters' order), the files that voice the chain with the samples
// of the player's own files, and the recordings folder the player chose.
// Restoring it replaces the parameters, loads the files (what could not be
// loaded becomes a notice) and takes the folder back while it is there.
class SessionState
{
public:
    SessionState (juce::AudioProcessorValueTreeState& parameterTree, VoicingLibrary& voicingToKeep,
                  Recorder& recorderToKeep, NoticeQueue& noticesToPost);

    // getStateInformation.
    void write (juce::MemoryBlock& destData) const;
    // setStateInformation; parametersReplaced is called once the parameters
    // hold the state's values, before its files are loaded. A blob that is
    // not a state of ours changes nothing.
    void read (const void* data, int sizeInBytes, const std::function<void()>& parametersReplaced);

private:
    juce::AudioProcessorValueTreeState& parameters;
    VoicingLibrary& voicing;
    Recorder& recorder;
    NoticeQueue& notices;
};
