/*
 * Checks the design of body images against filters whose response is known exactly. Noise or
 * plucked notes are coloured by peak filters, and the design gets the plain signal together with
 * the coloured one, or with a reference spectrum in its place. The level curves it reports are
 * then compared with the filter's formula, after their mean difference is taken out. Other tests
 * cover refused input, the text of the report, and progress and cancelling. The signals come from
 * fixed seeds, so a run can be repeated.
 */
#include "dsp/BodyCapture.h"
#include "dsp/ImageDesign.h"
#include "dsp/SpectrumAverage.h"

#include "SignalSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <span>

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

// Numerator b and denominator a, not divided by a[0]. Code that uses them must do that division
// itself.
struct Biquad
{
    double b[3], a[3];
};

Biquad peakFilter (const Peak& peak, double sampleRate)
{
    // Divides by 40, not 20, because the peak's gain is the square of this value: for 9 dB it is
    // 1.679, and 1.679 squared is 2.818, which is 9 dB.
    const auto a = std::pow (10.0, peak.gainDb / 40.0);
    const auto w = 2.0 * std::numbers::pi * peak.frequencyHz / sampleRate;
    const auto alpha = std::sin (w) / (2.0 * peak.q);
    return { { 1.0 + alpha * a, -2.0 * std::cos (w), 1.0 - alpha * a }, { 1.0 + alpha / a, -2.0 * std::cos (w), 1.0 - alpha / a } };
}

// A guitar's broad colour for the fit: a low lift and a dip in the presence, each wider than an octave.
constexpr Peak broadPeaks[] = { { 150.0, 0.5, 6.0 }, { 3000.0, 0.5, -5.0 } };

// Runs the peaks one after another over its own copy of the signal. Each peak starts with cleared
// state, and the state is kept in double precision so that rounding to float does not feed back.
std::vector<float> filteredBy (std::span<const Peak> peaks, std::vector<float> x, double sampleRate)
{
    for (const auto& peak : peaks)
    {
        const auto f = peakFilter (peak, sampleRate);
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (auto& sample : x)
        {
            const auto in = static_cast<double> (sample);
            const auto out = (f.b[0] * in + f.b[1] * x1 + f.b[2] * x2 - f.a[1] * y1 - f.a[2] * y2) / f.a[0];
            // The order matters: the older values must take over x1 and y1 before those are
            // replaced.
            x2 = x1, x1 = in, y2 = y1, y1 = out;
            sample = static_cast<float> (out);
        }
    }
    return x;
}

std::vector<float> filtered (std::vector<float> x, double sampleRate)
{
    return filteredBy (bodyPeaks, std::move (x), sampleRate);
}

// Evaluates the filters' formula directly at one frequency, with no signal involved, which makes
// it the exact answer for the measured curves. The squared magnitudes are multiplied because the
// filters run in series.
double filterDbOf (std::span<const Peak> peaks, double frequencyHz, double sampleRate)
{
    double power = 1.0;
    for (const auto& peak : peaks)
    {
        const auto f = peakFilter (peak, sampleRate);
        const auto z = std::polar (1.0, -2.0 * std::numbers::pi * frequencyHz / sampleRate);
        // std::norm is the squared magnitude, a power, hence the factor 10 and not 20 in the
        // logarithm below. Here z stands for a delay of one sample.
        power *= std::norm ((f.b[0] + f.b[1] * z + f.b[2] * z * z) / (f.a[0] + f.a[1] * z + f.a[2] * z * z));
    }
    return 10.0 * std::log10 (power);
}

double filterDb (double frequencyHz, double sampleRate)
{
    return filterDbOf (bodyPeaks, frequencyHz, sampleRate);
}

// The microphone: the filtered source, delaySamples late, with a little noise.
std::vector<float> microphoneOf (const std::vector<float>& source, size_t delaySamples, double sampleRate)
{
    const auto coloured = filtered (source, sampleRate);
    // The seed differs from the 5 used for the sources, so the noise is not a copy of the signal.
    const auto noise = TestSupport::noise (source.size(), 1e-4f, 17);
    std::vector<float> mic (source.size());
    for (size_t n = 0; n < mic.size(); ++n)
        mic[n] = 0.3f * (n >= delaySamples ? coloured[n - delaySamples] : 0.0f) + noise[n];
    return mic;
}

