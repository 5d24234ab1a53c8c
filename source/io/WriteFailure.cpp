/*
 * Keeps the flag and the text of the first failure under one mutex, so that they change together.
 */
#include "io/WriteFailure.h"

#include <system_error>

void WriteFailure::record (const juce::String& reason)
{
    const std::scoped_lock guard (lock);
    // Tests the flag, not the text, so even an empty reason keeps later ones out.
    if (! failed)
        text = reason;
    failed = true;
}

void WriteFailure::recordError (int errorNumber)
{
    record (errorNumber != 0 ? juce::String (std::generic_category().message (errorNumber))
                             : juce::String ("the file took nothing more (the disk may be full)"));
}

bool WriteFailure::happened() const
{
    const std::scoped_lock guard (lock);
    return failed;
}

juce::String WriteFailure::reason() const
{
    const std::scoped_lock guard (lock);
    return text;
}
