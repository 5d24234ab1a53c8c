/*
 * Finds the first free name of a numbered series by trying numbers in rising order. The callback
 * given to claimFirst decides each number; first builds names on top of it, and firstIn makes the
 * test a look into a folder.
 */
#include "io/FreeFileName.h"

#include <limits>

namespace FreeFileName
{
std::optional<int> claimFirst (int firstNumber, int lastNumber, const std::function<Claim (int number)>& claim)
{
    for (auto number = firstNumber; number <= lastNumber; ++number)
    {
        const auto outcome = claim (number);
        if (outcome == Claim::claimed)
            return number;
        // A taken number goes on to the next one. A failure ends with no number, as does a range
        // that runs out or is empty.
        if (outcome == Claim::failed)
            break;
    }
    return std::nullopt;
}

juce::String first (const juce::String& base, const juce::String& separator,
                    const std::function<bool (const juce::String& name)>& isTaken)
{
    // Number 1 is the base itself: the series reads "name", "name 2", ...
    const auto nameOf = [&] (int number) { return number == 1 ? base : base + separator + juce::String (number); };
    const auto number = claimFirst (1, std::numeric_limits<int>::max(),
                                    [&] (int candidate) { return isTaken (nameOf (candidate)) ? Claim::taken : Claim::claimed; });
    return nameOf (number.value_or (1));
}

juce::File firstIn (const juce::File& folder, const juce::String& stem, const juce::String& separator,
                    const juce::String& extension)
{
    // The extension is part of the test but not of the name that comes back, so it is added again:
    // with "Take.wav" present, "Take 2" is found and "Take 2.wav" returned.
    return folder.getChildFile (first (stem, separator, [&] (const juce::String& name)
                                       { return folder.getChildFile (name + extension).exists(); })
                                + extension);
}
} // namespace FreeFileName
