// A footer knob takes its range, step, unit and text from its parameter,
// whatever that parameter is.

#include "editor/FooterKnob.h"
#include "StubProcessor.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Parameters with ranges of their own, none of them the processor's, so a
// knob that knew a range of its own would show it.
class ParameterHost final : public StubProcessor
{
public:
    // The value tree state registers its parameters with the processor it is given, so it takes
    // *this. The nullptr means that no undo manager records changes.
    ParameterHost() : parameters (*this, nullptr, "Parameters", layout()) {}

    // Static because it runs while the members are still being initialised and must not touch
    // them.
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout parameterLayout;
        // Two parameters carry a unit and two have none, so the text is checked both with and
        // without a label. "steps" adds an integer parameter with a negative minimum.
        parameterLayout.add (std::make_unique<juce::AudioParameterFloat> (
                                 juce::ParameterID { "level", 1 }, "Level", juce::NormalisableRange<float> (-60.0f, 6.0f, 0.5f), -18.0f,
                                 juce::AudioParameterFloatAttributes().withLabel ("dB")),
                             std::make_unique<juce::AudioParameterFloat> (
                                 juce::ParameterID { "mix", 1 }, "Mix", juce::NormalisableRange<float> (0.0f, 50.0f, 1.0f), 10.0f,
                                 juce::AudioParameterFloatAttributes().withLabel ("%")),
                             std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "shape", 1 }, "Shape",
                                                                          juce::NormalisableRange<float> (0.0f, 2.0f, 0.01f), 1.0f),
                             std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "steps", 1 }, "Steps", -3, 7, 0));
        return parameterLayout;
    }

    const juce::String getName() const override { return "Parameter host"; }

    juce::AudioProcessorValueTreeState parameters;
};
} // namespace

TEST (FooterKnob, ShowsItsParametersRangeStepUnitAndText)
{
    struct Case
    {
        const char* id;
        double minimum, maximum, step;
        float value;
        const char* text;
    };
    // Each value lies on its parameter's step and differs from the default, for example -12.5
    // against -18 for "level", so a knob stuck at its default fails.
    const Case cases[] = {
        { "level", -60.0, 6.0, 0.5, -12.5f, "-12.5 dB" },
        { "mix", 0.0, 50.0, 1.0, 40.0f, "40 %" },
        { "shape", 0.0, 2.0, 0.01, 0.25f, "0.25" },
        { "steps", -3.0, 7.0, 1.0, -2.0f, "-2" },
    };
    ParameterHost host;
    juce::LookAndFeel_V4 look;
    for (const auto& c : cases)
    {
        FooterKnob footerKnob (host.parameters, c.id, "CAPTION", look, 150);
        auto& knob = footerKnob.getKnob();
        EXPECT_EQ (knob.getComponentID(), c.id);
        EXPECT_DOUBLE_EQ (knob.getMinimum(), c.minimum) << c.id;
        EXPECT_DOUBLE_EQ (knob.getMaximum(), c.maximum) << c.id;
        // The parameter keeps its step as a float, and 0.01f is not exactly 0.01 as a double,
        // hence the tolerance. The range ends are whole numbers, which a float holds exactly.
        EXPECT_NEAR (knob.getInterval(), c.step, 1e-7) << c.id;
        EXPECT_EQ (knob.getMouseDragSensitivity(), 150);

        // Set after the knob was made, so the knob has to follow a later change and not just read
        // the parameter once.
        TestSupport::setParameter (host, c.id, c.value);
        EXPECT_NEAR (knob.getValue(), c.value, 1e-4) << c.id;
        EXPECT_EQ (knob.getTextFromValue (knob.getValue()), c.text) << c.id;
        auto* parameter = host.parameters.getParameter (c.id);
        // getDefaultValue() is normalised to 0..1, so it is converted first: for "level" about
        // 0.636 becomes -18.
        EXPECT_NEAR (knob.getDoubleClickReturnValue(), parameter->convertFrom0to1 (parameter->getDefaultValue()), 1e-4) << c.id;
    }
}

TEST (FooterKnob, CoversItsCaptionAndItsDial)
{
    ParameterHost host;
    juce::LookAndFeel_V4 look;
    FooterKnob footerKnob (host.parameters, "level", "LEVEL", look, 100);
    EXPECT_EQ (footerKnob.getCaption().getText(), "LEVEL");
    EXPECT_FALSE (footerKnob.getCaption().isAccessible());

    const juce::Font captionFont (11.0f, juce::Font::bold);
    // Both rectangles are in the parent's coordinates. The component becomes their union, 15 + 88
    // = 103 high from y 605, and its children move to its own origin, so the dial lands at y 620 -
    // 605 = 15.
    footerKnob.place ({ 300, 620, 88, 88 }, { 300, 605, 88, 15 }, captionFont);
    EXPECT_EQ (footerKnob.getBounds(), juce::Rectangle<int> (300, 605, 88, 103));
    EXPECT_EQ (footerKnob.getKnob().getBounds(), juce::Rectangle<int> (0, 15, 88, 88));
    EXPECT_EQ (footerKnob.getCaption().getBounds(), juce::Rectangle<int> (0, 0, 88, 15));
    EXPECT_EQ (footerKnob.getCaption().getFont(), captionFont);
}
