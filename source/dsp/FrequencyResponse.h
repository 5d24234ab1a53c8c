#pragma once

#include <vector>

// The power response |H(f)|^2 of a digital filter at any frequencies (as
// scipy.signal.freqz evaluates it: the polynomials in e^(-i 2 pi f / rate)
// by Horner's rule). Frequencies beyond Nyquist wrap around, as they do for
// freqz.
namespace FrequencyResponse
{
// A filter of numerator b and denominator a (a[0] need not be 1).
std::vector<double> powerGain (const std::vector<double>& b, const std::vector<double>& a,
                               const std::vector<double>& frequenciesHz, double sampleRate);

// An FIR filter: its taps as the numerator.
std::vector<double> powerGain (const std::vector<double>& taps, const std::vector<double>& frequenciesHz,
                               double sampleRate);

// The K-weighting of ITU-R BS.1770 (its head shelf, then its high-pass; the
// standard's coefficients for 48 kHz), the weighting of LUFS meters.
std::vector<double> kWeighting (const std::vector<double>& frequenciesHz);
} // namespace FrequencyResponse
