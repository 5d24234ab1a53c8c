/*
 * Turns the JSON config of a Linear model into a LinearConfig, which later builds the model from
 * its weights. Parsing is reached through the registry, where this code enters itself during
 * static initialisation.
 */
#include "model/nam/LinearConfig.h"
#include "model/nam/ArchitectureRegistry.h"
#include "model/nam/Linear.h"
#include "model/nam/ModelLoader.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace nam::linear
{
namespace
{
// A number read as a 32-bit int, truncating a fraction; a value that does
// not fit fails instead of wrapping. A non-number is the library's type error.
int readInt (const nlohmann::json& value, const std::string& key)
{
    requireNumber (value);
    if (value.is_number_float())
    {
        const auto number = value.get<double>();
        // The negated comparison also catches NaN, for which every ordering is false. Fractions
        // are cut towards zero, so 3.7 gives 3.
        if (! (std::abs (number) < 2147483648.0))
            throw std::out_of_range ("Linear config \"" + key + "\" is out of range");
        return static_cast<int> (number);
    }

    // Unsigned values come first because the library counts them as integers too, and one above
    // the 64-bit signed range would wrap in the conversion below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t> (std::numeric_limits<int>::max()))
        throw std::out_of_range ("Linear config \"" + key + "\" is out of range");

    if (value.is_number_integer())
    {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            throw std::out_of_range ("Linear config \"" + key + "\" is out of range");
    }

    return value.get<int>();
}

int readOptionalInt (const nlohmann::json& config, const std::string& key, int fallback)
{
    return config.contains (key) ? readInt (config.at (key), key) : fallback;
}
} // namespace

LinearConfig::LinearConfig (int field, bool bias, int inputs, int outputs)
    : receptiveField (field), hasBias (bias), inChannels (inputs), outChannels (outputs)
{
}

// The weight count is not checked until the Linear constructor runs, so a mismatch throws from
// here and not from parsing.
std::unique_ptr<DSP> LinearConfig::createModel (std::vector<float> weights, double expectedSampleRate)
{
    return std::make_unique<Linear> (inChannels, outChannels, receptiveField, hasBias, weights, expectedSampleRate);
}

// The sample rate is ignored at this stage, as createModel receives it again. A bias that is not a
// JSON boolean makes the library throw.
std::unique_ptr<ModelConfig> parseLinearConfig (const nlohmann::json& config, double)
{
    const auto field = readInt (requireKey (config, "receptive_field", "The Linear config"), "receptive_field");
    const auto bias = requireKey (config, "bias", "The Linear config").get<bool>();
    const auto inputs = readOptionalInt (config, "in_channels", 1);
    const auto outputs = readOptionalInt (config, "out_channels", 1);
    return std::make_unique<LinearConfig> (field, bias, inputs, outputs);
}

// The variable exists for its initialiser, which performs the registration. A second registration
// of the same name would throw during start-up, where nothing can catch it.
const bool registered = []
{
    ArchitectureRegistry::instance().registerArchitecture ("Linear", parseLinearConfig);
    return true;
}();
} // namespace nam::linear