BodyCapture::Recording recording (const char* name, std::vector<float> samples, double sampleRate = rate)
{
    // The clipped share starts at 0 and is filled in by measureClipping(). Without that call, the
    // clipped recordings below would carry a share of 0.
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
        // Rounded to whole samples: 144 at 48 kHz, and 132 at 44.1 kHz, where 3 ms would be 132.3.
        // The check below therefore expects 132 / 44100 s and not 3 ms.
        const auto delay = static_cast<size_t> (std::round (0.003 * sampleRate));
        const auto outcome = BodyCapture::designImage (source, microphoneOf (source, delay, sampleRate), sampleRate);
        ASSERT_TRUE (outcome.result.wasOk()) << outcome.result.getErrorMessage();

        ASSERT_EQ (outcome.image.size(), 4096u);
        for (const auto tap : outcome.image)
            ASSERT_TRUE (std::isfinite (tap));
        const auto& report = outcome.report;
        EXPECT_NEAR (report.delaySeconds, static_cast<double> (delay) / sampleRate, 1e-12);
        ASSERT_EQ (report.octaveCoherence.size(), std::size (BodyCapture::octaveBandCentresHz));
        // The added noise is far below the signal, so the recordings should agree almost fully in
        // each octave band.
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
            // The first loop finds the mean difference from the filter and the second checks each
            // point without it. The microphone's factor of 0.3 alone moves the level by about
            // -10.5 dB, which must not count as an error of shape.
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
                // The condition looks at the point before, so both points lie beyond the limit
                // (21600 Hz at 48 kHz, 19845 Hz at 44.1 kHz). The value must be carried on
                // unchanged, hence the exact comparison.
                EXPECT_EQ (report.curveDb[i], report.curveDb[i - 1]);
            }

        // Minimum phase: nothing before the attack, most of it in the first milliseconds.
        double early = 0.0, all = 0.0;
        for (size_t n = 0; n < outcome.image.size(); ++n)
        {
            const auto energy = static_cast<double> (outcome.image[n]) * static_cast<double> (outcome.image[n]);
            all += energy;
            // 96 samples are 2 ms at 48 kHz and about 2.2 ms at 44.1 kHz. More than 90 % of the
            // energy must fall there.
            early += n < 96 ? energy : 0.0;
        }
        EXPECT_GT (early / all, 0.9);
    }
}

TEST (BodyCapture, DescribesTheDelayAndTheCoherenceAsTheCommandPrintsThem)
{
    BodyCapture::Report report;
    report.delaySeconds = 0.0031249;
    // The values test the rounding to two places: 0.995 is stored slightly below itself and prints
    // as 0.99, and 0.125 is an exact tie that prints as 0.12. The last one is not a number, so its
    // band is left out.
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
    // 200 of 192000 samples are 0.104 %, which the message gives as 0.10 %.
    for (size_t n = 0; n < 200; ++n)
        clipped[n * 100] = 1.0f;
    auto notFinite = playing;
    notFinite[1000] = std::nanf ("");

    struct Case
    {
        BodyCapture::Recording pickup, microphone;
        const char* message;   // empty: accepted
    };
    // The lengths bracket the tolerance: 4800 samples less is 100 ms and refused, 480 less is 10
    // ms and accepted. The names given to recording() come back in the messages, so the user can
    // tell which recording is at fault.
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
        // A successful juce::Result has an empty error message, so one comparison covers accepted
        // and refused cases.
        EXPECT_EQ (result.getErrorMessage(), juce::String (c.message));
    }
}

TEST (BodyCapture, MeasuresTheShareOfClippedSamples)
{
    // Three of the eight count as clipped: -0.999, 1.0 and -2.0. The sign does not matter, 0.999
    // itself counts and 0.9989 does not.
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
    // The design is stricter than checkRecordings(): a single missing sample is refused, so both
    // inputs must have the same length. A sample rate of 0 is reported as too short a recording.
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
        // A failed design must leave the image empty, so that a caller cannot take up a partial
        // one.
        EXPECT_TRUE (outcome.image.empty());
    }
}

