#include "dsp/BodyCapture.h"

#include "SignalSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace
{
constexpr double rate = 48000.0;

struct Peak
{
    double frequencyHz, q, gainDb;
};

// The body-like colour the capture test gives its microphone: a low
// resonance, a presence cut, some air (Audio EQ Cookbook peaks).
constexpr Peak bodyPeaks[] = { { 110.0, 1.5, 9.0 }, { 250.0, 2.0, 4.0 }, { 2500.0, 1.0, -7.0 }, { 7000.0, 0.7, 5.0 } };

struct Biquad
{
    double b[3], a[3];
};

Biquad peakFilter (const Peak& peak, double sampleRate)
{
    const auto a = std::pow (10.0, peak.gainDb / 40.0);
    const auto w = 2.0 * std::numbers::pi * peak.frequencyHz / sampleRate;
    const auto alpha = std::sin (w) / (2.0 * peak.q);
    return { { 1.0 + alpha * a, -2.0 * std::cos (w), 1.0 - alpha * a }, { 1.0 + alpha / a, -2.0 * std::cos (w), 1.0 - alpha / a } };
}

std::vector<float> filtered (std::vector<float> x, double sampleRate)
{
    for (const auto& peak : bodyPeaks)
    {
        const auto f = peakFilter (peak, sampleRate);
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (auto& sample : x)
        {
            const auto in = static_cast<double> (sample);
            const auto out = (f.b[0] * in + f.b[1] * x1 + f.b[2] * x2 - f.a[1] * y1 - f.a[2] * y2) / f.a[0];
            x2 = x1, x1 = in, y2 = y1, y1 = out;
            sample = static_cast<float> (out);
        }
    }
    return x;
}

double filterDb (double frequencyHz, double sampleRate)
{
    double power = 1.0;
    for (const auto& peak : bodyPeaks)
    {
        const auto f = peakFilter (peak, sampleRate);
        const auto z = std::polar (1.0, -2.0 * std::numbers::pi * frequencyHz / sampleRate);
        power *= std::norm ((f.b[0] + f.b[1] * z + f.b[2] * z * z) / (f.a[0] + f.a[1] * z + f.a[2] * z * z));
    }
    return 10.0 * std::log10 (power);
}

// The microphone: the filtered source, delaySamples late, with a little noise.
std::vector<float> microphoneOf (const std::vector<float>& source, size_t delaySamples, double sampleRate)
{
    const auto coloured = filtered (source, sampleRate);
    const auto noise = TestSupport::noise (source.size(), 1e-4f, 17);
    std::vector<float> mic (source.size());
    for (size_t n = 0; n < mic.size(); ++n)
        mic[n] = 0.3f * (n >= delaySamples ? coloured[n - delaySamples] : 0.0f) + noise[n];
    return mic;
}

BodyCapture::Recording recording (const char* name, std::vector<float> samples, double sampleRate = rate)
{
    BodyCapture::Recording r { name, std::move (samples), sampleRate, 0.0 };
    BodyCapture::measureClipping (r);
    return r;
}
} // namespace

