#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The audio device selector in the editor's palette: dark brown boxes,
// burgundy menus and tracks, cream text.
class DarkSettingsLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    DarkSettingsLookAndFeel();
};
