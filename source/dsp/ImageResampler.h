#pragma once

#include <cstddef>
#include <vector>

namespace dsp
{
// The taps of a body image (a short mono filter, first tap first) to play at
// targetRate, at most maxLength of them. A pure function: it allocates and
// may take a few milliseconds, so it belongs on the message thread.
//
// At the file's own rate the image is the file's samples as they are. At any
// other rate it plays as the minimum-phase filter of its magnitude response,
// after the file's onset delay: the file's magnitude up to the lower of the
// two Nyquist frequencies (held at its last value above the file's Nyquist),
// rebuilt at the target rate, behind the leading near-silence (samples under
// -60 dB of the peak) scaled to the new rate. That is what images are meant
// to be, and what a zero-latency filter at another rate can be: the
// band-limited interpolation of a minimum-phase filter rings before its
// first sample, which a causal filter cannot play.
//
// The result lasts as long as the file (ceil (length * targetRate /
// fileRate) taps) unless maxLength cuts it; a cut result fades out over its
// last 2 ms (at most 4 % of it) so the cut does not ring.
//
// An empty file, a non-finite sample or a rate that is not a positive
// number gives an empty result; the result never holds a non-finite sample.
std::vector<float> imageForRate (const std::vector<float>& fileSamples, double fileRate, double targetRate,
                                 size_t maxLength);
} // namespace dsp
