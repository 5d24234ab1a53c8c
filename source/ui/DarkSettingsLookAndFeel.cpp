/*
 * Hands a table of JUCE colour ids and ARGB values to setColour in the constructor, so a component
 * using this look-and-feel finds them unless it sets a colour of its own. No drawing method is
 * overridden: shapes and layout stay those of LookAndFeel_V4.
 */
#include "ui/DarkSettingsLookAndFeel.h"

DarkSettingsLookAndFeel::DarkSettingsLookAndFeel()
{
    // Values are 0xAARRGGBB: 0xFF340A0D is opaque, while the list box's 0x00000000 is fully
    // transparent and lets what lies behind it show.
    const std::pair<int, juce::uint32> palette[] = {
        { juce::ComboBox::backgroundColourId, 0xFF340A0D },
        { juce::ComboBox::textColourId, 0xFFF2F0D5 },
        { juce::ComboBox::outlineColourId, 0xFF340A0D },
        { juce::ComboBox::arrowColourId, 0xFF8A7A6A },
        { juce::PopupMenu::backgroundColourId, 0xFF61191E },
        { juce::PopupMenu::textColourId, 0xFFF2F0D5 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xFF5A3535 },
        { juce::PopupMenu::highlightedTextColourId, 0xFFFFFFFF },
        { juce::TextButton::buttonColourId, 0xFF340A0D },
        { juce::TextButton::textColourOffId, 0xFFF2F0D5 },
        { juce::ToggleButton::textColourId, 0xFFCCCCCC },
        { juce::ToggleButton::tickColourId, 0xFF33AA55 },
        { juce::ToggleButton::tickDisabledColourId, 0xFF340A0D },
        { juce::ListBox::backgroundColourId, 0x00000000 },
        { juce::ListBox::textColourId, 0xFFCCCCCC },
        { juce::Label::textColourId, 0xFFCCCCCC },
        { juce::Slider::thumbColourId, 0xFFF2F0D5 },
        { juce::Slider::trackColourId, 0xFF61191E },
        { juce::Slider::backgroundColourId, 0xFF61191E },
        { juce::Slider::rotarySliderFillColourId, 0xFFF2F0D5 },
        { juce::Slider::rotarySliderOutlineColourId, 0xFF61191E },
        { juce::Slider::textBoxTextColourId, 0xFFEEEEEE },
        { juce::Slider::textBoxBackgroundColourId, 0xFF340A0D },
        { juce::Slider::textBoxOutlineColourId, 0xFF340A0D },
        { juce::ScrollBar::thumbColourId, 0xFFF2F0D5 },
        { juce::ScrollBar::trackColourId, 0xFF61191E },
    };
    // The base constructor has already installed its own scheme; these calls replace entries in
    // it, and an id not in the table keeps its V4 colour.
    for (const auto& [id, argb] : palette)
        setColour (id, juce::Colour (argb));
}
