#pragma once

#include <vector>

namespace dsp
{
// Resamples with a Catmull-Rom cubic from the input rate to the output
// rate, starting one input sample after startTime and appending to output.
// Throws std::runtime_error for a negative start time.
void resampleCubic (const std::vector<float>& input, double inputRate, double outputRate, double startTime,
                    std::vector<float>& output);
} // namespace dsp
