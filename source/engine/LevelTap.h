#pragma once

#include <array>
#include <atomic>

// The level meter's side of the audio thread: the peak of channel 0,
// published once per block into a ring of the last block peaks, for the
// recorder's screen to draw; atomics only.
class LevelTap
{
public:
    static constexpr int ringSize = 256;
    using Ring = std::array<std::atomic<float>, ringSize>;

    // Audio thread, once per block: the block's peak of channel 0.
    void publish (const float* channel0, int numSamples) noexcept;
    // A peak measured already (what publish writes; a test or a benchmark
    // stands in for the audio thread with it).
    void publishPeak (float peak) noexcept;

    // The ring of block peaks; the next slot is written() modulo ringSize.
    const Ring& ring() const noexcept { return peaks; }
    // The number of peaks written so far.
    int written() const noexcept { return counter.load(); }
    // The peak of the last block.
    float lastPeak() const noexcept { return last.load(); }

private:
    Ring peaks {};
    std::atomic<int> counter { 0 };
    std::atomic<float> last { 0.0f };
};
