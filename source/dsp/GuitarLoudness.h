#pragma once

#include <vector>

// How much a filter changes the loudness of a guitar played through the
// chain: its power gain averaged over third-octave bands, each weighed by
// the share of a guitar's K-weighted loudness that band carries at the
// chain's output (clean electric notes and phrases at the factory default
// preset). A filter that passes everything unchanged gains exactly 1.
namespace GuitarLoudness
{
// The response in its natural order, at the sample rate.
double powerGain (const std::vector<float>& response, double sampleRate);
} // namespace GuitarLoudness
