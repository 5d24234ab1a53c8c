#include "io/DecimalNotation.h"

namespace DecimalNotation
{
// Scanned by hand: the standard library's regular expressions recurse once
// per character, and a state may hold a value of millions of digits.
bool matches (const juce::String& text)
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
        if (*p == '+' || *p == '-')
            ++p;
    };

    skipSign();
    auto mantissaDigits = skipDigits();
    if (*p == '.')
    {
        ++p;
        mantissaDigits += skipDigits();
    }
    if (mantissaDigits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        skipSign();
        if (skipDigits() == 0)
            return false;
    }
    return p.isEmpty();
}
} // namespace DecimalNotation
