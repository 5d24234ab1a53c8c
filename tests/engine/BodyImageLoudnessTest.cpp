#include "ModelTestFiles.h"
#include "TestSupport.h"
#include "engine/BodyImage.h"
#include "engine/ToneFilters.h"
#include "dsp/BiquadDesigns.h"
#include "dsp/KWeighting.h"
#include "dsp/WetLoudnessMatch.h"

#include <gtest/gtest.h>

#include <cmath>

// The body image keeps the loudness of what plays, heard through the tone
// section after it, on guitars far brighter and darker than the one its
// level was designed for, with images that tilt the spectrum hard.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

std::vector<float> filtered (std::vector<float> samples, const BiquadDesigns::Design& design)
{
    const auto a0 = design[3];
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    for (auto& sample : samples)
    {
        const auto x = sample;
        const auto y = (design[0] * x + design[1] * x1 + design[2] * x2 - design[4] * y1 - design[5] * y2) / a0;
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        sample = y;
    }
    return samples;
}

// An image of a +12 dB treble shelf or a -12 dB top cut at 4 kHz.
std::vector<float> tiltImage (float gainDb)
{
    std::vector<float> impulse (2400, 0.0f);
    impulse[0] = 1.0f;
    return filtered (impulse, BiquadDesigns::highShelf (rate, 4000.0f, 0.7f, std::pow (10.0f, gainDb / 20.0f)));
}

// Noise falling towards the top as a guitar's spectrum does, then tilted up
// (a pick on a bright electric) or down (a neck pickup, a dull string).
std::vector<float> guitarLike (bool bright, double seconds)
{
    auto samples = TestSupport::noise (static_cast<size_t> (seconds * rate), 0.5f, bright ? 7 : 11);
    float state = 0.0f;
    for (auto& sample : samples)
        sample = state = 0.97f * state + 0.2f * sample;
    return filtered (samples, BiquadDesigns::highShelf (rate, 1000.0f, 0.7f, std::pow (10.0f, (bright ? 3.0f : -9.0f) / 20.0f)));
}

// Loudness in dB as the stage weighs it: K-weighted, through the tone section.
double loudnessDb (const std::vector<float>& samples, size_t from, size_t to)
{
    KWeighting weighting;
    weighting.prepare (rate, ToneFilters::designs (rate, 0.5f, 0.5f));
    double power = 0.0;
    for (size_t n = 0; n < to; ++n)
    {
        const auto y = weighting.process (samples[n]);
        if (n >= from)
            power += y * y;
    }
    return 10.0 * std::log10 (power / static_cast<double> (to - from) + 1e-30);
}

class BodyImageLoudness : public ::testing::Test
{
protected:
    juce::String imageFile (const char* name, const std::vector<float>& image)
    {
        std::string body;
        for (const auto sample : image)
            body += ModelTestFiles::leFloat (sample);
        const auto file = scratch.file (name);
        ModelTestFiles::writeFile (file.getFullPathName().toStdString(),
                                   ModelTestFiles::WavBytes().format (3, 1, 48000, 32).data (body).bytes());
        return file.getFullPathName();
    }

    // The stage at a mix per block (mixAt: seconds -> percent).
    template <typename MixAt>
    static std::vector<float> run (BodyImage& stage, std::vector<float> signal, MixAt&& mixAt)
    {
        for (size_t start = 0; start < signal.size(); start += blockSize)
        {
            stage.adoptPending();
            stage.process (signal.data() + start, static_cast<int> (std::min<size_t> (blockSize, signal.size() - start)),
                           mixAt (static_cast<double> (start) / rate));
        }
        return signal;
    }

    TestSupport::ScratchFolder scratch;
    juce::String whyNot;
};
} // namespace

TEST_F (BodyImageLoudness, TiltedImagesKeepTheLoudnessOfBrightAndDarkGuitars)
{
    for (const auto tiltDb : { 12.0f, -12.0f })
        for (const auto bright : { true, false })
        {
            SCOPED_TRACE (std::to_string (tiltDb) + (bright ? " dB, bright" : " dB, dark"));
            BodyImage stage;
            stage.prepare (rate, blockSize);
            ASSERT_TRUE (stage.loadImage (imageFile ("tilt.wav", tiltImage (tiltDb)), whyNot)) << whyNot;
            const auto input = guitarLike (bright, 16.0);
            const auto output = run (stage, input, [] (double) { return 100.0f; });
            const auto from = static_cast<size_t> (12.0 * rate);
            EXPECT_NEAR (loudnessDb (output, from, input.size()), loudnessDb (input, from, input.size()), 1.0)
                << "trim " << stage.getLoudnessTrimDb() << " dB";
            EXPECT_LE (std::abs (stage.getLoudnessTrimDb()), WetLoudnessMatch::largestCorrectionDb + 1.0e-3);
        }
}

