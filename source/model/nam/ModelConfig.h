#pragma once

#include "model/nam/DSP.h"

#include <memory>
#include <vector>

namespace nam
{
// An architecture's parsed "config": it knows how to build a model from
// the file's weights.
class ModelConfig
{
public:
    virtual ~ModelConfig() = default;

    // Consumes the weights.
    virtual std::unique_ptr<DSP> createModel (std::vector<float> weights, double expectedSampleRate) = 0;
};
} // namespace nam
