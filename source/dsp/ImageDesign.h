#pragma once

#include <cstddef>
#include <vector>

// From a measured transfer function to a body image (the same method as
// tools/body/image_design.py with its MEASURED shaping): the gain smoothed
// to 1/6 octave on a grid of 1/48 octave, kept within +-knee and bent
// smoothly towards +-limit beyond, rolled off outside lowEdgeHz ..
// highEdgeHz so that the image never lifts rumble or hiss, made
// minimum-phase so that nothing comes before the attack, cut to `taps`
// samples and scaled to keep the K-weighted loudness of the sound it is
// made for.
namespace ImageDesign
{
inline constexpr double sampleRate = 48000.0;
inline constexpr int smoothingFraction = 6;     // 1/6 octave
inline constexpr double limitDb = 18.0;
inline constexpr double kneeDb = 12.0;
inline constexpr double lowEdgeHz = 60.0;
inline constexpr double highEdgeHz = 16000.0;
inline constexpr double rollOffDbPerOctave = 6.0;
inline constexpr double edgeGlideOctaves = 0.5;
inline constexpr size_t taps = 4096;
inline constexpr size_t fadeSamples = 256;
inline constexpr size_t cepstrumSize = size_t { 1 } << 16;   // long enough that the cepstrum barely aliases
// Recordings hold little up to their Nyquist (anti-alias filters): the
// curve stays flat beyond this share of their rate.
inline constexpr double flatAboveShareOfRate = 0.45;
// A fit to a reference sets the level of both spectra alike: the mean of
// the curve over the grid points in this band is 0 dB.
inline constexpr double levelBandLowHz = 200.0;
inline constexpr double levelBandHighHz = 5000.0;

// 20 Hz x 2^(k / 48), k = 0 .. 491: 20 Hz to just above 24 kHz.
const std::vector<double>& designGrid();

// The gain in dB on the design grid: in each 1/6-octave band the mean of
// 10 log10 (gain), each bin weighed by coherence x source power; 0 dB
// where the band's weight is at most 1e-6 of the largest bin's (nothing
// usable there). Bins at or below 0 Hz weigh nothing.
std::vector<double> smoothedGainDb (const std::vector<double>& frequenciesHz, const std::vector<double>& gain,
                                    const std::vector<double>& coherence, const std::vector<double>& sourcePower);

// Unchanged within +-kneeDb, then a tanh knee that never passes +-limitDb.
double softLimitedDb (double gainDb);

// A curve on the design grid, below lowEdgeHz and above highEdgeHz gliding
// over edgeGlideOctaves from its edge value to that value capped at 0 dB
// and falling rollOffDbPerOctave beyond the edge.
std::vector<double> shapedOutsideBand (const std::vector<double>& gainDb);

// A curve on the design grid held at its value at frequencyHz (linear
// interpolation) above it.
void flattenAbove (std::vector<double>& gainDb, double frequencyHz);

// A power spectrum (on frequenciesHz, rising from DC) in dB on the design
// grid, smoothed in power by a Hann window over log frequency widthOctaves
// wide in all, as the acoustic references are made (a grid point past the
// last frequency takes the last one's window; DC weighs nothing).
std::vector<double> hannSmoothedPowerDb (const std::vector<double>& frequenciesHz, const std::vector<double>& power,
                                         double widthOctaves);

// A smoothed curve made into the design curve for recordings at
// recordingRate: soft-limited, shaped outside the band and flat above
// flatAboveShareOfRate of the rate (beyond what the recordings hold).
std::vector<double> shapedCurveDb (std::vector<double> smoothedDb, double recordingRate);

// The curve on the design grid less its mean over the grid points from
// levelBandLowHz to levelBandHighHz.
void removeLevelBandMean (std::vector<double>& gainDb);

// cepstrumSize samples of the minimum-phase impulse response (at
// sampleRate) whose magnitude is the curve on the design grid, rolling off
// below the grid: the real cepstrum of the log magnitude, folded onto
// positive quefrencies.
std::vector<double> minimumPhase (const std::vector<double>& gainDb);

// How much louder a sound of power spectrum `power` (on frequenciesHz)
// comes out of the response (at sampleRate), K-weighted, in dB.
double loudnessGainDb (const std::vector<double>& response, const std::vector<double>& frequenciesHz,
                       const std::vector<double>& power);

// The finished image: minimum-phase, `taps` long with a half-cosine fade
// over its last fadeSamples, of unit K-weighted loudness for the source.
std::vector<double> bodyImage (const std::vector<double>& gainDb, const std::vector<double>& frequenciesHz,
                               const std::vector<double>& sourcePower);

// The response's magnitude on the design grid, in dB.
std::vector<double> realisedDb (const std::vector<double>& response);
} // namespace ImageDesign
