/*
 * Checks how imageForRate carries an impulse response recorded at 48 kHz to the rate a device runs
 * at. Synthetic images come from biquad cascades or decaying noise, and one real image is loaded
 * from the resources. Frequency response is judged by mean power in third-octave bands, which can
 * be compared between rates because the bands are fixed in Hz, not in bins. Other tests cover
 * length and fade at the limit, onset delay, the same-rate case and unusable input. The random
 * generator has a fixed seed, so a failure repeats.
 */
#include "dsp/BiquadDesigns.h"
#include "dsp/ImageResampler.h"
#include "dsp/RealFFT.h"
#include "dsp/ResampleCubic.h"
#include "io/WavReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <random>
#include <string>

using dsp::imageForRate;

namespace
{
constexpr double fileRate = 48000.0;
// 48 kHz is left out because it is the file's own rate, which has a test of its own below. One
// rate lies under it, so both directions of conversion are covered.
const double deviceRates[] = { 44100.0, 88200.0, 96000.0, 176400.0, 192000.0 };

// The limit is a quarter of a second in taps, rounded up: 11025 at 44.1 kHz, 24000 at 96 kHz.
double maxLengthAt (double rate)
{
    return std::ceil (0.25 * rate);
}

// The EXPECT checks do not stop the caller, so a failed load still returns whatever samples holds.
// The rate is checked because callers pass fileRate along with these samples.
std::vector<float> builtInImage()
{
    std::vector<float> samples;
    double rate = 0.0;
    const auto result = dsp::loadWav (TAMBREL_RESOURCES_DIR "/body_image.wav", samples, rate);
    EXPECT_EQ (result, dsp::WavLoadResult::Success);
    EXPECT_EQ (rate, fileRate);
    return samples;
}

// An impulse behind onsetSamples of silence through a cascade of biquads
// (each minimum-phase, so the whole is too).
std::vector<float> cascade (std::initializer_list<BiquadDesigns::Design> designs, size_t length, size_t onsetSamples)
{
    // Filtering runs in double and narrows to float only on return, so rounding does not build up
    // from stage to stage. onsetSamples must be less than length, as it indexes the signal
    // directly.
    std::vector<double> signal (length, 0.0);
    signal[onsetSamples] = 0.5;
    for (const auto& d : designs)
    {
        // A design holds b0, b1, b2, a0, a1, a2 in that order. a0 need not be 1, since the
        // recursion divides by it.
        const auto b0 = static_cast<double> (d[0]), b1 = static_cast<double> (d[1]), b2 = static_cast<double> (d[2]);
        const auto a0 = static_cast<double> (d[3]), a1 = static_cast<double> (d[4]), a2 = static_cast<double> (d[5]);
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        for (auto& sample : signal)
        {
            // The input is saved first because the output overwrites it in place, and the next
            // biquad then reads that output as its input.
            const auto x = sample;
            sample = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
            // Order matters: the older value must be taken before the newer one is overwritten, or
            // both delays would hold the same sample.
            x2 = x1, x1 = x, y2 = y1, y1 = sample;
        }
    }
    return { signal.begin(), signal.end() };
}

// A guitar body as a minimum-phase filter at 48 kHz: air and top resonances,
// a dip, a presence peak and a falling top end.
std::vector<float> resonantImage (size_t length, size_t onsetSamples = 0)
{
    using namespace BiquadDesigns;
    return cascade ({ peak (fileRate, 105.0f, 8.0f, 4.0f), peak (fileRate, 210.0f, 6.0f, 2.5f), peak (fileRate, 450.0f, 3.0f, 0.5f),
                      peak (fileRate, 2500.0f, 2.0f, 2.0f), highShelf (fileRate, 6000.0f, 0.7f, 0.4f) },
                    length, onsetSamples);
}

// An image that lifts the top octaves by 30 dB over a cut middle, as one
// fitted to a dark pickup does: what a resampler gets wrong up there shows.
std::vector<float> brightImage (size_t length)
{
    using namespace BiquadDesigns;
    // Gains are linear factors: 31.6 is 20 log10 (31.6) = 30 dB.
    return cascade ({ peak (fileRate, 300.0f, 1.0f, 0.3f), highShelf (fileRate, 5000.0f, 0.7f, 31.6f),
                      peak (fileRate, 9000.0f, 1.5f, 2.0f) },
                    length, 0);
}

// Noise decaying by 1/e every 0.1 s: an image still sounding when it is cut.
std::vector<float> longImage (double seconds)
{
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    // At 0.3 s this gives 14400 samples, and the envelope at the 0.25 s limit is still e^-2.5,
    // about 0.08. A cut there removes sound that can be measured.
    std::vector<float> samples (static_cast<size_t> (std::lround (seconds * fileRate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = noise (random) * std::exp (-10.0f * static_cast<float> (i) / static_cast<float> (fileRate));
    return samples;
}

// The mean of |H|^2 in each third-octave band from 50 Hz to 16 kHz, in dB:
// the filter's gain for noise in that band, whatever the rate.
std::vector<double> bandGainsDb (const std::vector<float>& taps, double rate)
{
    // Picks the smallest power of two that is at least eight times the taps and twice the rate, so
    // bins are at most 0.5 Hz apart. For 4096 taps at 48 kHz the larger bound is 96000, giving
    // 131072 points and bins of about 0.37 Hz. Even the lowest band, some 11 Hz wide, then
    // averages about 30 bins.
    auto order = 2;
    while ((size_t { 1 } << order) < std::max (8 * taps.size(), static_cast<size_t> (2 * rate)))
        ++order;
    dsp::RealFFT fft (order);
    std::vector<float> padded (static_cast<size_t> (fft.size()), 0.0f);
    std::copy (taps.begin(), taps.end(), padded.begin());
    std::vector<float> real (static_cast<size_t> (fft.numBins())), imag (real.size());
    fft.forward (padded.data(), real.data(), imag.data());

    std::vector<double> gains;
    // Centres run from 1000 * 2^(-13/3), about 49.6 Hz, to 16 kHz in 26 bands. The top band ends
    // near 17.96 kHz, below Nyquist at each rate used with it.
    for (auto band = -13; band <= 12; ++band)
    {
        const auto centreHz = 1000.0 * std::pow (2.0, band / 3.0);
        const auto binHz = rate / fft.size();
        // The edges lie a sixth of an octave either side of the centre. Rounding the lower one up
        // and the upper one down keeps the bins inside the band.
        const auto first = static_cast<size_t> (std::ceil (centreHz * std::pow (2.0, -1.0 / 6.0) / binHz));
        const auto last = static_cast<size_t> (std::floor (centreHz * std::pow (2.0, 1.0 / 6.0) / binHz));
        double power = 0.0;
        for (auto k = first; k <= last; ++k)
            power += std::norm (std::complex<double> (real[k], imag[k]));
        // Dividing by the number of bins makes this a mean, so a finer FFT or a wider band does
        // not raise the result.
        gains.push_back (10.0 * std::log10 (power / static_cast<double> (last - first + 1)));
    }
    return gains;
}

// The largest difference between two sets of band gains; withoutLevel
// first removes the mean difference, leaving only the error in shape.
double worstBandErrorDb (const std::vector<double>& a, const std::vector<double>& b, bool withoutLevel = false)
{
    // b must have at least as many bands as a. As an example, differences of 1, 1 and 4 dB give 4,
    // but with the mean of 2 removed they give 2.
    std::vector<double> difference (a.size());
    for (size_t i = 0; i < a.size(); ++i)
        difference[i] = a[i] - b[i];
    const auto level = withoutLevel ? std::accumulate (difference.begin(), difference.end(), 0.0) / static_cast<double> (difference.size()) : 0.0;
    double worst = 0.0;
    for (const auto d : difference)
        worst = std::max (worst, std::abs (d - level));
    return worst;
}

// The index of the first sample within 60 dB of the peak.
size_t onsetOf (const std::vector<float>& taps)
{
    // taps must not be empty, since the result of max_element is dereferenced. Magnitudes are
    // compared because the largest tap may be negative.
    const auto peak = std::abs (*std::max_element (taps.begin(), taps.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); }));
    return static_cast<size_t> (std::find_if (taps.begin(), taps.end(), [peak] (float x) { return std::abs (x) >= 1.0e-3f * peak; })
                                - taps.begin());
}

std::string rateName (double rate)
{
    return std::to_string (static_cast<int> (rate));
}
} // namespace

// The level counts here as well as the shape. Sampling the same curve twice as densely without
// rescaling the taps would double their sum and show as an error of 6 dB at 96 kHz.
TEST (ImageResampler, BandGainsFollowTheFileAtEveryRate)
{
    struct Image
    {
        const char* name;
        std::vector<float> samples;
    };
    const Image images[] = { { "built-in", builtInImage() }, { "resonant", resonantImage (4096) }, { "bright", brightImage (4096) } };

    for (const auto& image : images)
    {
        const auto fileGains = bandGainsDb (image.samples, fileRate);
        for (const auto rate : deviceRates)
        {
            SCOPED_TRACE (std::string (image.name) + " at " + rateName (rate));
            const auto taps = imageForRate (image.samples, fileRate, rate, static_cast<size_t> (maxLengthAt (rate)));
            ASSERT_FALSE (taps.empty());
            const auto worst = worstBandErrorDb (bandGainsDb (taps, rate), fileGains);
            RecordProperty (std::string (image.name) + "WorstBandErrorDb" + rateName (rate), std::to_string (worst));
            EXPECT_LT (worst, 0.5);
        }
    }
}

// The measure above tells a faithful image from the cubic interpolation the
// images were resampled with before, even granted the level that cubic
// interpolation of taps gets wrong: only the shape is compared. Its error
// is largest where an image lifts the top octaves most, so the probe is a
// bright one.
TEST (ImageResampler, BandMeasureCatchesCubicInterpolation)
{
    // The lower bound of 1 dB asked of cubic interpolation is twice the 0.5 dB allowed above,
    // which leaves a clear gap between a pass and a fail.
    const auto image = brightImage (4096);
    const auto fileGains = bandGainsDb (image, fileRate);

    // A zero on each side lets the image start from and return to silence. The leading one delays
    // it by a sample, which band power does not see.
    std::vector<float> padded { 0.0f };
    padded.insert (padded.end(), image.begin(), image.end());
    padded.push_back (0.0f);

    for (const auto rate : deviceRates)
    {
        SCOPED_TRACE (rateName (rate));
        std::vector<float> cubic;
        dsp::resampleCubic (padded, fileRate, rate, 0.0, cubic);
        const auto worst = worstBandErrorDb (bandGainsDb (cubic, rate), fileGains, true);
        RecordProperty ("cubicWorstBandErrorDb" + rateName (rate), std::to_string (worst));
        EXPECT_GT (worst, 1.0);
    }
}

TEST (ImageResampler, LastsAsLongAsTheFileUpToTheLongestImage)
{
    struct Case
    {
        double fileSeconds, rate;
        size_t expectedLength;
        bool cut;
    };
    // The expected length is the shorter of the file's duration and 0.25 s, times the rate: 0.3 s
    // at 44.1 kHz would be 13230 taps and is held to 11025. The 48 kHz row checks that the limit
    // also holds when no rate conversion is needed.
    const Case cases[] = {
        { 0.2, 44100.0, 8820, false },  { 0.2, 96000.0, 19200, false }, { 0.2, 192000.0, 38400, false },
        { 0.3, 44100.0, 11025, true },  { 0.3, 48000.0, 12000, true },  { 0.3, 96000.0, 24000, true },
        { 0.3, 192000.0, 48000, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.fileSeconds) + " s at " + rateName (c.rate));
        const auto image = longImage (c.fileSeconds);
        const auto taps = imageForRate (image, fileRate, c.rate, static_cast<size_t> (maxLengthAt (c.rate)));
        ASSERT_EQ (taps.size(), c.expectedLength);

        if (c.cut)
        {
            // The image uncut: the cut one is the same up to its last 2 ms,
            // which fade to silence from a tail still sounding there.
            const auto whole = imageForRate (image, fileRate, c.rate, 1000000);
            // The comparisons below read whole up to the length of taps, so it has to be the
            // longer of the two.
            ASSERT_GT (whole.size(), taps.size());
            // At 44.1 kHz the fade is lround (88.2) = 88 taps, so it starts at tap 10937.
            const auto fadeStart = taps.size() - static_cast<size_t> (std::lround (0.002 * c.rate));
            const auto peak = std::abs (*std::max_element (taps.begin(), taps.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); }));
            EXPECT_TRUE (std::equal (taps.begin(), taps.begin() + static_cast<std::ptrdiff_t> (fadeStart), whole.begin(),
                                     [peak] (float a, float b) { return std::abs (a - b) <= 1.0e-5f * peak; }));
            const auto loudestCut = std::max_element (whole.begin() + static_cast<std::ptrdiff_t> (fadeStart),
                                                      whole.begin() + static_cast<std::ptrdiff_t> (taps.size()),
                                                      [] (float a, float b) { return std::abs (a) < std::abs (b); });
            // Proves that the cut falls on audible signal; otherwise the quiet last tap checked
            // next would say nothing about the fade.
            EXPECT_GT (std::abs (*loudestCut), 1.0e-3f * peak);
            EXPECT_LT (std::abs (taps.back()), 1.0e-6f * peak);
        }
    }
}

