#pragma once

#include <array>

// Brings a very high device rate down to one the pitch detector's window and
// lag range are made for: a fourth-order Butterworth low-pass (two biquads,
// in double precision) and then every factor-th sample. At rates up to
// highestDirectRate the factor is 1 and samples pass untouched.
class TunerDecimator
{
public:
    static constexpr double highestDirectRate = 96000.0;

    // Chooses the smallest factor that brings the rate to highestDirectRate
    // or below, designs the low-pass for it and clears its state.
    void prepare (double sampleRate) noexcept;

    int factor() const noexcept { return decimationFactor; }
    double outputRate() const noexcept { return rateOut; }

    // Filters one sample; true when it is one of the samples kept (written
    // to `kept`). Always true, with the sample itself, at factor 1.
    bool push (float sample, float& kept) noexcept
    {
        if (decimationFactor == 1)
        {
            kept = sample;
            return true;
        }

        double x = sample;
        for (auto& section : sections)
            x = section.process (x);

        if (++phase < decimationFactor)
            return false;

        phase = 0;
        kept = static_cast<float> (x);
        return true;
    }

private:
    struct Section
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double s1 = 0.0, s2 = 0.0;

        double process (double x) noexcept
        {
            // Transposed direct form II.
            const auto y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            return y;
        }
    };

    std::array<Section, 2> sections {};
    int decimationFactor = 1;
    int phase = 0;
    double rateOut = 48000.0;
};
