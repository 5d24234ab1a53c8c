#include "engine/CompressorStage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A steady level run for a second through a fresh stage; the settled output
// level in dB.
double settledOutputDb (float levelDb, float amountPercent)
{
    CompressorStage stage;
    stage.prepare ({ 48000.0, 512, 2 });
    std::vector<float> samples (512);
    float last = 0.0f;
    for (int block = 0; block < 94; ++block)
    {
        std::fill (samples.begin(), samples.end(), juce::Decibels::decibelsToGain (levelDb));
        stage.process (samples.data(), 512, amountPercent);
        last = samples.back();
    }
    return juce::Decibels::gainToDecibels (last);
}
} // namespace

TEST (CompressorStage, AmountSetsThresholdRatioAndMakeUp)
{
    // threshold -30 a dB, 4:1 above it, make-up +15 a dB.
    struct Case
    {
        float levelDb, amountPercent;
        double expectedDb;
    };
    const Case cases[] = {
        { -6.0f, 100.0f, -6.0 - 3.0 },            // 24 dB over: 18 dB off, 15 dB back
        { -18.0f, 100.0f, -30.0 + 3.0 + 15.0 },
        { -6.0f, 50.0f, -15.0 + 9.0 / 4.0 + 7.5 },
        { -40.0f, 100.0f, -40.0 + 15.0 },         // below the threshold: make-up only
        { -20.0f, 0.2f, -20.0 + 0.03 },           // 0.2 %: threshold -0.06 dB, make-up 0.03 dB
        { -6.0f, 0.1f, -6.0 },                    // 0.1 % and less: the stage is off
        { -6.0f, 0.0f, -6.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (settledOutputDb (c.levelDb, c.amountPercent), c.expectedDb, 0.02)
            << c.levelDb << " dB at " << c.amountPercent << " %";
}

TEST (CompressorStage, SwitchedOffLeavesSamplesBitExact)
{
    CompressorStage stage;
    stage.prepare ({ 48000.0, 64, 1 });
    std::vector<float> samples { 0.9f, -0.5f, 0.25f, 0.0f };
    const auto input = samples;
    stage.process (samples.data(), 4, 0.1f);
    EXPECT_EQ (samples, input);
}
