#include "DecimalNumber.h"

#include "io/DecimalNotation.h"

namespace
{
juce::BigInteger tenToThe (juce::int64 exponent)
{
    juce::BigInteger result (1), ten (10);
    for (juce::int64 i = 0; i < exponent; ++i)
        result *= ten;
    return result;
}

// Far beyond any sample count, yet cheap to build: a number this many
// decimal places above or below its digits is certainly past any limit,
// or certainly below one sample.
constexpr juce::int64 decimalPlacesOfAnyCount = 40;
} // namespace

std::optional<DecimalNumber> DecimalNumber::parse (const juce::String& text)
{
    const auto pieces = DecimalNotation::split (text);
    if (! pieces)
        return std::nullopt;

    DecimalNumber number;
    number.negative = pieces->negative;
    number.digits = (pieces->wholeDigits + pieces->fractionDigits).trimCharactersAtStart ("0");

    // An exponent of more than nine digits is clamped: the number is then
    // far past any limit, or zero in every sample, either way.
    const auto exponentNegative = pieces->exponent.startsWithChar ('-');
    const auto exponentText = pieces->exponent.trimCharactersAtStart ("+-").trimCharactersAtStart ("0");
    const auto exponent = exponentText.length() > 9 ? juce::int64 { 1000000000 } : exponentText.getLargeIntValue();
    number.powerOfTen = (exponentNegative ? -exponent : exponent) - pieces->fractionDigits.length();
    return number;
}

juce::int64 DecimalNumber::floorTimes (juce::int64 factor, juce::int64 limit) const
{
    if (isZero() || factor <= 0)
        return juce::jmin (juce::int64 { 0 }, limit);

    const auto magnitude = static_cast<juce::int64> (digits.length()) + powerOfTen; // number < 10^magnitude
    if (magnitude > decimalPlacesOfAnyCount)
        return limit;
    if (magnitude < -decimalPlacesOfAnyCount)
        return juce::jmin (juce::int64 { 0 }, limit);

    juce::BigInteger product;
    product.parseString (digits, 10);
    product *= juce::BigInteger (factor);
    if (powerOfTen >= 0)
        product *= tenToThe (powerOfTen);
    else
    {
        juce::BigInteger remainder;
        product.divideBy (tenToThe (-powerOfTen), remainder); // truncates, which is floor here
    }

    return product >= juce::BigInteger (limit) ? limit : product.toInt64();
}
