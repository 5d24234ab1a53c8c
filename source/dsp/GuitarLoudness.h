#pragma once

#include "dsp/RealFFT.h"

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

// powerGain for many responses of one length at one rate (a body image's
// mix levels): the transform, whose tables cost more to make than a
// transform does to run, is made once.
class Meter
{
public:
    Meter (size_t responseLength, double sampleRate);

    // The response, of at most the length given, in its natural order.
    double powerGain (const std::vector<float>& response);

    // The power gain of dry x the input + wet x the response measured last,
    // from that response's spectrum: (dry + wet H) in every bin.
    double powerGainMixed (double dry, double wet) const;

private:
    double sampleRate;
    dsp::RealFFT transform;
    std::vector<float> padded, re, im;
};
} // namespace GuitarLoudness
