#include "dsp/GuitarLoudness.h"
#include "dsp/RealFFT.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
struct Band
{
    double centreHz;
    double share;
};

// Measured on renders of clean electric guitar notes and strummed and
// picked phrases through the chain at "Default Voss": the K-weighted power
// in each third-octave band, as a share of the whole. Most of it lies
// around the low strings' fundamentals and in the presence region.
constexpr std::array<Band, 30> bands { {
    { 25.1, 0.000000 }, { 31.6, 0.000000 }, { 39.8, 0.000001 }, { 50.1, 0.000001 }, { 63.1, 0.000002 },
    { 79.4, 0.000108 }, { 100.0, 0.000404 }, { 125.9, 0.002655 }, { 158.5, 0.048994 }, { 199.5, 0.050888 },
    { 251.2, 0.351267 }, { 316.2, 0.282523 }, { 398.1, 0.080621 }, { 501.2, 0.020022 }, { 631.0, 0.010500 },
    { 794.3, 0.008050 }, { 1000.0, 0.001523 }, { 1258.9, 0.001075 }, { 1584.9, 0.005489 }, { 1995.3, 0.032605 },
    { 2511.9, 0.061123 }, { 3162.3, 0.032231 }, { 3981.1, 0.008985 }, { 5011.9, 0.000667 }, { 6309.6, 0.000060 },
    { 7943.3, 0.000037 }, { 10000.0, 0.000012 }, { 12589.3, 0.000004 }, { 15848.9, 0.000081 }, { 19952.6, 0.000071 },
} };

// Fine enough that the lowest weighed band spans several bins.
constexpr int smallestOrder = 16;

int orderFor (size_t responseLength)
{
    auto order = smallestOrder;
    while ((size_t { 1 } << order) < 2 * responseLength)
        ++order;
    return order;
}
template <typename BinPower>
double bandAverage (size_t numBins, double binHz, BinPower&& binPower)
{
    const auto edge = std::pow (2.0, 1.0 / 6.0);
    double weighed = 0.0, shares = 0.0;
    for (const auto& band : bands)
    {
        // Bands beyond Nyquist (at low device rates) are left out.
        const auto first = static_cast<size_t> (std::ceil (band.centreHz / edge / binHz));
        const auto last = std::min (static_cast<size_t> (std::floor (band.centreHz * edge / binHz)), numBins - 1);
        if (first > last)
            continue;

        double power = 0.0;
        for (auto bin = first; bin <= last; ++bin)
            power += binPower (bin);
        weighed += band.share * power / static_cast<double> (last - first + 1);
        shares += band.share;
    }
    return shares > 0.0 ? weighed / shares : 0.0;
}
} // namespace

namespace GuitarLoudness
{
double powerGain (const std::vector<float>& response, double sampleRate)
{
    return Meter (response.size(), sampleRate).powerGain (response);
}

Meter::Meter (size_t responseLength, double rate)
    : sampleRate (rate), transform (orderFor (responseLength)), padded (static_cast<size_t> (transform.size()), 0.0f),
      re (static_cast<size_t> (transform.numBins())), im (re.size())
{
}

double Meter::powerGain (const std::vector<float>& response)
{
    // A longer response than the meter was made for gets a transform of its own.
    if (2 * response.size() > padded.size())
        return GuitarLoudness::powerGain (response, sampleRate);

    std::fill (std::copy (response.begin(), response.end(), padded.begin()), padded.end(), 0.0f);
    transform.forward (padded.data(), re.data(), im.data());

    return bandAverage (re.size(), sampleRate / transform.size(), [this] (size_t bin)
    {
        const auto real = static_cast<double> (re[bin]), imag = static_cast<double> (im[bin]);
        return real * real + imag * imag;
    });
}

double Meter::powerGainMixed (double dry, double wet) const
{
    return bandAverage (re.size(), sampleRate / transform.size(), [this, dry, wet] (size_t bin)
    {
        const auto real = dry + wet * static_cast<double> (re[bin]), imag = wet * static_cast<double> (im[bin]);
        return real * real + imag * imag;
    });
}
} // namespace GuitarLoudness
