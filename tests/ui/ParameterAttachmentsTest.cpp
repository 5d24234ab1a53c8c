#include "TestSupport.h"
#include "engine/ParamIDs.h"
#include "ui/ParameterAttachments.h"

#include <gtest/gtest.h>

// Text typed into a knob's box: numbers (with or without the unit) set the
// value, anything else leaves it as it is.
TEST (ParameterAttachments, TypedTextThatIsNotANumberKeepsTheValue)
{
    CorvaneProcessor processor;
    juce::Slider gate;
    const auto attachment = ParameterAttachments::attach (processor.parameters, ParamIDs::gateThresh, gate);
    ASSERT_NE (attachment, nullptr);
    TestSupport::setParameter (processor, ParamIDs::gateThresh, -40.0f);
    ASSERT_NEAR (gate.getValue(), -40.0, 1e-3);

    struct Case { const char* typed; double expected; };
    const Case cases[] {
        { "abc", -40.0 }, { "", -40.0 }, { "dB", -40.0 }, { "-", -40.0 }, { "- x", -40.0 },
        { "-30", -30.0 }, { "-12.5 dB", -12.5 }, { "  -55", -55.0 }, { "-.5", -0.5 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (gate.getValueFromText (c.typed), c.expected, 1e-3) << '"' << c.typed << '"';
}
