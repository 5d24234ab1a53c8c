/*
 * Checks three tone filters in two ways: by asking their coefficients for the gain at a chosen
 * frequency, and by running sines through process and measuring what comes out. The fixture
 * prepares a filter set for each test, and update then sets the controls before coefficients are
 * read or audio is processed. The last test runs two sets side by side to show which changes
 * between blocks leave the filters' state alone.
 */
#include "TestSupport.h"
#include "engine/ToneFilters.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

// Coefficients describe a frequency only relative to a sample rate, so this has to use the same
// rate that the tests pass to update.
double responseDb (const juce::dsp::IIR::Coefficients<float>* coefficients, double frequencyHz)
{
    return juce::Decibels::gainToDecibels (coefficients->getMagnitudeForFrequency (frequencyHz, rate));
}

class ToneFiltersTest : public ::testing::Test
{
protected:
    void SetUp() override { filters.prepare ({ rate, 512, 2 }); }

    ToneFilters filters;
};
} // namespace

TEST_F (ToneFiltersTest, ControlsSpanFourToTwelveDecibels)
{
    struct Case
    {
        float value;
        double expectedDb;
    };
    // The expected gain is 4 + 8 * value, linear in decibels: 0.25 gives 4 + 2 = 6.
    const Case cases[] = { { 0.0f, 4.0 }, { 0.5f, 8.0 }, { 1.0f, 12.0 }, { 0.25f, 6.0 } };

    for (const auto& c : cases)
    {
        filters.update (rate, c.value, c.value);
        EXPECT_NEAR (responseDb (filters.bodyCoefficients(), 180.0), c.expectedDb, 0.01) << "body " << c.value;
        // The middle filter is a fixed 10 dB cut, whatever the two controls say.
        EXPECT_NEAR (responseDb (filters.midCoefficients(), 800.0), -10.0, 0.01);
        // The shelf reaches its full gain well above the corner.
        EXPECT_NEAR (responseDb (filters.shelfCoefficients(), 20000.0), c.expectedDb, 0.15) << "brilliance " << c.value;
        EXPECT_NEAR (responseDb (filters.shelfCoefficients(), 50.0), 0.0, 0.05);
    }
}

TEST_F (ToneFiltersTest, SignalRunsThroughAllThreeFilters)
{
    filters.update (rate, 0.5f, 1.0f);
    for (const double frequency : { 180.0, 800.0, 6000.0 })
    {
        // Filters in series multiply their gains, so their decibel values add up.
        const auto expected = responseDb (filters.bodyCoefficients(), frequency)
                              + responseDb (filters.midCoefficients(), frequency)
                              + responseDb (filters.shelfCoefficients(), frequency);
        // A new set for each frequency, so that nothing left over from the previous sine enters
        // the measurement.
        ToneFilters fresh;
        fresh.prepare ({ rate, 512, 2 });
        fresh.update (rate, 0.5f, 1.0f);
        const auto measured = TestSupport::steadyGainDb ([&] (float* x, int n) { fresh.process (x, n); },
                                                         static_cast<float> (frequency));
        EXPECT_NEAR (measured, expected, 0.05) << frequency << " Hz";
    }
}

TEST_F (ToneFiltersTest, NewCoefficientsKeepTheFilterState)
{
    // Two filter sets at the same settings run the same signal for a block;
    // between the blocks each gets its own treatment. Returns both outputs.
    const auto secondBlockStarts = [] (const std::function<void (ToneFilters&)>& treatFirst,
                                       const std::function<void (ToneFilters&)>& treatSecond)
    {
        ToneFilters first, second;
        for (auto* f : { &first, &second })
        {
            f->prepare ({ rate, 512, 2 });
            f->update (rate, 0.2f, 0.6f);
        }
        auto a = TestSupport::sine (1, 1024, 196.0f, 0.5f);
        auto b = a;
        first.process (a.getWritePointer (0), 512);
        second.process (b.getWritePointer (0), 512);
        treatFirst (first);
        treatSecond (second);
        // Sample 512 is the first one that a treatment can affect.
        first.process (a.getWritePointer (0, 512), 512);
        second.process (b.getWritePointer (0, 512), 512);
        return std::pair { a, b };
    };

    // New values mid-stream against a reset with the same new values: the
    // outputs differ because the first set kept its state.
    const auto [kept, reset] = secondBlockStarts ([] (ToneFilters& f) { f.update (rate, 0.9f, 0.9f); },
                                                  [] (ToneFilters& f)
                                                  {
                                                      f.prepare ({ rate, 512, 2 });
                                                      f.update (rate, 0.9f, 0.9f);
                                                  });
    // The kept set still carries the first block in its state, while the reset one starts again
    // from silence.
    EXPECT_GT (std::abs (kept.getSample (0, 512) - reset.getSample (0, 512)), 1.0e-3f);

    // Re-applying the values a set already has changes nothing at all.
    const auto [untouched, touched] = secondBlockStarts ([] (ToneFilters&) {},
                                                         [] (ToneFilters& f) { f.update (rate, 0.2f, 0.6f); });
    // Compared exactly, without a tolerance: even a rounding-sized difference would mean that
    // update had disturbed the state.
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (untouched.getSample (0, i), touched.getSample (0, i)) << i;
}
