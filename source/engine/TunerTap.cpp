/*
 * Publishes a reading field by field and raises the count once all three are stored.
 */
#include "engine/TunerTap.h"
#include "engine/Tuner.h"

void TunerTap::publishTuning (float frequencyHz) noexcept
{
    const auto reading = Tuner::readingFor (frequencyHz);
    frequency.store (reading.frequency);
    note.store (reading.note);
    cents.store (reading.cents);
    analyses.fetch_add (1);
}
