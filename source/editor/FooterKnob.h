#pragma once

#include "ui/FineDragSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// One of the footer's small knobs: its caption, the dial with its value line
// under it, and the parameter it is bound to. The parameter alone gives the
// knob its range, its step, its unit and the text of its values. The
// attachment is the last member, so it goes first; the look is the owner's
// and outlives the knob.
class FooterKnob final : public juce::Component
{
public:
    // dragPixels: how far a drag goes for the whole range.
    FooterKnob (juce::AudioProcessorValueTreeState& parameters, const char* parameterId, const juce::String& captionText,
                juce::LookAndFeel& knobLook, int dragPixels);

    // The dial (with its value line) and the caption, in the parent's
    // coordinates; the knob covers both.
    void place (juce::Rectangle<int> dialBounds, juce::Rectangle<int> captionBounds, const juce::Font& captionFont);

    FineDragSlider& getKnob() noexcept { return knob; }
    const juce::Label& getCaption() const noexcept { return caption; }

    // A holder of its two controls: screen readers meet the knob itself.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    juce::Label caption;
    FineDragSlider knob;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FooterKnob)
};