namespace
{
// A design reports its progress from 0 to 1 in order and stops, with no
// image, as soon as the progress callback says so.
void expectProgressRisesToOneAndCancels (const std::function<BodyCapture::Outcome (const BodyCapture::Progress&)>& design)
{
    // The first run lets the design finish and collects its reports. Equal neighbours are allowed,
    // but the first must be exactly 0 and the last exactly 1.
    std::vector<double> reported;
    const auto done = design ([&] (double f) { reported.push_back (f); return true; });
    ASSERT_TRUE (done.result.wasOk());
    ASSERT_GE (reported.size(), 3u);
    EXPECT_TRUE (std::is_sorted (reported.begin(), reported.end()));
    EXPECT_EQ (reported.front(), 0.0);
    EXPECT_EQ (reported.back(), 1.0);

    // The callback asks to stop at the first report that reaches stopAt. With 0.0 that is the very
    // first report; 0.9 stops a design that is nearly done, which must still give up its image.
    for (const auto stopAt : { 0.0, 0.5, 0.9 })
    {
        const auto stopped = design ([stopAt] (double f) { return f < stopAt; });
        EXPECT_EQ (stopped.result.getErrorMessage(), "cancelled") << stopAt;
        EXPECT_TRUE (stopped.image.empty());
    }
}
} // namespace

TEST (BodyCapture, ProgressRisesToOneAndCanCancel)
{
    const auto source = TestSupport::noise (10 * 48000, 0.3f, 5);
    // The delay of 144 samples is 3 ms at 48 kHz.
    const auto mic = microphoneOf (source, 144, rate);
    expectProgressRisesToOneAndCancels ([&] (const BodyCapture::Progress& progress)
                                        { return BodyCapture::designImage (source, mic, rate, progress); });
}

namespace
{
// The known filter as an acoustic's spectrum on the design grid: white
// noise through it, at any level (a fit sets the level itself).
ReferenceSpectrum referenceOfTheFilter (double sampleRate, double levelDb)
{
    // White noise has the same power at all frequencies, so the filter's own response gives the
    // shape of the spectrum and levelDb just shifts it.
    ReferenceSpectrum reference;
    reference.frequenciesHz = ImageDesign::designGrid();
    // Grid frequencies above 0.49 of the rate take the level found at that limit, 21609 Hz at 44.1
    // kHz, so the filter is not evaluated beyond Nyquist.
    for (const auto f : reference.frequenciesHz)
        reference.levelDb.push_back (levelDb + filterDb (std::min (f, 0.49 * sampleRate), sampleRate));
    return reference;
}

// The largest difference between the image's shape and the filter's from
// 100 Hz to 10 kHz, their mean difference there taken out.
double largestShapeErrorDb (const BodyCapture::Report& report, double sampleRate, std::span<const Peak> peaks = bodyPeaks)
{
    // Hides the function of the same name, so that the comparison follows the peaks passed in and
    // not bodyPeaks.
    const auto filterDb = [&] (double frequencyHz, double atRate) { return filterDbOf (peaks, frequencyHz, atRate); };
    const auto& grid = report.curveFrequenciesHz;
    const auto inBand = [&] (size_t i) { return grid[i] >= 100.0 && grid[i] <= 10000.0; };
    double offsetDb = 0.0;
    int count = 0;
    for (size_t i = 0; i < grid.size(); ++i)
        if (inBand (i))
        {
            offsetDb += report.imageDb[i] - filterDb (grid[i], sampleRate);
            ++count;
        }
    // The mean is taken over the same points that are compared below, so a pure change of level
    // gives an error of 0.
    offsetDb /= count;
    double largest = 0.0;
    for (size_t i = 0; i < grid.size(); ++i)
        if (inBand (i))
            largest = std::max (largest, std::abs (report.imageDb[i] - offsetDb - filterDb (grid[i], sampleRate)));
    return largest;
}
} // namespace

