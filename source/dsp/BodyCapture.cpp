/*
 * Designs a body image from the chain's output of a pickup recording, either against a
 * simultaneous microphone recording or against a stored reference spectrum. designImage() lines
 * the two signals up and works from their averaged spectra; fitImage() takes the level difference
 * between reference and output. Both then go through finished(), which shapes the curve, makes the
 * image and fills the report. Failures and cancellation come back as a failed result inside the
 * Outcome, and a progress callback cancels by returning false. The recording checks are separate,
 * and rely on measureClipping() having filled in the clipped share.
 */
#include "dsp/BodyCapture.h"

#include "dsp/ImageDesign.h"
#include "dsp/RecordingAlignment.h"
#include "dsp/SpectrumAverage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace BodyCapture
{
namespace
{
// Slightly below 1, so that a 16-bit peak of 32767 / 32768, about 0.99997, counts as full scale.
constexpr double clipLevel = 0.999;
// This is 0.05 % of the samples: in 30 s at 48000 Hz, 720 clipped samples of 1440000 still pass
// and 721 do not.
constexpr double largestClippedShare = 0.0005;
// -60 dB as a linear amplitude, 0.001, to compare directly with rms().
const double silentRms = std::pow (10.0, -60.0 / 20.0);

// Rounded as printf rounds (and so as Python's format does).
juce::String fixed (double value, int decimals)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.*f", decimals, value);
    return text;
}

// A rate as a WAV file states it: a whole number of Hz.
juce::String rateText (double sampleRate)
{
    return sampleRate == std::floor (sampleRate) ? juce::String (static_cast<juce::int64> (sampleRate)) : juce::String (sampleRate);
}

bool allFinite (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float x) { return std::isfinite (x); });
}

// Summed in double, so that long recordings do not lose their quiet samples to rounding. No
// samples give 0, which reads as silence.
double rms (const std::vector<float>& samples)
{
    double sum = 0.0;
    for (const auto x : samples)
        sum += static_cast<double> (x) * static_cast<double> (x);
    return samples.empty() ? 0.0 : std::sqrt (sum / static_cast<double> (samples.size()));
}

} // namespace

juce::Result checkRecording (const Recording& recording)
{
    const auto length = static_cast<double> (recording.samples.size());
    if (length < shortestSeconds * recording.sampleRate)
        return juce::Result::fail (recording.name + " is " + fixed (length / recording.sampleRate, 2)
                                   + " s long; at least " + fixed (shortestSeconds, 0) + " s of playing are needed");
    // Must come before the level test: a NaN sample makes the rms NaN, and NaN < silentRms is
    // false, so the recording would pass as loud enough.
    if (! allFinite (recording.samples))
        return juce::Result::fail (recording.name + " holds samples that are not finite numbers");
    if (rms (recording.samples) < silentRms)
        return juce::Result::fail (recording.name + " is silent (below -60 dBFS)");
    if (recording.clippedShare > largestClippedShare)
        return juce::Result::fail (recording.name + " is clipped (" + fixed (100.0 * recording.clippedShare, 2)
                                   + " % of its samples at full scale); record it lower");
    return juce::Result::ok();
}

