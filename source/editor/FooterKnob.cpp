/*
 * Joins a caption and a dial into one component and binds the dial to a parameter. The constructor
 * sets up the look first and then attaches the parameter; place is called with each layout and
 * fits the holder around both children. From then on the attachment carries values between the
 * dial and the parameter.
 */
#include "editor/FooterKnob.h"

#include "editor/BoardCaption.h"
#include "editor/EditorLayout.h"
#include "ui/Palette.h"
#include "ui/ParameterAttachments.h"

namespace
{
// The value line: wide enough for the longest value a footer knob shows.
constexpr int valueWidth = 60;
} // namespace

FooterKnob::FooterKnob (juce::AudioProcessorValueTreeState& parameters, const char* parameterId,
                        const juce::String& captionText, juce::LookAndFeel& knobLook, int dragPixels)
{
    // The holder itself takes no clicks: only its caption and dial do.
    setInterceptsMouseClicks (false, true);

    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, valueWidth, EditorLayout::footerValueHeight);
    // The slider refers to this look and does not copy it, so the look has to outlive the knob.
    knob.setLookAndFeel (&knobLook);
    knob.setColour (juce::Slider::textBoxTextColourId, Palette::cream);
    knob.setColour (juce::Slider::textBoxBackgroundColourId, Palette::transparent);
    knob.setColour (juce::Slider::textBoxOutlineColourId, Palette::transparent);
    knob.setMouseDragSensitivity (dragPixels);
    addAndMakeVisible (knob);
    attachment = ParameterAttachments::attach (parameters, parameterId, knob);

    BoardCaption::setUp (caption);
    caption.setText (captionText, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, Palette::cream);
    addAndMakeVisible (caption);
}

void FooterKnob::place (juce::Rectangle<int> dialBounds, juce::Rectangle<int> captionBounds, const juce::Font& captionFont)
{
    // Children are positioned relative to the holder, hence the subtraction. A dial at (10, 30,
    // 60, 60) and a caption at (0, 10, 80, 16) give the holder (0, 10, 80, 80), and the dial lands
    // at (10, 20) inside it.
    const auto area = dialBounds.getUnion (captionBounds);
    setBounds (area);
    knob.setBounds (dialBounds - area.getPosition());
    caption.setBounds (captionBounds - area.getPosition());
    caption.setFont (captionFont);
}

std::unique_ptr<juce::AccessibilityHandler> FooterKnob::createAccessibilityHandler()
{
    return createIgnoredAccessibilityHandler (*this);
}
