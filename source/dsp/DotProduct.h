#pragma once

#include <cstddef>

namespace dsp
{
// Sum of a[i] * b[i] over n samples, in single precision. Eight independent
// partial sums let the compiler keep them in vector registers, so the loop
// runs four or eight lanes wide; the order of the additions differs from a
// plain serial sum only in rounding.
inline float dotProduct (const float* a, const float* b, size_t n) noexcept
{
    constexpr size_t lanes = 8;
    float partial[lanes] {};

    size_t i = 0;
    for (; i + lanes <= n; i += lanes)
        for (size_t lane = 0; lane < lanes; ++lane)
            partial[lane] += a[i + lane] * b[i + lane];

    float sum = 0.0f;
    for (; i < n; ++i)
        sum += a[i] * b[i];

    for (const auto value : partial)
        sum += value;
    return sum;
}
} // namespace dsp