namespace
{
// The coherence averaged over the bins of each octave band (NaN for a band
// above the recordings' Nyquist).
std::vector<double> octaveCoherence (const SpectrumAverage& spectra)
{
    std::vector<double> bands;
    for (const auto centreHz : octaveBandCentresHz)
    {
        // A band reaches half an octave to each side: 1000 Hz covers about 707 to 1414 Hz. The
        // lower edge is included and the upper one is not, so neighbouring bands do not share a
        // bin.
        const auto low = centreHz / std::sqrt (2.0), high = centreHz * std::sqrt (2.0);
        double sum = 0.0;
        int count = 0;
        for (size_t k = 0; k < spectra.frequenciesHz.size(); ++k)
            if (spectra.frequenciesHz[k] >= low && spectra.frequenciesHz[k] < high)
            {
                sum += spectra.coherence[k];
                ++count;
            }
        // An empty band still gets an entry, which keeps the list in step with
        // octaveBandCentresHz; describe() pairs the two by index and leaves out the NaN ones.
        bands.push_back (count > 0 ? sum / count : std::nan (""));
    }
    return bands;
}

Outcome refused (const juce::String& message)
{
    Outcome outcome;
    outcome.result = juce::Result::fail (message);
    return outcome;
}

// Maps a stage's own 0 .. 1 onto its stretch of the whole.
Progress stretch (const Progress& progress, double from, double to)
{
    // An empty callback stays empty, so that the stage can still tell that nobody listens.
    // Otherwise 0.5 of a stage from 0.1 to 0.8 is reported as 0.45, and the callback's answer is
    // passed back so it can cancel inside the stage.
    if (! progress)
        return {};
    return [progress, from, to] (double fraction) { return progress (from + (to - from) * fraction); };
}

bool tooShort (const std::vector<float>& chainOutput, double sampleRate)
{
    // Written as a negated comparison so that a NaN rate is rejected along with zero and negative
    // ones. The signal must also fill at least one averaging frame.
    return ! (sampleRate > 0.0) || static_cast<double> (chainOutput.size()) < shortestSeconds * sampleRate
           || chainOutput.size() < SpectrumAverage::frameSize;
}

const juce::String notFiniteOutput = "the chain's output of the pickup holds samples that are not finite numbers";
const juce::String silentOutput = "the chain's output of the pickup is silent at these settings";

// From the smoothed gain on, capture and fit alike: the design curve, the
// image, and the report's curve and image (progress from 0.85 to 1).
Outcome finished (const std::vector<double>& smoothedDb, const SpectrumAverage& spectra, double sampleRate,
                  const Progress& progress, const juce::String& whyNotFinite)
{
    const auto curveDb = ImageDesign::shapedCurveDb (smoothedDb, sampleRate);
    if (progress && ! progress (0.85))
        return refused ("cancelled");

    const auto image = ImageDesign::bodyImage (curveDb, spectra.frequenciesHz, spectra.sourcePower);
    // Tested after narrowing to float, the form in which the image is stored, so a tap too large
    // for float is caught as well as a NaN. The caller supplies the likely cause, since it differs
    // between capture and fit.
    if (! std::all_of (image.begin(), image.end(), [] (double tap) { return std::isfinite (static_cast<float> (tap)); }))
        return refused ("the image came out as numbers that are not finite: " + whyNotFinite);

    Outcome outcome;
    outcome.image.assign (image.begin(), image.end());
    outcome.report.curveFrequenciesHz = ImageDesign::designGrid();
    outcome.report.curveDb = curveDb;
    // Measured from the stored float taps, so imageDb shows what the image really does, while
    // curveDb shows what was asked of it.
    outcome.report.imageDb = ImageDesign::realisedDb (std::vector<double> (outcome.image.begin(), outcome.image.end()));
    return outcome;
}

// The level of the curve on the design grid at the grid point nearest the frequency.
double nearestOnGrid (const std::vector<double>& curveDb, double frequencyHz)
{
    // The grid has 48 points per octave, so twice its first frequency lands on index 48 and four
    // times on 96. Frequencies outside the grid take its first or last point. The curve must not
    // be empty.
    const auto k = static_cast<long> (std::lround (48.0 * std::log2 (frequencyHz / ImageDesign::designGrid().front())));
    return curveDb[static_cast<size_t> (std::clamp (k, 0L, static_cast<long> (curveDb.size()) - 1))];
}

juce::String signedFixed (double value, int decimals)
{
    // Negative values bring their own sign from fixed(); zero is shown as "+0.0".
    return (value >= 0.0 ? "+" : "") + fixed (value, decimals);
}
} // namespace

void measureClipping (Recording& recording)
{
    // Peaks of both signs count. The share is stored in the recording, so this has to run again if
    // the samples change.
    const auto clipped = std::count_if (recording.samples.begin(), recording.samples.end(),
                                        [] (float x) { return static_cast<double> (std::abs (x)) >= clipLevel; });
    recording.clippedShare = recording.samples.empty() ? 0.0 : static_cast<double> (clipped) / static_cast<double> (recording.samples.size());
}

juce::Result checkRecordings (const Recording& pickup, const Recording& microphone)
{
    // Comes first because the length test below converts samples to time with the pickup's rate
    // alone, which holds only if both rates are equal.
    if (pickup.sampleRate != microphone.sampleRate)
        return juce::Result::fail ("the recordings have different sample rates (" + rateText (pickup.sampleRate) + " and "
                                   + rateText (microphone.sampleRate) + " Hz)");

    // Converted to double before subtracting, as unsigned sizes would wrap round when the
    // microphone's is the longer. At 48000 Hz, 480 samples of difference are reported as 10 ms.
    const auto difference = std::abs (static_cast<double> (pickup.samples.size()) - static_cast<double> (microphone.samples.size()));
    // A small difference passes here, yet designImage() demands equal lengths, so the recordings
    // have to be brought to one length in between.
    if (difference > lengthToleranceSeconds * pickup.sampleRate)
        return juce::Result::fail ("the recordings differ in length by " + fixed (difference / pickup.sampleRate * 1000.0, 0)
                                   + " ms; they must be recorded at the same time");

    if (const auto result = checkRecording (pickup); result.failed())
        return result;
    return checkRecording (microphone);
}

juce::StringArray Report::describe() const
{
    juce::StringArray lines;
    // No coherence marks a fit, which has no second recording to agree with; the image's levels
    // are listed instead.
    if (octaveCoherence.empty())
    {
        lines.add ("the image's level per octave band:");
        for (const auto centreHz : octaveBandCentresHz)
            if (! imageDb.empty())
                lines.add ("  " + juce::String (centreHz).paddedLeft (' ', 5) + " Hz  "
                           + signedFixed (nearestOnGrid (imageDb, centreHz), 1).paddedLeft (' ', 5) + " dB");
        return lines;
    }
    lines.add ("the microphone hears the guitar " + fixed (delaySeconds * 1000.0, 1) + " ms after the pickup");
    lines.add ("coherence of the two recordings per octave band (1 = they agree fully):");
    for (size_t i = 0; i < octaveCoherence.size() && i < std::size (octaveBandCentresHz); ++i)
        if (std::isfinite (octaveCoherence[i]))
            lines.add ("  " + juce::String (octaveBandCentresHz[i]).paddedLeft (' ', 5) + " Hz  " + fixed (octaveCoherence[i], 2));
    return lines;
}

