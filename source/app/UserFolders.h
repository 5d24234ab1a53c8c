#pragma once

#include <juce_core/juce_core.h>

// Where Tambrel keeps the player's files, named in this one place: the
// program's folder "Corvane" in the per-user application data, and the
// folders inside it. Saved states and presets name files there by path.
namespace UserFolders
{
// The program's folder: the built-in files' copies live here.
juce::File program();
// The user presets, one XML file each.
juce::File presets();
// The body images the player captured or keeps.
juce::File images();
} // namespace UserFolders