TEST (BodyCapture, RecoversAKnownFilter)
{
    for (const auto sampleRate : { 48000.0, 44100.0 })
    {
        SCOPED_TRACE (sampleRate);
        const auto source = TestSupport::noise (static_cast<size_t> (20 * sampleRate), 0.3f, 5);
        const auto delay = static_cast<size_t> (std::round (0.003 * sampleRate));
        const auto outcome = BodyCapture::designImage (source, microphoneOf (source, delay, sampleRate), sampleRate);
        ASSERT_TRUE (outcome.result.wasOk()) << outcome.result.getErrorMessage();

        ASSERT_EQ (outcome.image.size(), 4096u);
        for (const auto tap : outcome.image)
            ASSERT_TRUE (std::isfinite (tap));
        const auto& report = outcome.report;
        EXPECT_NEAR (report.delaySeconds, static_cast<double> (delay) / sampleRate, 1e-12);
        ASSERT_EQ (report.octaveCoherence.size(), std::size (BodyCapture::octaveBandCentresHz));
        for (const auto coherence : report.octaveCoherence)
            EXPECT_GT (coherence, 0.95);

        // The shape within a dB from 80 Hz to 12.5 kHz, in the curve (its
        // level the microphone's) and in the image (its level set by the
        // loudness scaling).
        const auto& grid = report.curveFrequenciesHz;
        ASSERT_EQ (report.curveDb.size(), grid.size());
        ASSERT_EQ (report.imageDb.size(), grid.size());
        for (const auto* levels : { &report.curveDb, &report.imageDb })
        {
            double offsetDb = 0.0;
            int count = 0;
            for (size_t i = 0; i < grid.size(); ++i)
                if (grid[i] >= 80.0 && grid[i] <= 12500.0)
                {
                    offsetDb += (*levels)[i] - filterDb (grid[i], sampleRate);
                    ++count;
                }
            offsetDb /= count;
            for (size_t i = 0; i < grid.size(); ++i)
                if (grid[i] >= 80.0 && grid[i] <= 12500.0)
                {
                    EXPECT_NEAR ((*levels)[i] - offsetDb, filterDb (grid[i], sampleRate), 1.0) << grid[i] << " Hz";
                }
        }

        // Beyond 0.45 x the rate the curve is flat.
        for (size_t i = 1; i < grid.size(); ++i)
            if (grid[i - 1] > 0.45 * sampleRate)
            {
                EXPECT_EQ (report.curveDb[i], report.curveDb[i - 1]);
            }

        // Minimum phase: nothing before the attack, most of it in the first milliseconds.
        double early = 0.0, all = 0.0;
        for (size_t n = 0; n < outcome.image.size(); ++n)
        {
            const auto energy = static_cast<double> (outcome.image[n]) * static_cast<double> (outcome.image[n]);
            all += energy;
            early += n < 96 ? energy : 0.0;
        }
        EXPECT_GT (early / all, 0.9);
    }
}

TEST (BodyCapture, DescribesTheDelayAndTheCoherenceAsTheCommandPrintsThem)
{
    BodyCapture::Report report;
    report.delaySeconds = 0.0031249;
    report.octaveCoherence = { 0.5, 0.994, 0.995, 1.0, 0.25, 0.125, 0.0, std::nan ("") };
    const juce::StringArray expected {
        "the microphone hears the guitar 3.1 ms after the pickup",
        "coherence of the two recordings per octave band (1 = they agree fully):",
        "     63 Hz  0.50", "    125 Hz  0.99", "    250 Hz  0.99", "    500 Hz  1.00",
        "   1000 Hz  0.25", "   2000 Hz  0.12", "   4000 Hz  0.00",   // (no 8 kHz band below its Nyquist)
    };
    EXPECT_EQ (report.describe(), expected);
}

