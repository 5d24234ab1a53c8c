#include "TestSupport.h"
#include "engine/ReverbStage.h"

#include <gtest/gtest.h>

namespace
{
constexpr int length = 48000;

// A guitar-like burst through a fresh stereo stage (right input silent).
juce::AudioBuffer<float> reverberate (bool enabled, float air)
{
    ReverbStage stage;
    stage.prepare (48000.0);
    auto audio = TestSupport::sine (2, length, 220.0f, 0.25f);
    audio.clear (1, 0, length);
    for (int start = 0; start < length; start += 512)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, juce::jmin (512, length - start));
        stage.process (block, block.getNumSamples(), enabled, air);
    }
    return audio;
}

// The reverb's wet part of channel 0: with a dry level of 1 the framework's
// reverb passes the dry signal at twice its level.
double wetRms (const juce::AudioBuffer<float>& output)
{
    const auto dry = TestSupport::sine (1, length, 220.0f, 0.25f);
    std::vector<float> wet (length / 2);
    for (int i = 0; i < length / 2; ++i)
        wet[static_cast<size_t> (i)] = output.getSample (0, length / 2 + i) - 2.0f * dry.getSample (0, length / 2 + i);
    return TestSupport::rms (wet.data(), length / 2);
}
} // namespace

TEST (ReverbStage, SkippedWhenOffOrWithoutAir)
{
    const auto input = TestSupport::sine (1, length, 220.0f, 0.25f);
    for (const auto& [enabled, air] : { std::pair { false, 0.5f }, std::pair { true, 0.0f }, std::pair { true, 0.001f } })
    {
        const auto output = reverberate (enabled, air);
        for (int i = 0; i < length; i += 97)
        {
            ASSERT_EQ (output.getSample (0, i), input.getSample (0, i)) << enabled << " " << air;
            ASSERT_EQ (output.getSample (1, i), 0.0f);
        }
    }
}

TEST (ReverbStage, AirSetsTheWetLevel)
{
    // Wet level 0.15 + 0.3 air: the wet part grows in that proportion.
    const auto quarter = wetRms (reverberate (true, 0.25f));
    const auto half = wetRms (reverberate (true, 0.5f));
    const auto full = wetRms (reverberate (true, 1.0f));
    ASSERT_GT (quarter, 1e-3);
    EXPECT_NEAR (half / quarter, 0.30 / 0.225, 0.01);
    EXPECT_NEAR (full / quarter, 0.45 / 0.225, 0.01);

    // And the dry path is 6 dB up: the right output, fed nothing, is pure wet.
    const auto output = reverberate (true, 0.5f);
    EXPECT_GT (TestSupport::rms (output.getReadPointer (1, length / 2), length / 2), 1e-3);
}