TEST (ImageResampler, KeepsTheOnsetDelayInSeconds)
{
    const auto onsetSeconds = 0.002;
    const auto image = resonantImage (4096, static_cast<size_t> (onsetSeconds * fileRate));

    for (const auto rate : deviceRates)
    {
        SCOPED_TRACE (rateName (rate));
        const auto taps = imageForRate (image, fileRate, rate, static_cast<size_t> (maxLengthAt (rate)));
        ASSERT_FALSE (taps.empty());
        // At 44.1 kHz the onset falls at 88.2 samples, so the first loud tap may be 88 or 89,
        // hence the one sample of slack.
        const auto expected = static_cast<size_t> (std::lround (onsetSeconds * rate));
        const auto onset = onsetOf (taps);
        EXPECT_GE (onset, expected);
        EXPECT_LE (onset, expected + 1);
        // Exact zeros are required: an interpolator that rings ahead of the impulse would leave
        // small values here.
        EXPECT_TRUE (std::all_of (taps.begin(), taps.begin() + static_cast<std::ptrdiff_t> (expected), [] (float x) { return x == 0.0f; }));
    }
}

TEST (ImageResampler, SameRateGivesTheFileItself)
{
    const auto image = builtInImage();
    // A limit equal to the length must not start the fade, and the comparison is exact, sample for
    // sample.
    EXPECT_EQ (imageForRate (image, fileRate, fileRate, image.size()), image);
    EXPECT_EQ (imageForRate (image, fileRate, fileRate, 12000), image);
}

