/*
 * Checks the table of built-in acoustic spectra through its lookup functions. The list of names
 * drives the first test, which compares each spectrum found, point by point, with the grid from
 * ImageDesign and averages its level. The second test takes names that must not match and pins the
 * exact wording of the messages.
 */
#include "app/AcousticReferences.h"

#include "dsp/ImageDesign.h"

#include <gtest/gtest.h>

// Every acoustic shipped reads, on the design grid, levelled as the files
// say (0 dB over 200 Hz .. 5 kHz), and covers what a fit needs.
TEST (AcousticReferences, EveryBuiltInAcousticReadsOnTheDesignGrid)
{
    for (const auto* name : AcousticReferences::names)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (AcousticReferences::problemWith (name), "");
        const auto* reference = AcousticReferences::find (name);
        ASSERT_NE (reference, nullptr);
        // Fatal, because the loop below indexes the design grid with this reference's indices.
        ASSERT_EQ (reference->frequenciesHz.size(), ImageDesign::designGrid().size());
        double sum = 0.0;
        int count = 0;
        for (size_t i = 0; i < reference->frequenciesHz.size(); ++i)
        {
            EXPECT_NEAR (reference->frequenciesHz[i], ImageDesign::designGrid()[i], 1e-3);
            if (reference->frequenciesHz[i] >= ImageDesign::levelBandLowHz && reference->frequenciesHz[i] <= ImageDesign::levelBandHighHz)
            {
                sum += reference->levelDb[i];
                ++count;
            }
        }
        // A plain mean over grid points, both band ends included. With no point in the band it
        // would be 0/0, a NaN, which fails too.
        EXPECT_NEAR (sum / count, 0.0, 0.01);
        // Read once: the same spectrum every time.
        EXPECT_EQ (AcousticReferences::find (name), reference);
    }
    EXPECT_NE (AcousticReferences::find ("steel")->levelDb, AcousticReferences::find ("nylon")->levelDb);
}

TEST (AcousticReferences, OnlyTheBuiltInNamesAreFound)
{
    // Matching is exact: a capital letter or a trailing space is enough to miss.
    for (const auto* name : { "", "Steel", "banjo", "steel " })
        EXPECT_EQ (AcousticReferences::find (name), nullptr) << name;
    EXPECT_EQ (AcousticReferences::choicesInWords(), "\"steel\" or \"nylon\"");
    EXPECT_EQ (AcousticReferences::problemWith ("banjo"), "there is no built-in acoustic named \"banjo\"");
}
