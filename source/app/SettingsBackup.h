#pragma once

#include <juce_core/juce_core.h>

// The standalone app's settings file (the audio device, the last sound) is
// read by the framework's wrapper, which starts at its defaults when the
// file cannot be read and writes a fresh file over it at exit: a settings
// file cut short or damaged would be lost without a word. This keeps such
// a file, so that what it holds can still be recovered.
namespace SettingsBackup
{
// When the file is a regular file the framework cannot read as a settings file,
// moves it beside itself under the first free name of "NAME.unreadable-1",
// "NAME.unreadable-2", ... (an older backup is never replaced) and returns
// the line that tells the player so; empty when the file reads well or
// does not exist. When the file cannot be moved, the line says that too.
juce::String keepIfUnreadable (const juce::File& settingsFile);

// The backup's name for the n-th unreadable file (n from 1).
juce::File backupFor (const juce::File& settingsFile, int n);
} // namespace SettingsBackup