// White noise as the chain's output and, as the reference, that noise
// through the known filter: the fitted image is that filter.
TEST (BodyCapture, FitRecoversAKnownFilterFromTheChainsOutputAlone)
{
    for (const auto sampleRate : { 48000.0, 44100.0 })
    {
        SCOPED_TRACE (sampleRate);
        const auto chainOutput = TestSupport::noise (static_cast<size_t> (20 * sampleRate), 0.3f, 5);
        // There is no microphone signal here: the fit sees the plain noise and the spectrum it
        // should have after the filter.
        const auto outcome = BodyCapture::fitImage (chainOutput, sampleRate, referenceOfTheFilter (sampleRate, 0.0));
        ASSERT_TRUE (outcome.result.wasOk()) << outcome.result.getErrorMessage();
        ASSERT_EQ (outcome.image.size(), ImageDesign::taps);
        for (const auto tap : outcome.image)
            ASSERT_TRUE (std::isfinite (tap));
        ASSERT_EQ (outcome.report.imageDb.size(), ImageDesign::designGrid().size());
        EXPECT_LT (largestShapeErrorDb (outcome.report, sampleRate), 1.0);
        EXPECT_TRUE (outcome.report.octaveCoherence.empty());

        // The reference's level and the output's are levelled alike: neither changes the image.
        auto louder = chainOutput;
        // 0.25 makes the output 12 dB quieter, while the reference below is raised by 37 dB. As
        // 0.25 is a power of two, the scaling adds no rounding error, which lets the curves be
        // compared within a millionth of a dB.
        for (auto& x : louder)
            x *= 0.25f;
        const auto shifted = BodyCapture::fitImage (louder, sampleRate, referenceOfTheFilter (sampleRate, 37.0));
        ASSERT_TRUE (shifted.result.wasOk());
        for (size_t i = 0; i < outcome.report.curveDb.size(); ++i)
            ASSERT_NEAR (shifted.report.curveDb[i], outcome.report.curveDb[i], 1e-6) << i;
    }
}

// A plucked, decaying signal rich in harmonics (a guitar's kind of
// spectrum, combs and all) coloured by the filter: the fit from its plain
// version to the coloured one's smoothed spectrum comes out as the filter.
TEST (BodyCapture, FitRecoversAKnownFilterOnAGuitarLikeSignal)
{
    const auto sampleRate = 48000.0;
    std::vector<float> plucks (static_cast<size_t> (30 * sampleRate), 0.0f);
    const double pitchesHz[] = { 82.4, 110.0, 146.8, 196.0, 246.9, 329.6, 98.0, 130.8, 220.0, 164.8 };
    const auto noteLength = static_cast<size_t> (0.5 * sampleRate);
    // A quiet noise under the notes puts some power between the harmonics, where the spectrum
    // would otherwise be nearly empty.
    const auto breath = TestSupport::noise (plucks.size(), 0.02f, 9);
    for (size_t note = 0; note * noteLength < plucks.size(); ++note)
    {
        // Shifts the pitch by up to 7.8 % so that harmonics do not keep falling on the same
        // frequencies. Note 0 is 82.4 Hz and note 10 is 82.4 x 1.039 = 85.6 Hz. The cycles of 10
        // and 7 do not line up again within the 60 notes.
        const auto f0 = pitchesHz[note % std::size (pitchesHz)] * (1.0 + 0.013 * static_cast<double> (note % 7));
        for (size_t n = 0; n < noteLength && note * noteLength + n < plucks.size(); ++n)
        {
            const auto t = static_cast<double> (n) / sampleRate;
            double sum = 0.0;
            // Harmonics stop at 21600 Hz, which keeps them below Nyquist and free of aliasing; the
            // lowest note has 262 of them. Higher ones start weaker and die away faster, as on a
            // string.
            for (int h = 1; f0 * h < 0.45 * sampleRate; ++h)
                sum += std::exp (-t * (2.0 + 0.6 * h)) * std::sin (2.0 * std::numbers::pi * f0 * h * t) / std::sqrt (static_cast<double> (h));
            plucks[note * noteLength + n] = static_cast<float> (0.1 * sum) + breath[note * noteLength + n];
        }
    }

    // The reference as the acoustic's files are made: the coloured signal's
    // average, smoothed in power over log frequency so that no comb is left.
    const auto spectra = SpectrumAverage::measureSource (filteredBy (broadPeaks, plucks, sampleRate), sampleRate);
    ASSERT_TRUE (spectra);
    ReferenceSpectrum reference;
    reference.frequenciesHz = ImageDesign::designGrid();
    // The design grid is used here as in the report, and the smoothing width is the one
    // ReferenceSpectrum defines. Smoothing flattens narrow peaks, so this test colours the signal
    // with the wide broadPeaks.
    reference.levelDb = ImageDesign::hannSmoothedPowerDb (spectra->frequenciesHz, spectra->sourcePower, ReferenceSpectrum::smoothingOctaves);
    const auto outcome = BodyCapture::fitImage (plucks, sampleRate, reference);
    ASSERT_TRUE (outcome.result.wasOk()) << outcome.result.getErrorMessage();
    EXPECT_LT (largestShapeErrorDb (outcome.report, sampleRate, broadPeaks), 1.0);
}

