#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

// The first free name of a numbered series, the one way every file Tambrel
// names for the user is kept from replacing another: "My guitar", then
// "My guitar 2", "My guitar 3" and on; or, for names claimed as they are
// found (where another process may take the same name first), the first
// number whose claim succeeds.
namespace FreeFileName
{
// `base`, then base + separator + "2", "3", ...: the first that isTaken
// does not hold.
juce::String first (const juce::String& base, const juce::String& separator,
                    const std::function<bool (const juce::String& name)>& isTaken);

// The file stem + extension in the folder, or the first of stem + separator
// + "2" + extension, ... that does not exist.
juce::File firstIn (const juce::File& folder, const juce::String& stem, const juce::String& separator,
                    const juce::String& extension);

// What a claim of one number's name came to: the name is now ours, it was
// taken (try the next number), or claiming failed for a reason no other
// name would change (stop).
enum class Claim { claimed, taken, failed };

// Claims the names of the numbers firstNumber to lastNumber in order until
// one claim succeeds; its number, or nothing when none did.
std::optional<int> claimFirst (int firstNumber, int lastNumber, const std::function<Claim (int number)>& claim);
} // namespace FreeFileName
