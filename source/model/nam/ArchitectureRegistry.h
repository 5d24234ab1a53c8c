#pragma once

#include "model/nam/ModelConfig.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace nam
{
// Parses an architecture's "config" object (and the model's sample rate).
using ConfigParser = std::function<std::unique_ptr<ModelConfig> (const nlohmann::json& config, double expectedSampleRate)>;

// Maps an architecture name, exactly as the model file spells it, to its
// config parser. Filled by static initialisers before the program starts
// and only read afterwards, so lookups need no lock.
class ArchitectureRegistry
{
public:
    static ArchitectureRegistry& instance();

    // Throws std::runtime_error when the name is taken.
    void registerArchitecture (const std::string& name, ConfigParser parser);

    // Throws std::runtime_error for an unknown name.
    std::unique_ptr<ModelConfig> createConfig (const std::string& name, const nlohmann::json& config,
                                               double expectedSampleRate) const;

private:
    ArchitectureRegistry() = default;

    std::unordered_map<std::string, ConfigParser> parsers;
};
} // namespace nam
