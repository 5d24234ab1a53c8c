#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

// What the editor and its panels ask of the standalone app's wrapper, when
// they run inside one. In a plug-in host there is none: the queries give
// null or false and the actions do nothing.
namespace StandaloneHost
{
// The wrapper mutes the guitar input by default when a processor has inputs
// and outputs (a possible feedback loop). Tambrel is an input effect, so a
// new editor lifts that mute once; the user can set it again in the audio
// settings.
void unmuteInputIfFeedbackFlagged();

juce::AudioDeviceManager* deviceManager();

// Where no device of any type can be opened (no sound card, no JACK server),
// the framework leaves the device type unchosen, and its device selector then
// shows an empty type box and nothing under it. This picks the first type for
// display, without opening anything or saving it as the user's choice, so the
// selector shows that type's device lists and offers the others.
void showFirstDeviceTypeWhenNoneIsChosen();

// The app's settings file, when the wrapper could not read it, is moved
// aside (SettingsBackup) before the wrapper writes a fresh one over it;
// returns the line that tells the player, empty when there is nothing to
// say. The editor asks as it opens, before anything has written the file.
juce::String keepUnreadableSettings();

// Once per process: the standalone window swaps its own title bar (with the
// wrapper's Options menu) for the system's, once the editor is in it. Called
// only in the standalone app: a plug-in host's window is the host's
// business, even when it is a framework window too.
void adoptNativeTitleBar (juce::Component& editor);

bool hasPotentialFeedbackLoop();
// The wrapper's "mute audio input" setting, or null.
juce::Value* muteInputValue();
} // namespace StandaloneHost
