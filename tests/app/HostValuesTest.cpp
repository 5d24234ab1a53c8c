#include "TestSupport.h"
#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using TestSupport::setParameter;

namespace
{
// What a plug-in wrapper hears: the value last announced for each parameter.
struct AnnouncedValues final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { values[index] = value; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::map<int, float> values;
};

std::unique_ptr<CorvaneProcessor> processorMadeBy (juce::AudioProcessor::WrapperType wrapper)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
    auto processor = std::make_unique<CorvaneProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

void expectEveryValueAnnounced (const CorvaneProcessor& processor, const AnnouncedValues& heard)
{
    ASSERT_EQ (heard.values.size(), processor.getParameters().size());
    for (auto* parameter : processor.getParameters())
        EXPECT_EQ (heard.values.at (parameter->getParameterIndex()), parameter->getValue()) << parameter->getName (64);
}
} // namespace

// The LV2 wrapper passes a value to the host only when it hears of a change:
// an LV2 plug-in announces every value once prepared and after a restore,
// restored values and the ones the restore left alike. Other formats ask.
TEST (HostValues, AnLv2PluginAnnouncesEveryValueWhenPreparedAndRestored)
{
    auto source = processorMadeBy (juce::AudioProcessor::wrapperType_Standalone);
    setParameter (*source, ParamIDs::inputGain, 6.0f);
    juce::MemoryBlock state;
    source->getStateInformation (state);

    auto lv2 = processorMadeBy (juce::AudioProcessor::wrapperType_LV2);
    AnnouncedValues heard;
    lv2->addListener (&heard);
    TestSupport::prepare (*lv2, 1, 2, 48000.0, 256);
    {
        SCOPED_TRACE ("prepared");
        expectEveryValueAnnounced (*lv2, heard);
    }

    heard.values.clear();
    lv2->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    {
        SCOPED_TRACE ("restored");
        expectEveryValueAnnounced (*lv2, heard);
        EXPECT_NEAR (TestSupport::getParameter (*lv2, ParamIDs::inputGain), 6.0f, 1e-4f);
    }
    lv2->removeListener (&heard);

    for (const auto wrapper : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone })
    {
        auto other = processorMadeBy (wrapper);
        AnnouncedValues none;
        other->addListener (&none);
        TestSupport::prepare (*other, 1, 2, 48000.0, 256);
        other->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        other->removeListener (&none);
        EXPECT_LT (none.values.size(), 2u) << "wrapper type " << static_cast<int> (wrapper);
    }
}

// The one program a host lists is "Default": choosing it sets every parameter
// to its default.
TEST (HostValues, TheDefaultProgramRestoresEveryDefault)
{
    CorvaneProcessor processor;
    ASSERT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue() < 0.5f ? 1.0f : 0.0f);

    processor.setCurrentProgram (0);
    for (auto* parameter : processor.getParameters())
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getName (64);
}
