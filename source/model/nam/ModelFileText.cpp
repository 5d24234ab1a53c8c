#include "model/nam/ModelFileText.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace nam
{
namespace
{
// Rounded up to a tenth, so that a file just over the limit does not read
// as being at it.
std::string megabytes (std::uintmax_t bytes)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.1f MB", std::ceil (static_cast<double> (bytes) / (0.1 * 1024.0 * 1024.0)) / 10.0);
    return text;
}
} // namespace

std::string readModelText (const std::filesystem::path& path)
{
    std::error_code error;
    if (! std::filesystem::is_regular_file (std::filesystem::status (path, error)))
        throw std::runtime_error ("not a regular file (a folder, a pipe or a device): " + path.string());

    const auto size = std::filesystem::file_size (path, error);
    if (error)
        throw std::runtime_error ("Cannot open the model file " + path.string());
    if (size > maxModelFileBytes)
        throw std::runtime_error ("the file is " + megabytes (size) + "; no model file is larger than "
                                  + std::to_string (maxModelFileBytes / (1024 * 1024)) + " MB: " + path.string());

    std::ifstream stream (path, std::ios::binary);
    if (! stream)
        throw std::runtime_error ("Cannot open the model file " + path.string());

    // At most the size measured: a file that grows meanwhile is read no further.
    std::string text (static_cast<size_t> (size), '\0');
    stream.read (text.data(), static_cast<std::streamsize> (size));
    text.resize (static_cast<size_t> (stream.gcount()));
    return text;
}

nlohmann::json parseModelText (std::string text)
{
    if (nestsDeeperThan (text, maxNestingDepth))
        throw std::runtime_error ("the model file's JSON nests deeper than " + std::to_string (maxNestingDepth)
                                  + " levels; no model file does");

    // The stream operator reads one value and leaves any text after it.
    std::istringstream stream (std::move (text));
    nlohmann::json root;
    stream >> root;
    return root;
}

bool nestsDeeperThan (std::string_view text, int levels)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;   // the escaped character, a quote included
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > levels)
                return true;
        }
        else if ((c == ']' || c == '}') && --depth <= 0)
            return false;   // the first value is complete
    }
    return false;
}
} // namespace nam
