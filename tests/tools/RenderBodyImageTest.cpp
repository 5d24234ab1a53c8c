#include "GuitarSignals.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The body image in renders, driven by --at as a host's automation would.
class RenderBodyImage : public ::testing::Test
{
protected:
    juce::String path (const char* name) const { return scratch.file (name).getFullPathName(); }

    juce::String write (const char* name, const std::vector<float>& samples)
    {
        juce::AudioBuffer<float> audio (1, static_cast<int> (samples.size()));
        audio.copyFrom (0, 0, samples.data(), static_cast<int> (samples.size()));
        TestSupport::writeWav (scratch.file (name), audio, 48000.0);
        return path (name);
    }

    // Renders and returns channel 0 of the output.
    std::vector<float> render (const juce::StringArray& arguments, const juce::String& input)
    {
        auto all = arguments;
        all.addArray ({ input, path ("out.wav") });
        const auto result = TestSupport::runTool (TAMBREL_RENDER_PATH, all);
        EXPECT_EQ (result.exitCode, 0) << result.output;
        const auto out = TestSupport::readWav (scratch.file ("out.wav"));
        const auto* samples = out.audio.getReadPointer (0);
        return { samples, samples + out.audio.getNumSamples() };
    }

    static float largestStep (const std::vector<float>& samples, double fromSeconds, double toSeconds)
    {
        float largest = 0.0f;
        for (auto n = static_cast<size_t> (fromSeconds * 48000.0) + 1; n < static_cast<size_t> (toSeconds * 48000.0); ++n)
            largest = std::max (largest, std::abs (samples[n] - samples[n - 1]));
        return largest;
    }

    TestSupport::ScratchFolder scratch;
};
} // namespace

// Noise with the image at 100 %, the image off from 1 s, silence from 1 s
// on and the image back at 3 s: what it heard before never sounds again.
TEST_F (RenderBodyImage, AnImageBackAfterASilenceReplaysNothing)
{
    auto signal = TestSupport::noise (4 * 48000, 0.5f, 9);
    std::fill (signal.begin() + 48000, signal.end(), 0.0f);
    const auto output = render ({ "--block", "64", "--set", "bypass=1", "--set", "bodyMix=100",
                                  "--at", "1", "bodyMix=0", "--at", "3", "bodyMix=100" }, write ("in.wav", signal));
    ASSERT_EQ (output.size(), signal.size());
    float loudest = 0.0f;
    for (auto n = static_cast<size_t> (3 * 48000); n < output.size(); ++n)
        loudest = std::max (loudest, std::abs (output[n]));
    EXPECT_LT (loudest, 1.0e-6f);
}

// Mix changes on a steady sine, small and large: no step larger than the
// steady waveform's own.
TEST_F (RenderBodyImage, MixChangesOnASineNeverStep)
{
    std::vector<float> sine (4 * 48000);
    for (size_t n = 0; n < sine.size(); ++n)
        sine[n] = 0.25f * std::sin (2.0f * juce::MathConstants<float>::pi * 110.0f * static_cast<float> (n) / 48000.0f);
    const auto output = render ({ "--block", "64", "--set", "bypass=1", "--at", "1", "bodyMix=30", "--at", "2",
                                  "bodyMix=31", "--at", "2.5", "bodyMix=100", "--at", "3.2", "bodyMix=0" },
                                write ("sine.wav", sine));
    ASSERT_EQ (output.size(), sine.size());

    const auto steady = std::max ({ largestStep (output, 0.5, 1.0), largestStep (output, 1.5, 2.0),
                                    largestStep (output, 3.0, 3.2), largestStep (output, 3.6, 4.0) });
    EXPECT_LE (largestStep (output, 0.5, 4.0), 1.05f * steady);
}

// A strummed E major chord through the chain at mixes from 0 to 100 %: the
// level of a mix in between lies between the levels of its ends (dry and
// image add coherently, so an uncorrected mix dips below both).
TEST_F (RenderBodyImage, EveryMixKeepsTheLevel)
{
    std::vector<float> pluck (48000, 0.0f);
    for (const auto frequencyHz : { 82.4f, 123.5f, 164.8f, 207.7f, 246.9f, 329.6f })
    {
        const auto string = GuitarSignals::make (GuitarSignals::Kind::pluckedString, frequencyHz, 48000, 48000.0, 0.05f);
        for (size_t n = 0; n < pluck.size(); ++n)
            pluck[n] += string[n];
    }
    std::vector<float> signal;
    for (int segment = 0; segment < 5; ++segment)
        signal.insert (signal.end(), pluck.begin(), pluck.end());
    const auto output = render ({ "--set", "bypass=1", "--at", "1", "bodyMix=25", "--at", "2", "bodyMix=50",
                                  "--at", "3", "bodyMix=75", "--at", "4", "bodyMix=100" }, write ("pluck.wav", signal));
    ASSERT_EQ (output.size(), signal.size());

    // Each second after its first 50 ms (the ramp), against the dry second.
    const auto levelDb = [&output] (int segment)
    {
        const auto start = static_cast<size_t> (segment * 48000 + 2400);
        return juce::Decibels::gainToDecibels (TestSupport::rms (output.data() + start, 48000 - 2400));
    };
    const auto lowest = std::min (levelDb (0), levelDb (4)) - 0.3;
    const auto highest = std::max (levelDb (0), levelDb (4)) + 0.3;
    for (int segment = 1; segment < 4; ++segment)
    {
        EXPECT_GE (levelDb (segment), lowest) << segment * 25 << " %";
        EXPECT_LE (levelDb (segment), highest) << segment * 25 << " %";
    }
    RecordProperty ("levels_dB", juce::String (levelDb (0), 2).toStdString() + " " + juce::String (levelDb (1), 2).toStdString() + " "
                                     + juce::String (levelDb (2), 2).toStdString() + " " + juce::String (levelDb (3), 2).toStdString()
                                     + " " + juce::String (levelDb (4), 2).toStdString());
}

TEST_F (RenderBodyImage, BuiltInImagesByName)
{
    const auto input = write ("pluck.wav", GuitarSignals::make (GuitarSignals::Kind::pluckedString, 196.0f, 24000, 48000.0, 0.3f));
    const auto steel = render ({ "--set", "bypass=1", "--set", "bodyMix=100", "--body-image", "steel" }, input);
    EXPECT_EQ (steel, render ({ "--set", "bypass=1", "--set", "bodyMix=100" }, input)) << "steel is the default";
    EXPECT_NE (render ({ "--set", "bypass=1", "--set", "bodyMix=100", "--body-image", "nylon" }, input), steel);

    for (const auto& arguments : { juce::StringArray { "--body-image", "wood" },
                                   juce::StringArray { "--body-image", "nylon", "--body-ir", input } })
    {
        auto all = arguments;
        all.addArray ({ input, path ("refused.wav") });
        const auto result = TestSupport::runTool (TAMBREL_RENDER_PATH, all);
        EXPECT_EQ (result.exitCode, 2) << result.output;
        EXPECT_FALSE (scratch.file ("refused.wav").exists());
    }
}
