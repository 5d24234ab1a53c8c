#pragma once

#include "engine/CapoShifter.h"
#include "engine/QualityShifter.h"

#include <vector>

// The virtual capo in either of its modes: the time-domain shifter, which
// adds no latency but drifts off pitch, or the quality shifter, which is in
// tune and plays a fixed latency late. While the time-domain shifter plays
// alone it runs exactly as it always has. A change of mode crossfades: the
// quality shifter first starts from silence and is heard once its latency
// has passed; meanwhile the time-domain shifter keeps its delay line filled
// with recent input so that it can take over at any moment.
class VirtualCapo
{
public:
    // Starts in the given mode, without a fade.
    void prepare (double sampleRate, int maximumBlockSize, bool quality);

    void process (float* samples, int numSamples, int capoSemitones, bool quality) noexcept;

    // What the quality mode adds to the processor's latency (0 at a rate
    // it does not run at, where the time-domain shifter stands in).
    int qualityLatency() const noexcept { return qualityShifter.latencySamples(); }

    const QualityShifter& qualityMode() const noexcept { return qualityShifter; }

    static constexpr double fadeSeconds = 0.03;

private:
    void startTransition (bool quality) noexcept;
    void crossfade (float* samples, int numSamples, int capoSemitones) noexcept;
    bool isSteady() const noexcept;

    CapoShifter capoShifter;
    QualityShifter qualityShifter;

    bool wantsQuality = false;
    float qualityShare = 0.0f;     // 0 plays the time-domain shifter, 1 the quality one
    float shareStep = 0.0f;
    int warmUpLeft = 0;
    int timeDomainShift = 0;      // the shift the time-domain shifter plays
    std::vector<float> qualityInput;
};
