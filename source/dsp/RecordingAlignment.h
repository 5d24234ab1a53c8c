#pragma once

#include <cstddef>
#include <vector>

// Lines up two recordings of the same playing: the lag of largest absolute
// cross-correlation over their first searchedSeconds, within
// +-longestDelaySeconds (a microphone a few metres away at most, and never
// a partial's period away from the truth on a sustained note).
namespace RecordingAlignment
{
inline constexpr double longestDelaySeconds = 0.1;
inline constexpr double searchedSeconds = 20.0;

// The samples `delayed` comes after `reference` (negative: before).
// Correlated block by block with FFTs of a few times the lag range, so a
// long recording at a high rate needs no transform of its whole length.
int findLag (const std::vector<float>& reference, const std::vector<float>& delayed, double sampleRate);

// `delayed` moved earlier by lag samples (later for a negative lag), cut or
// padded with silence to `length` samples.
std::vector<float> shifted (const std::vector<float>& delayed, int lag, size_t length);
} // namespace RecordingAlignment