TEST (BodyCapture, RefusesRecordingsItCannotUse)
{
    const auto playing = TestSupport::noise (4 * 48000, 0.3f, 1);
    auto clipped = playing;
    for (size_t n = 0; n < 200; ++n)
        clipped[n * 100] = 1.0f;
    auto notFinite = playing;
    notFinite[1000] = std::nanf ("");

    struct Case
    {
        BodyCapture::Recording pickup, microphone;
        const char* message;   // empty: accepted
    };
    const Case cases[] = {
        { recording ("PICKUP", playing), recording ("MIC", playing), "" },
        { recording ("PICKUP", playing), recording ("MIC", playing, 44100.0),
          "the recordings have different sample rates (48000 and 44100 Hz)" },
        { recording ("PICKUP", playing), recording ("MIC", std::vector<float> (playing.begin(), playing.end() - 4800)),
          "the recordings differ in length by 100 ms; they must be recorded at the same time" },
        { recording ("PICKUP", playing), recording ("MIC", std::vector<float> (playing.begin(), playing.end() - 480)), "" },
        { recording ("PICKUP", std::vector<float> (48000, 0.1f)), recording ("MIC", std::vector<float> (48000, 0.1f)),
          "PICKUP is 1.00 s long; at least 3 s of playing are needed" },
        { recording ("PICKUP", playing), recording ("MIC", notFinite), "MIC holds samples that are not finite numbers" },
        { recording ("the first channel of PICKUP", std::vector<float> (playing.size(), 0.0f)), recording ("MIC", playing),
          "the first channel of PICKUP is silent (below -60 dBFS)" },
        { recording ("PICKUP", clipped), recording ("MIC", playing),
          "PICKUP is clipped (0.10 % of its samples at full scale); record it lower" },
    };
    for (const auto& c : cases)
    {
        const auto result = BodyCapture::checkRecordings (c.pickup, c.microphone);
        EXPECT_EQ (result.getErrorMessage(), juce::String (c.message));
    }
}

TEST (BodyCapture, MeasuresTheShareOfClippedSamples)
{
    auto r = recording ("MIC", { 0.5f, -0.999f, 1.0f, 0.9989f, -2.0f, 0.0f, 0.0f, 0.0f });
    EXPECT_DOUBLE_EQ (r.clippedShare, 3.0 / 8.0);
}

// Whatever it is given, the design never hands back an image that is not
// finite: input that would make one is refused with its reason.
TEST (BodyCapture, NeverReturnsAnImageThatIsNotFinite)
{
    const auto playing = TestSupport::noise (4 * 48000, 0.3f, 1);
    auto notFinite = playing;
    notFinite[5] = std::numeric_limits<float>::infinity();

    struct Case
    {
        std::vector<float> chainOutput, microphone;
        double sampleRate;
        const char* mentions;
    };
    const Case cases[] = {
        { std::vector<float> (playing.size(), 0.0f), playing, rate, "silent" },  // a pickup channel of silence
        { notFinite, playing, rate, "not finite" },
        { playing, notFinite, rate, "not finite" },
        { playing, std::vector<float> (playing.begin(), playing.end() - 1), rate, "differ in length" },
        { std::vector<float> (playing.begin(), playing.begin() + 8000), std::vector<float> (8000, 0.1f), rate, "shorter than 3 s" },
        { playing, playing, 0.0, "shorter than 3 s" },
    };
    for (const auto& c : cases)
    {
        const auto outcome = BodyCapture::designImage (c.chainOutput, c.microphone, c.sampleRate);
        EXPECT_TRUE (outcome.result.failed());
        EXPECT_TRUE (outcome.result.getErrorMessage().contains (c.mentions)) << outcome.result.getErrorMessage();
        EXPECT_TRUE (outcome.image.empty());
    }
}

TEST (BodyCapture, ProgressRisesToOneAndCanCancel)
{
    const auto source = TestSupport::noise (10 * 48000, 0.3f, 5);
    const auto mic = microphoneOf (source, 144, rate);

    std::vector<double> reported;
    const auto done = BodyCapture::designImage (source, mic, rate, [&] (double f) { reported.push_back (f); return true; });
    ASSERT_TRUE (done.result.wasOk());
    ASSERT_GE (reported.size(), 3u);
    EXPECT_TRUE (std::is_sorted (reported.begin(), reported.end()));
    EXPECT_EQ (reported.front(), 0.0);
    EXPECT_EQ (reported.back(), 1.0);

    for (const auto stopAt : { 0.0, 0.5, 0.9 })
    {
        const auto stopped = BodyCapture::designImage (source, mic, rate, [stopAt] (double f) { return f < stopAt; });
        EXPECT_EQ (stopped.result.getErrorMessage(), "cancelled") << stopAt;
        EXPECT_TRUE (stopped.image.empty());
    }
}
