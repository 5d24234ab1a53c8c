#include "TestSupport.h"
#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

using TestSupport::setParameter;

// A host's bypass plays the guitar on both outputs, as late as the latency
// the processor reports, and carries on from the blocks played before it
// without a gap: the signal in and out of the bypass is one stream.
TEST (HostBypass, PlaysTheGuitarOnEveryOutputAsLateAsTheReportedLatency)
{
    for (const auto quality : { false, true })
    {
        SCOPED_TRACE (quality ? "capo in its quality mode" : "capo in its default mode");
        CorvaneProcessor processor;
        setParameter (processor, ParamIDs::capoQuality, quality ? 1.0f : 0.0f);
        TestSupport::prepare (processor, 1, 2, 48000.0, 256);
        const auto latency = static_cast<size_t> (processor.getLatencySamples());
        EXPECT_EQ (latency > 0, quality);

        const auto input = TestSupport::noise (48000, 0.3f, 11);
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        for (size_t start = 0; start + 256 <= input.size(); start += 256)
        {
            block.clear();
            block.copyFrom (0, 0, input.data() + start, 256);
            const auto bypassed = start >= 24000;
            if (! bypassed)
            {
                processor.processBlock (block, midi);
                continue;
            }

            processor.processBlockBypassed (block, midi);
            for (int channel = 0; channel < 2; ++channel)
                for (size_t i = 0; i < 256; ++i)
                    ASSERT_EQ (block.getSample (channel, static_cast<int> (i)), input[start + i - latency])
                        << "channel " << channel << ", sample " << start + i;
        }
    }
}
