/*
 * Checks the two steps that line a recording up with its reference: findLag estimates the delay in
 * samples, and shifted moves the recording by it. The first is tested on noise delayed by a known
 * amount, scaled and mixed with weaker noise; the second on short sequences written out by hand. A
 * positive lag means that the recording is late.
 */
#include "dsp/RecordingAlignment.h"

#include "SignalSupport.h"

#include <gtest/gtest.h>

namespace
{
// The reference later by delaySamples (earlier for a negative delay), with
// a little independent noise.
std::vector<float> delayedCopy (const std::vector<float>& reference, int delaySamples)
{
    const auto noise = TestSupport::noise (reference.size(), 0.01f, 99);
    std::vector<float> out (reference.size());
    for (size_t n = 0; n < out.size(); ++n)
    {
        // Signed arithmetic is needed because the index goes below zero at the start for a
        // positive delay. Samples with no source hold only the added noise.
        const auto source = static_cast<long long> (n) - delaySamples;
        out[n] = noise[n] + (source >= 0 && static_cast<size_t> (source) < reference.size() ? 0.7f * reference[static_cast<size_t> (source)] : 0.0f);
    }
    return out;
}
} // namespace

TEST (RecordingAlignment, FindsTheDelayAtEveryRate)
{
    struct Case { double sampleRate; double delaySeconds; double seconds; };
    const Case cases[] = {
        { 48000.0, 0.003, 4.0 },
        { 44100.0, 0.0021, 4.0 },
        { 48000.0, -0.002, 4.0 },
        { 48000.0, 0.0, 4.0 },
        { 48000.0, 0.099, 4.0 },
        { 192000.0, 0.004, 3.0 },
        { 8000.0, 0.05, 25.0 },     // longer than the 20 s searched
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, " + juce::String (c.delaySeconds) + " s");
        const auto reference = TestSupport::noise (static_cast<size_t> (c.seconds * c.sampleRate), 0.5f, 4);
        // Rounding matters: 0.0021 s at 44.1 kHz is 92.61 samples, so the delay made and expected
        // is 93. The 0.099 s case gives 4752, just inside the 4800 searched.
        const auto delaySamples = static_cast<int> (std::round (c.delaySeconds * c.sampleRate));
        EXPECT_EQ (RecordingAlignment::findLag (reference, delayedCopy (reference, delaySamples), c.sampleRate), delaySamples);
    }
}

TEST (RecordingAlignment, NeverLooksBeyondATenthOfASecond)
{
    const auto reference = TestSupport::noise (4 * 48000, 0.5f, 4);
    // The true delay of 6000 samples is 0.125 s, out of reach, so only the bound on the answer is
    // checked and not its value.
    const auto lag = RecordingAlignment::findLag (reference, delayedCopy (reference, 6000), 48000.0);
    EXPECT_LE (std::abs (lag), 4800);
}

TEST (RecordingAlignment, ShiftedMovesByTheLagAndPadsWithSilence)
{
    const std::vector<float> delayed { 1, 2, 3, 4, 5 };
    struct Case { int lag; std::vector<float> expected; };
    // Output n is input n + lag: a lag of 2 starts at the value 3 and runs out after three
    // samples. A lag beyond the length leaves only silence.
    const Case cases[] = {
        { 0, { 1, 2, 3, 4, 5 } },
        { 2, { 3, 4, 5, 0, 0 } },
        { -2, { 0, 0, 1, 2, 3 } },
        { 7, { 0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (RecordingAlignment::shifted (delayed, c.lag, 5), c.expected) << c.lag;
    // The last argument sets the output length, so no padding is needed here.
    EXPECT_EQ (RecordingAlignment::shifted (delayed, 1, 3), (std::vector<float> { 2, 3, 4 }));
}
