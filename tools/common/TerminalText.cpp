/*
 * Copies text byte by byte or sequence by sequence, passing printable ASCII and whatever
 * multiByteLength accepts, and spelling out each other byte in hexadecimal. Newlines and tabs are
 * spelled out too.
 */
#include "TerminalText.h"

#include <cstdint>

namespace TerminalText
{
namespace
{
void appendEscaped (std::string& out, unsigned char byte)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += hexDigits[byte >> 4];
    out += hexDigits[byte & 15];
}

// The length of the valid UTF-8 sequence starting at text[i] (2 to 4), or
// 0 when there is none there.
size_t multiByteLength (std::string_view text, size_t i)
{
    const auto lead = static_cast<unsigned char> (text[i]);
    size_t extra = 0;
    std::uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) { extra = 1; minimum = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; minimum = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; minimum = 0x10000; }
    else return 0;

    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + extra >= text.size())
        return 0;
    // Keeps the lead byte's payload: five bits with one byte to follow, four with two, three with
    // three.
    std::uint32_t codePoint = lead & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k)
    {
        const auto next = static_cast<unsigned char> (text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    const auto isC1Control = codePoint >= 0x80 && codePoint < 0xA0;
    // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80. Surrogates are not valid
    // in UTF-8 either.
    if (codePoint < minimum || codePoint > 0x10FFFF || isC1Control || (codePoint >= 0xD800 && codePoint < 0xE000))
        return 0;
    return extra + 1;
}
} // namespace

std::string escape (std::string_view text)
{
    std::string out;
    out.reserve (text.size());
    for (size_t i = 0; i < text.size();)
    {
        const auto byte = static_cast<unsigned char> (text[i]);
        if (byte >= 0x20 && byte < 0x7F)
        {
            out += static_cast<char> (byte);
            ++i;
        }
        else if (const auto length = byte >= 0x80 ? multiByteLength (text, i) : 0; length > 0)
        {
            out.append (text.substr (i, length));
            i += length;
        }
        else
        {
            // Only one byte is consumed, so a valid character right after a broken lead byte still
            // passes.
            appendEscaped (out, byte);
            ++i;
        }
    }
    return out;
}
} // namespace TerminalText
