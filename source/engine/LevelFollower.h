#pragma once

// One-pole level follower with separate coefficients for a rising and a
// falling level: e = (1 - k) |x| + k e.
inline float followLevel (float envelope, float level, float risingCoef, float fallingCoef) noexcept
{
    const auto k = level > envelope ? risingCoef : fallingCoef;
    return (1.0f - k) * level + k * envelope;
}
