#include "io/StateDocument.h"

#include "io/DecimalNotation.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace StateDocument
{
namespace
{
constexpr std::uint32_t magicXmlNumber = 0x21324356; // "VC2!"

std::uint32_t littleEndian32 (const unsigned char* bytes)
{
    return static_cast<std::uint32_t> (bytes[0]) | (static_cast<std::uint32_t> (bytes[1]) << 8)
           | (static_cast<std::uint32_t> (bytes[2]) << 16) | (static_cast<std::uint32_t> (bytes[3]) << 24);
}

// Strict UTF-8: no stray continuation bytes, no sequence cut short, no
// overlong forms, nothing beyond U+10FFFF.
bool isValidUtf8 (const unsigned char* text, size_t length)
{
    for (size_t i = 0; i < length;)
    {
        const auto lead = text[i];
        size_t extra = 0;
        std::uint32_t minimum = 0;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) { extra = 1; minimum = 0x80; }
        else if ((lead & 0xF0) == 0xE0) { extra = 2; minimum = 0x800; }
        else if ((lead & 0xF8) == 0xF0) { extra = 3; minimum = 0x10000; }
        else return false;

        if (extra >= length - i)
            return false;

        std::uint32_t codePoint = lead & (0x3Fu >> extra);
        for (size_t k = 1; k <= extra; ++k)
        {
            if ((text[i + k] & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (text[i + k] & 0x3Fu);
        }
        if (codePoint < minimum || codePoint > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}
// The framework's XML parser loops for ever on a processing instruction
// followed by text inside an element. States and presets never hold one
// beyond the leading XML declaration, so a text that does is refused.
bool hasProcessingInstructionAfterDeclaration (std::string_view text)
{
    const auto start = text.find_first_not_of (" \t\r\n");
    auto rest = text;
    if (start != std::string_view::npos && text.substr (start, 5) == "<?xml")
    {
        const auto end = text.find ("?>", start);
        if (end == std::string_view::npos)
            return true;
        rest = text.substr (end + 2);
    }
    return rest.find ("<?") != std::string_view::npos;
}

// A document type declaration, or any other markup declaration ("<!"
// followed by neither a comment's "--" nor "[CDATA["), anywhere in the
// text: a comment or CDATA section holding one is refused too, as nothing
// Tambrel writes holds one.
bool hasMarkupDeclaration (std::string_view text)
{
    for (auto at = text.find ("<!"); at != std::string_view::npos; at = text.find ("<!", at + 2))
    {
        const auto rest = text.substr (at + 2);
        if (! rest.starts_with ("--") && ! rest.starts_with ("[CDATA["))
            return true;
    }
    return false;
}

// The deepest nesting of elements in the text, found without parsing it:
// every start tag that does not close itself opens a level, every end tag
// closes one. Comments, CDATA sections, declarations and quoted attribute
// values are skipped, so nothing in them counts. A text too odd to scan
// counts as deep.
int nestingDepth (std::string_view text)
{
    const auto skipPast = [&text] (size_t from, std::string_view end)
    {
        const auto found = text.find (end, from);
        return found == std::string_view::npos ? std::string_view::npos : found + end.size();
    };

    int depth = 0, deepest = 0;
    for (size_t i = text.find ('<'); i != std::string_view::npos; i = text.find ('<', i))
    {
        const auto tag = text.substr (i);
        if (tag.starts_with ("<!--"))
            i = skipPast (i + 4, "-->");
        else if (tag.starts_with ("<![CDATA["))
            i = skipPast (i + 9, "]]>");
        else if (tag.starts_with ("<?") || tag.starts_with ("<!"))
            i = skipPast (i + 2, ">");
        else if (tag.starts_with ("</"))
        {
            depth = std::max (0, depth - 1);
            i = skipPast (i + 2, ">");
        }
        else
        {
            // A start tag: to its '>', stepping over quoted attribute values.
            size_t k = i + 1;
            char quote = 0;
            for (; k < text.size() && (quote != 0 || text[k] != '>'); ++k)
            {
                if (quote == 0 && (text[k] == '"' || text[k] == '\''))
                    quote = text[k];
                else if (text[k] == quote)
                    quote = 0;
            }
            if (k >= text.size())
                return std::numeric_limits<int>::max();
            if (text[k - 1] != '/')
                deepest = std::max (deepest, ++depth);
            i = k + 1;
        }

        if (i == std::string_view::npos)
            return std::numeric_limits<int>::max();
    }
    return deepest;
}
} // namespace

std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const unsigned char*> (data);
    if (littleEndian32 (bytes) != magicXmlNumber)
        return {};

    // As the framework reads it: the stated length, but never past the end.
    const auto statedLength = static_cast<std::int32_t> (littleEndian32 (bytes + 4));
    if (statedLength <= 0)
        return {};
    auto length = std::min (static_cast<size_t> (statedLength), static_cast<size_t> (sizeInBytes - 8));

    // The text ends at its terminating zero, if there is one.
    const auto* text = bytes + 8;
    for (size_t i = 0; i < length; ++i)
        if (text[i] == 0)
        {
            length = i;
            break;
        }

    return readText (text, length);
}

std::unique_ptr<juce::XmlElement> readText (const void* data, size_t length)
{
    const auto* text = static_cast<const unsigned char*> (data);
    if (text == nullptr || length == 0 || length > maxTextBytes || ! isValidUtf8 (text, length))
        return {};

    const std::string_view view { reinterpret_cast<const char*> (text), length };
    if (hasMarkupDeclaration (view) || hasProcessingInstructionAfterDeclaration (view)
        || nestingDepth (view) > maxNestingDepth)
        return {};

    return juce::parseXML (juce::String::fromUTF8 (reinterpret_cast<const char*> (text), static_cast<int> (length)));
}

juce::Result loadFile (const juce::File& file, juce::MemoryBlock& content)
{
    std::error_code error;
    const auto status = std::filesystem::status (std::filesystem::path (file.getFullPathName().toStdString()), error);
    if (! std::filesystem::exists (status))
        return juce::Result::fail ("the file does not exist");
    if (! std::filesystem::is_regular_file (status))
        return juce::Result::fail ("not a regular file (a folder, a pipe or a device)");

    juce::FileInputStream stream (file);
    if (stream.failedToOpen())
        return juce::Result::fail ("it cannot be opened: " + stream.getStatus().getErrorMessage());

    content.reset();
    stream.readIntoMemoryBlock (content, static_cast<ssize_t> (maxTextBytes + 16));
    return juce::Result::ok();
}

bool isUsableValue (const juce::var& value)
{
    if (value.isString())
    {
        const auto text = value.toString().trim();
        return DecimalNotation::matches (text) && std::isfinite (text.getDoubleValue());
    }
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        return std::isfinite (static_cast<double> (value));
    return false;   // binary data ("base64:value"), arrays, objects, nothing
}
} // namespace StateDocument