Outcome designImage (const std::vector<float>& chainOutput, const std::vector<float>& microphone,
                     double sampleRate, const Progress& progress)
{
    if (chainOutput.size() != microphone.size())
        return refused ("the chain's output and the microphone recording differ in length");
    if (tooShort (chainOutput, sampleRate))
        return refused ("the recordings are shorter than " + fixed (shortestSeconds, 0) + " s");
    if (! allFinite (chainOutput))
        return refused (notFiniteOutput);
    if (! allFinite (microphone))
        return refused ("the microphone recording holds samples that are not finite numbers");
    // Only an output of pure zeros is refused. Unlike the -60 dBFS limit for recordings, a very
    // quiet chain still passes.
    if (rms (chainOutput) == 0.0)
        return refused (silentOutput);

    const auto cancelled = [] { return refused ("cancelled"); };
    if (progress && ! progress (0.0))
        return cancelled();

    // The shares of the progress follow the time: the frame averages take most of it.
    const auto lag = RecordingAlignment::findLag (chainOutput, microphone, sampleRate);
    // Moves the microphone by the lag and gives it the chain output's length, so that the same
    // frame of both holds the same moment of playing. Left unaligned, the delay would lower the
    // measured coherence.
    const auto aligned = RecordingAlignment::shifted (microphone, lag, chainOutput.size());
    if (progress && ! progress (0.1))
        return cancelled();

    const auto spectra = SpectrumAverage::measure (chainOutput, aligned, sampleRate, stretch (progress, 0.1, 0.8));
    // An empty result means the callback stopped the averaging, so it is reported as a
    // cancellation.
    if (! spectra)
        return cancelled();

    const auto smoothedDb = ImageDesign::smoothedGainDb (spectra->frequenciesHz, spectra->gain, spectra->coherence, spectra->sourcePower);
    auto outcome = finished (smoothedDb, *spectra, sampleRate, progress, "the two recordings share too little");
    if (outcome.result.failed())
        return outcome;
    // The lag is in samples: 96 at 48000 Hz becomes 0.002 s, which describe() prints as 2.0 ms.
    outcome.report.delaySeconds = lag / sampleRate;
    outcome.report.octaveCoherence = octaveCoherence (*spectra);
    // Even at this point a cancel discards the finished image, so a caller that has cancelled does
    // not receive one.
    if (progress && ! progress (1.0))
        return cancelled();
    return outcome;
}

Outcome fitImage (const std::vector<float>& chainOutput, double sampleRate, const ReferenceSpectrum& reference,
                  const Progress& progress)
{
    if (tooShort (chainOutput, sampleRate))
        return refused ("the pickup is shorter than " + fixed (shortestSeconds, 0) + " s");
    if (! allFinite (chainOutput))
        return refused (notFiniteOutput);
    if (rms (chainOutput) == 0.0)
        return refused (silentOutput);
    // Frequencies and levels are read as pairs, so lists of unequal length are refused just like
    // an empty one.
    if (reference.frequenciesHz.empty() || reference.frequenciesHz.size() != reference.levelDb.size())
        return refused ("the reference spectrum is empty");

    const auto cancelled = [] { return refused ("cancelled"); };
    if (progress && ! progress (0.0))
        return cancelled();

    // No second recording to line up: the frame average is nearly all the work.
    const auto spectra = SpectrumAverage::measureSource (chainOutput, sampleRate, stretch (progress, 0.0, 0.8));
    if (! spectra)
        return cancelled();

    // Like with like: the output smoothed in power as the reference was.
    // (The gain bin by bin, weighed by the output's power, would take the
    // peaks of the notes' harmonics for the level and tilt the image.)
    auto smoothedDb = ImageDesign::hannSmoothedPowerDb (spectra->frequenciesHz, spectra->sourcePower,
                                                        ReferenceSpectrum::smoothingOctaves);
    // The subtraction runs index by index, so the smoothed output has to lie on this same grid. It
    // is reference minus output: -30 dB wanted against -36 dB present asks for a lift of 6 dB,
    // before the overall level is taken out.
    const auto& grid = ImageDesign::designGrid();
    for (size_t i = 0; i < grid.size(); ++i)
        smoothedDb[i] = reference.levelDbAt (grid[i]) - smoothedDb[i];
    // Levelling the gain levels both spectra alike.
    ImageDesign::removeLevelBandMean (smoothedDb);

    auto outcome = finished (smoothedDb, *spectra, sampleRate, progress, "the pickup holds too little of the spectrum");
    // The result is looked at first so that a refusal keeps its own message and is not turned into
    // "cancelled". Delay and coherence are left unset, which is how describe() recognises a fit.
    if (outcome.result.wasOk() && progress && ! progress (1.0))
        return cancelled();
    return outcome;
}
} // namespace BodyCapture