TEST (ImageResampler, UnusableFilesGiveNothingAndNothingElseIsNonFinite)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();
    auto withNaN = resonantImage (512);
    withNaN[100] = nan;
    auto withInfinity = resonantImage (512);
    // The bad value is the last sample, so a check that stops early would miss it.
    withInfinity[511] = -infinity;

    struct Case
    {
        const char* name;
        std::vector<float> samples;
        double fromRate, toRate;
        size_t maxLength;
        bool usable;
    };
    // The extreme rows strain the length calculation. 4096 samples at 1 Hz last over an hour and
    // must stop at the limit, while at 1 GHz they last 4 microseconds, less than one tap at 44.1
    // kHz, and must still give a tap. A limit of one tap is shorter than the 2 ms fade. Silence
    // counts as usable.
    const Case cases[] = {
        { "empty", {}, 48000.0, 96000.0, 1000, false },
        { "NaN", withNaN, 48000.0, 96000.0, 1000, false },
        { "NaN at the same rate", withNaN, 48000.0, 48000.0, 1000, false },
        { "infinity", withInfinity, 48000.0, 44100.0, 1000, false },
        { "no file rate", resonantImage (512), 0.0, 44100.0, 1000, false },
        { "NaN device rate", resonantImage (512), 48000.0, static_cast<double> (nan), 1000, false },
        { "no room", resonantImage (512), 48000.0, 96000.0, 0, false },
        { "silence", std::vector<float> (512, 0.0f), 48000.0, 96000.0, 1000, true },
        { "one sample", { 1.0f }, 48000.0, 192000.0, 1000, true },
        { "tiny rate", resonantImage (4096), 1.0, 192000.0, 48000, true },
        { "huge rate", resonantImage (4096), 1.0e9, 44100.0, 11025, true },
        { "far down", resonantImage (4096), 384000.0, 8000.0, 2000, true },
        { "far up", resonantImage (4096), 8000.0, 384000.0, 96000, true },
        { "one tap kept", resonantImage (4096), 48000.0, 96000.0, 1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto taps = imageForRate (c.samples, c.fromRate, c.toRate, c.maxLength);
        EXPECT_EQ (taps.empty(), ! c.usable);
        EXPECT_LE (taps.size(), c.maxLength);
        // Holds trivially for an empty result, so the rejected rows rest on the check for
        // emptiness above.
        EXPECT_TRUE (std::all_of (taps.begin(), taps.end(), [] (float x) { return std::isfinite (x); }));
    }
}
