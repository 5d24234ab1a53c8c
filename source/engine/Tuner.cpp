/*
 * Hands each stretch of the window to the detector once, with analysedUpTo marking where the next
 * begins.
 */
#include "engine/Tuner.h"

#include <cmath>

void Tuner::prepare (double sampleRate)
{
    tunerBuffer.assign (static_cast<size_t> (windowSize), 0.0f);
    tunerFill = 0;
    analysedUpTo = 0;
    decimator.prepare (sampleRate);
    detector.prepare (decimator.outputRate());
    detector.beginWindow();
}

void Tuner::analyseNewSamples() noexcept
{
    if (tunerFill > analysedUpTo)
        detector.accumulate (tunerBuffer.data(), analysedUpTo, tunerFill);
    analysedUpTo = tunerFill;
}

float Tuner::finishWindow() noexcept
{
    // Takes the samples stored since the last block ended; feed resets tunerFill afterwards.
    detector.accumulate (tunerBuffer.data(), analysedUpTo, windowSize);
    const auto frequency = detector.finishWindow (tunerBuffer.data());
    detector.beginWindow();
    analysedUpTo = 0;
    return frequency;
}

Tuner::Reading Tuner::readingFor (float frequencyHz) noexcept
{
    // Written as a negation so that NaN is refused too.
    if (! (frequencyHz > 20.0f && frequencyHz < 2000.0f))
        return {};

    // 450 Hz gives about 69.39: note 69, 39 cents sharp.
    const auto semitones = 12.0f * std::log2 (frequencyHz / 440.0f) + 69.0f;
    const auto note = static_cast<int> (std::round (semitones));
    return { frequencyHz, note, (semitones - static_cast<float> (note)) * 100.0f };
}