// A silence (or strings barely ringing) holds the trim: the hiss of an idle
// pickup is not lifted, and playing again starts where it stopped.
TEST_F (BodyImageLoudness, TheTrimHoldsThroughASilence)
{
    BodyImage stage;
    stage.prepare (rate, blockSize);
    ASSERT_TRUE (stage.loadImage (imageFile ("cut.wav", tiltImage (-12.0f)), whyNot)) << whyNot;
    auto input = guitarLike (true, 20.0);
    // Ten seconds of playing, then hiss 70 dB down.
    const auto stop = static_cast<size_t> (10.0 * rate);
    for (auto n = stop; n < input.size(); ++n)
        input[n] *= 3.0e-4f;
    float trimAtStop = 0.0f;
    const auto output = run (stage, input, [&] (double seconds)
                             {
                                 if (seconds <= 10.0)
                                     trimAtStop = stage.getLoudnessTrimDb();
                                 return 100.0f;
                             });
    EXPECT_GT (trimAtStop, 1.0f) << "a top cut on a bright guitar is trimmed up";
    // The gain glides on to where it was heading for a moment; then it stays.
    EXPECT_NEAR (stage.getLoudnessTrimDb(), trimAtStop, 1.0f);
    const auto hissFrom = stop + static_cast<size_t> (2.0 * rate);
    const auto early = loudnessDb (output, hissFrom, hissFrom + static_cast<size_t> (2.0 * rate));
    const auto late = loudnessDb (output, input.size() - static_cast<size_t> (2.0 * rate), input.size());
    EXPECT_NEAR (late, early, 0.5) << "the hiss does not rise while the player rests";
}

// The trim is bounded: an image whose level on this guitar is far from its
// design's is moved by at most the largest correction.
TEST_F (BodyImageLoudness, TheTrimIsBounded)
{
    std::vector<float> image (2400, 0.0f);
    image[0] = 1.0f;
    image = filtered (image, BiquadDesigns::highShelf (rate, 500.0f, 0.7f, std::pow (10.0f, -60.0f / 20.0f)));
    BodyImage stage;
    stage.prepare (rate, blockSize);
    ASSERT_TRUE (stage.loadImage (imageFile ("deep.wav", image), whyNot)) << whyNot;
    run (stage, guitarLike (true, 20.0), [] (double) { return 100.0f; });
    EXPECT_NEAR (std::abs (stage.getLoudnessTrimDb()), WetLoudnessMatch::largestCorrectionDb, 0.05);
}

// Sweeping the mix from 0 to 100 % and back never steps further than the
// signal does by itself, however far the trim has moved.
TEST_F (BodyImageLoudness, MixAutomationIsClickFree)
{
    BodyImage stage;
    stage.prepare (rate, blockSize);
    ASSERT_TRUE (stage.loadImage (imageFile ("shelf.wav", tiltImage (12.0f)), whyNot)) << whyNot;
    std::vector<float> input (static_cast<size_t> (16.0 * rate));
    for (size_t n = 0; n < input.size(); ++n)
        input[n] = 0.4f * std::sin (2.0f * juce::MathConstants<float>::pi * 196.0f * static_cast<float> (n) / 48000.0f)
                   + 0.1f * std::sin (2.0f * juce::MathConstants<float>::pi * 2400.0f * static_cast<float> (n) / 48000.0f);
    const auto output = run (stage, input, [] (double seconds)
                             {
                                 // 100 % for 6 s (the trim settles), down to 0 and up again, 1 s each.
                                 if (seconds < 6.0) return 100.0f;
                                 if (seconds < 7.0) return static_cast<float> (100.0 * (7.0 - seconds));
                                 if (seconds < 8.0) return 0.0f;
                                 if (seconds < 9.0) return static_cast<float> (100.0 * (seconds - 8.0));
                                 return 100.0f;
                             });
    auto largestStep = [&] (double fromSeconds, double toSeconds)
    {
        float largest = 0.0f;
        for (auto n = static_cast<size_t> (fromSeconds * rate); n < static_cast<size_t> (toSeconds * rate); ++n)
            largest = std::max (largest, std::abs (output[n] - output[n - 1]));
        return largest;
    };
    const auto steady = std::max ({ largestStep (5.0, 6.0), largestStep (7.2, 7.9), largestStep (14.0, 16.0) });
    EXPECT_LE (largestStep (6.0, 14.0), 1.05f * steady);
}
