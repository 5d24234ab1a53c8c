#pragma once

#include <vector>

// The long-term spectrum a fitted image aims at (an acoustic guitar's, as
// resources/acoustic holds it): a power spectral density in dB on rising
// frequencies. Only its shape matters; the fit sets the level.
struct ReferenceSpectrum
{
    // The width of the Hann window over log frequency the references are
    // smoothed with in power (1/4 octave at half height: wide enough that no
    // comb of the notes played is left). A fit smooths what it compares
    // with them alike.
    static constexpr double smoothingOctaves = 0.5;

    std::vector<double> frequenciesHz;   // rising, above 0
    std::vector<double> levelDb;

    // Linear in log frequency between the points, held at the end values
    // beyond them (the references are smooth, so this is all they need).
    double levelDbAt (double frequencyHz) const;
};
