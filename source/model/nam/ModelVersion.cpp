/*
 * Decides whether a model file's version can be loaded. Text is split at its first two dots and
 * each part becomes an integer, so versions compare by number and not as text. checkModelVersion
 * runs the file's version and both supported limits through that same parser, then refuses, warns
 * or stays silent.
 */
#include "model/nam/ModelVersion.h"

#include <array>
#include <iostream>
#include <stdexcept>

namespace nam
{
namespace
{
// The text before the first ".", up to the next ".", and the rest of the line.
std::array<std::string, 3> splitParts (const std::string& text)
{
    std::array<std::string, 3> parts;
    size_t start = 0;
    for (size_t part = 0; part < 2 && start <= text.size(); ++part)
    {
        const auto dot = text.find ('.', start);
        parts[part] = text.substr (start, dot == std::string::npos ? std::string::npos : dot - start);
        // Without another dot, start moves past the end, which stops the loop and skips the last
        // part. "0.5" gives "0", "5" and an empty part, on which std::stoi throws
        // std::invalid_argument.
        start = dot == std::string::npos ? text.size() + 1 : dot + 1;
    }
    if (start <= text.size())
        parts[2] = text.substr (start, text.find ('\n', start) - start);
    return parts;
}
} // namespace

std::string ModelVersion::toString() const
{
    return std::to_string (major) + "." + std::to_string (minor) + "." + std::to_string (patch);
}

ModelVersion parseModelVersion (const std::string& text)
{
    std::array<int, 3> numbers {};
    const auto parts = splitParts (text);
    for (size_t i = 0; i < parts.size(); ++i)
    {
        try
        {
            numbers[i] = std::stoi (parts[i]);
        }
        catch (const std::invalid_argument&)
        {
            throw std::invalid_argument ("Invalid version string: " + text);
        }
        catch (const std::out_of_range&)
        {
            throw std::out_of_range ("Version string out of range: " + text);
        }
    }

    // std::stoi accepts a minus sign, so "0.-5.0" gets this far.
    for (const auto number : numbers)
        if (number < 0)
            throw std::invalid_argument ("Negative version component: " + text);

    return { numbers[0], numbers[1], numbers[2] };
}

void checkModelVersion (const std::string& text)
{
    const auto version = parseModelVersion (text);
    const auto latest = parseModelVersion (latestModelVersion);
    const auto earliest = parseModelVersion (earliestModelVersion);

    if (version < earliest)
        throw std::runtime_error ("Model config is an unsupported version " + text
                                  + ". The earliest supported version is " + earliest.toString()
                                  + ". Try either converting the model to a more recent version, or update your "
                                    "version of this program.");

    // The patch is left out on purpose of this test: 0.8.0 and 1.0.0 are refused, while 0.7.3 goes
    // on to the warning below.
    if (version.major > latest.major || version.minor > latest.minor)
        throw std::runtime_error ("Model config is an unsupported version " + text
                                  + ". The latest fully-supported version is " + latest.toString());

    if (version > latest)
        std::cerr << "Model config is a partially-supported version " << text
                  << ". The latest fully-supported version is " << latest.toString()
                  << ". Continuing with partial support." << std::endl;
}
} // namespace nam
