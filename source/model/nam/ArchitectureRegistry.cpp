/*
 * Keeps one process-wide table of config parsers, which registration fills and createConfig
 * searches by name to turn JSON into a model config.
 */
#include "model/nam/ArchitectureRegistry.h"

#include <stdexcept>

namespace nam
{
ArchitectureRegistry& ArchitectureRegistry::instance()
{
    // Built on the first call, so static initialisers in other source files can register whatever
    // order they run in.
    static ArchitectureRegistry registry;
    return registry;
}

void ArchitectureRegistry::registerArchitecture (const std::string& name, ConfigParser parser)
{
    if (parsers.contains (name))
        throw std::runtime_error ("Config parser already registered for: " + name);

    parsers.emplace (name, std::move (parser));
}

std::unique_ptr<ModelConfig> ArchitectureRegistry::createConfig (const std::string& name, const nlohmann::json& config,
                                                                 double expectedSampleRate) const
{
    const auto found = parsers.find (name);
    if (found == parsers.end())
        throw std::runtime_error ("No config parser registered for architecture: " + name);

    return found->second (config, expectedSampleRate);
}
} // namespace nam
