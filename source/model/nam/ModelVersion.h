#pragma once

#include <compare>
#include <string>

namespace nam
{
// The model file format's version, major.minor.patch.
struct ModelVersion
{
    int major = 0;
    int minor = 0;
    int patch = 0;

    auto operator<=> (const ModelVersion&) const = default;
    std::string toString() const;
};

inline constexpr auto earliestModelVersion = "0.5.0";
inline constexpr auto latestModelVersion = "0.7.0";

// Reads the leading number of each of the three dot-separated parts, so
// "0.5.4.1" and "0.5.4x" read as 0.5.4. Throws std::invalid_argument for a
// part without a number or with a negative one, std::out_of_range for a
// part beyond 32 bits.
ModelVersion parseModelVersion (const std::string& text);

// Accepts 0.5.0 .. 0.7.0 silently and later 0.7.x with a warning on the
// standard error stream; throws std::runtime_error for anything else.
void checkModelVersion (const std::string& text);
} // namespace nam
