#include "io/DecimalNotation.h"

namespace DecimalNotation
{
namespace
{
// Scanned by hand: the standard library's regular expressions recurse once
// per character, and a state may hold a value of millions of digits. The
// pieces are filled in only when asked for, so that matching copies nothing.
bool scan (const juce::String& text, Pieces* pieces)
{
    auto p = text.getCharPointer();
    const auto skipDigits = [&p]
    {
        int count = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            ++count;
        return count;
    };
    const auto skipSign = [&p]
    {
        const auto sign = *p;
        if (sign == '+' || sign == '-')
            ++p;
        return sign == '-';
    };
    const auto keep = [pieces] (juce::String Pieces::*piece, juce::CharPointer_UTF8 start, juce::CharPointer_UTF8 end)
    {
        if (pieces != nullptr)
            pieces->*piece = juce::String (start, end);
    };

    const auto negative = skipSign();
    const auto wholeStart = p;
    auto mantissaDigits = skipDigits();
    keep (&Pieces::wholeDigits, wholeStart, p);
    if (*p == '.')
    {
        ++p;
        const auto fractionStart = p;
        mantissaDigits += skipDigits();
        keep (&Pieces::fractionDigits, fractionStart, p);
    }
    if (mantissaDigits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        const auto exponentStart = p;
        skipSign();
        if (skipDigits() == 0)
            return false;
        keep (&Pieces::exponent, exponentStart, p);
    }
    if (pieces != nullptr)
        pieces->negative = negative;
    return p.isEmpty();
}
} // namespace

bool matches (const juce::String& text)
{
    return scan (text, nullptr);
}

std::optional<Pieces> split (const juce::String& text)
{
    Pieces pieces;
    if (! scan (text, &pieces))
        return std::nullopt;
    return pieces;
}
} // namespace DecimalNotation
