#include "dsp/BiquadDesigns.h"
#include "engine/Equaliser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Both poles of a design strictly inside the unit circle (Jury's test on
// the normalised denominator z^2 + a1 z + a2).
bool isStable (const BiquadDesigns::Design& design)
{
    const auto a1 = static_cast<double> (design[4] / design[3]);
    const auto a2 = static_cast<double> (design[5] / design[3]);
    return std::abs (a2) < 1.0 && std::abs (a1) < 1.0 + a2;
}

bool isFlat (const BiquadDesigns::Design& design)
{
    return design == BiquadDesigns::Design { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
}
} // namespace

// Every fixed frequency of the chain at every device rate from 8 kHz up:
// the equaliser's bands, the tone filters and the exciter's high-pass. A
// band or shelf at or above Nyquist is flat; everything else is stable.
TEST (BiquadDesigns, EveryFilterOfTheChainIsStableAtEveryRate)
{
    // The gains the chain reaches: -12 dB, the mid cut, +0.1 dB and +12 dB.
    const float gains[] { 0.25f, 0.31623f, 1.0116f, 4.0f };
    for (const auto rate : { 8000.0, 11025.0, 12000.0, 16000.0, 22050.0, 24000.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz");
        const auto nyquist = rate / 2.0;
        for (const auto gain : gains)
        {
            for (const auto centre : Equaliser::centreFrequenciesHz)
            {
                const auto design = BiquadDesigns::peak (rate, centre, Equaliser::bandQ, gain);
                EXPECT_EQ (isFlat (design), static_cast<double> (centre) >= nyquist) << "band " << centre << " Hz, gain " << gain;
                if (! isFlat (design))
                {
                    EXPECT_TRUE (isStable (design)) << "band " << centre << " Hz, gain " << gain;
                }
            }
            for (const auto centre : { 180.0f, 800.0f })
                EXPECT_TRUE (isStable (BiquadDesigns::peak (rate, centre, 0.5f, gain))) << centre << " Hz";

            const auto shelf = BiquadDesigns::highShelf (rate, 5000.0f, 0.5f, gain);
            EXPECT_EQ (isFlat (shelf), 5000.0 >= nyquist);
            if (! isFlat (shelf))
            {
                EXPECT_TRUE (isStable (shelf)) << "shelf, gain " << gain;
            }
        }
        EXPECT_TRUE (isStable (BiquadDesigns::highPass (rate, 7500.0f, 0.707f))) << "exciter's high-pass";
    }
}

// Below Nyquist nothing changes: the designs are the formulas' own. At
// 44.1 kHz the 16 kHz band and the 7.5 kHz high-pass are computed as always.
TEST (BiquadDesigns, FrequenciesBelowNyquistKeepTheirDesigns)
{
    const auto band = BiquadDesigns::peak (44100.0, 16000.0f, 1.4f, 4.0f);
    const auto omega = 2.0f * 3.14159265f * 16000.0f / 44100.0f;
    const auto alpha = std::sin (omega) / 2.8f;
    EXPECT_FLOAT_EQ (band[0], 1.0f + alpha * 2.0f);
    EXPECT_FLOAT_EQ (band[3], 1.0f + alpha / 2.0f);

    const auto highPass = BiquadDesigns::highPass (16000.0, 7500.0f, 0.707f);
    const auto n = std::tan (3.14159265f * 7500.0f / 16000.0f);
    EXPECT_FLOAT_EQ (highPass[0], 1.0f / (1.0f + n / 0.707f + n * n));

    // At 8 kHz the high-pass moves just below Nyquist (3.6 kHz) and passes the top of the band.
    const auto moved = BiquadDesigns::highPass (8000.0, 7500.0f, 0.707f);
    EXPECT_EQ (moved, BiquadDesigns::highPass (8000.0, 3600.0f, 0.707f));
}
