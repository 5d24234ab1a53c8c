#pragma once

#include <atomic>

// The tuner's side of the audio thread: the editor switches it on and off
// (and clears the reading when it switches it off); the audio thread
// publishes a reading for every analysed window, frequency first, and
// counts the analyses. Atomics only.
struct TunerTap
{
    std::atomic<bool> enabled { false };
    std::atomic<float> frequency { 0.0f };
    std::atomic<int> note { -1 };
    std::atomic<float> cents { 0.0f };
    std::atomic<unsigned int> analyses { 0 };

    // Audio thread: the reading of a window's frequency (0 for no pitch).
    void publishTuning (float frequencyHz) noexcept;
};
