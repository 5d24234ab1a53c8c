/*
 * Evaluates a filter's power response directly at the frequencies asked for, without a transform,
 * so they need not lie on a bin grid. Each frequency becomes a point on the unit circle, the
 * coefficients are summed as a polynomial there, and the squared magnitude is the gain. The
 * K-weighting is the product of two such responses.
 */
#include "dsp/FrequencyResponse.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace FrequencyResponse
{
namespace
{
using Complex = std::complex<double>;

// c[0] + c[1] x + c[2] x^2 + ..., in real arithmetic (the library's complex
// product checks for infinities on every call).
Complex polynomial (const std::vector<double>& c, Complex x) noexcept
{
    // Runs from the highest coefficient down: for c = {1, 2} and x = -1 it holds 2, then 1 - 2 =
    // -1. The new real part waits in nextRe because the imaginary part still needs the old one.
    double re = 0.0, im = 0.0;
    for (auto i = c.size(); i-- > 0;)
    {
        const auto nextRe = c[i] + re * x.real() - im * x.imag();
        im = re * x.imag() + im * x.real();
        re = nextRe;
    }
    return { re, im };
}

// Gives 1 at 0 Hz and -1 at Nyquist.
Complex inverseZ (double frequencyHz, double sampleRate)
{
    const auto omega = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
    return { std::cos (omega), -std::sin (omega) };
}
} // namespace

std::vector<double> powerGain (const std::vector<double>& b, const std::vector<double>& a,
                               const std::vector<double>& frequenciesHz, double sampleRate)
{
    std::vector<double> gain (frequenciesHz.size());
    for (size_t k = 0; k < gain.size(); ++k)
    {
        const auto z = inverseZ (frequenciesHz[k], sampleRate);
        gain[k] = std::norm (polynomial (b, z)) / std::norm (polynomial (a, z));
    }
    return gain;
}

std::vector<double> powerGain (const std::vector<double>& taps, const std::vector<double>& frequenciesHz,
                               double sampleRate)
{
    std::vector<double> gain (frequenciesHz.size());
    for (size_t k = 0; k < gain.size(); ++k)
        gain[k] = std::norm (polynomial (taps, inverseZ (frequenciesHz[k], sampleRate)));
    return gain;
}

std::vector<double> kWeighting (const std::vector<double>& frequenciesHz)
{
    // Fixed because the coefficients hold for this rate only; the frequencies may come from a
    // recording at another rate.
    constexpr double rate = 48000.0;
    const auto shelf = powerGain ({ 1.53512485958697, -2.69169618940638, 1.19839281085285 },
                                  { 1.0, -1.69065929318241, 0.73248077421585 }, frequenciesHz, rate);
    // The numerator is (1 - x) squared, so the weight at 0 Hz is zero.
    const auto highPass = powerGain ({ 1.0, -2.0, 1.0 }, { 1.0, -1.99004745483398, 0.99007225036621 },
                                     frequenciesHz, rate);
    std::vector<double> weight (frequenciesHz.size());
    for (size_t k = 0; k < weight.size(); ++k)
        weight[k] = shelf[k] * highPass[k];
    return weight;
}
} // namespace FrequencyResponse