TEST (BodyCapture, FitRefusesWhatItCannotUse)
{
    const auto playing = TestSupport::noise (4 * 48000, 0.3f, 1);
    auto notFinite = playing;
    notFinite[5] = std::numeric_limits<float>::infinity();
    const auto reference = referenceOfTheFilter (rate, 0.0);

    struct Case
    {
        std::vector<float> chainOutput;
        double sampleRate;
        ReferenceSpectrum reference;
        const char* message;
    };
    // As in designImage(), a rate of 0 ends as a recording that is too short. The last case has
    // usable playing but no reference, which must be refused too.
    const Case cases[] = {
        { std::vector<float> (playing.size(), 0.0f), rate, reference, "the chain's output of the pickup is silent at these settings" },
        { notFinite, rate, reference, "the chain's output of the pickup holds samples that are not finite numbers" },
        { std::vector<float> (playing.begin(), playing.begin() + 8000), rate, reference, "the pickup is shorter than 3 s" },
        { playing, 0.0, reference, "the pickup is shorter than 3 s" },
        { playing, rate, ReferenceSpectrum {}, "the reference spectrum is empty" },
    };
    for (const auto& c : cases)
    {
        const auto outcome = BodyCapture::fitImage (c.chainOutput, c.sampleRate, c.reference);
        EXPECT_EQ (outcome.result.getErrorMessage(), juce::String (c.message));
        EXPECT_TRUE (outcome.image.empty());
    }
}

// Without a microphone, the pickup alone is checked as a capture checks it.
TEST (BodyCapture, ChecksThePickupAloneAsACaptureDoes)
{
    const auto playing = TestSupport::noise (4 * 48000, 0.3f, 1);
    auto clipped = playing;
    for (size_t n = 0; n < 200; ++n)
        clipped[n * 100] = 1.0f;

    struct Case
    {
        BodyCapture::Recording pickup;
        const char* message;   // empty: accepted
    };
    // checkRecording() takes one recording, so the rules about equal rates and lengths do not
    // apply. Its messages for short, silent and clipped input have the wording of
    // checkRecordings().
    const Case cases[] = {
        { recording ("PICKUP", playing), "" },
        { recording ("PICKUP", std::vector<float> (48000, 0.1f)), "PICKUP is 1.00 s long; at least 3 s of playing are needed" },
        { recording ("PICKUP", std::vector<float> (playing.size(), 0.0f)), "PICKUP is silent (below -60 dBFS)" },
        { recording ("PICKUP", clipped), "PICKUP is clipped (0.10 % of its samples at full scale); record it lower" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (BodyCapture::checkRecording (c.pickup).getErrorMessage(), juce::String (c.message));
}

TEST (BodyCapture, DescribesAFitByTheImagesLevelPerOctave)
{
    BodyCapture::Report report;
    report.curveFrequenciesHz = ImageDesign::designGrid();
    // Two flat levels with a step at 700 Hz, between the 500 Hz and 1000 Hz centres. They also
    // show the rounding to one place and the plus sign: -3.04 prints as -3.0 and 4.46 as +4.5.
    for (const auto f : report.curveFrequenciesHz)
        report.imageDb.push_back (f < 700.0 ? -3.04 : 4.46);
    const juce::StringArray expected {
        "the image's level per octave band:",
        "     63 Hz   -3.0 dB", "    125 Hz   -3.0 dB", "    250 Hz   -3.0 dB", "    500 Hz   -3.0 dB",
        "   1000 Hz   +4.5 dB", "   2000 Hz   +4.5 dB", "   4000 Hz   +4.5 dB", "   8000 Hz   +4.5 dB",
    };
    EXPECT_EQ (report.describe(), expected);
}

TEST (BodyCapture, FitProgressRisesToOneAndCanCancel)
{
    const auto source = TestSupport::noise (10 * 48000, 0.3f, 5);
    const auto reference = referenceOfTheFilter (rate, 0.0);
    // The lambda binds the source and the reference, so the same helper can run the fit once to
    // its end and three times to a stop.
    expectProgressRisesToOneAndCancels ([&] (const BodyCapture::Progress& progress)
                                        { return BodyCapture::fitImage (source, rate, reference, progress); });
}
