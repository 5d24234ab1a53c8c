#pragma once

#include "model/nam/ModelConfig.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace nam::linear
{
// The "config" of a "Linear" model file.
class LinearConfig : public ModelConfig
{
public:
    LinearConfig (int receptiveField, bool hasBias, int inChannels, int outChannels);
    ~LinearConfig() override = default;

    std::unique_ptr<DSP> createModel (std::vector<float> weights, double expectedSampleRate) override;

    int receptiveField = 0;
    bool hasBias = false;
    int inChannels = 1;
    int outChannels = 1;
};

// Reads "receptive_field" (number of taps), "bias" (a boolean) and the
// optional "in_channels" and "out_channels" (default 1). The sample rate is
// not used. Throws the JSON library's type errors for wrong types and
// std::runtime_error for a missing key.
std::unique_ptr<ModelConfig> parseLinearConfig (const nlohmann::json& config, double expectedSampleRate);

// True once "Linear" is in the registry (done by a static initialiser).
extern const bool registered;
} // namespace nam::linear
