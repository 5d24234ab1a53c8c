/*
 * Plays a whole recording offline through the processor, block by block, and folds the stereo
 * result to mono. render turns the body image off, prepares the runner and gives it three
 * callbacks: one reports progress and can stop the run, one feeds the pickup, one appends the mean
 * of both channels. A cancelled run empties the output, so a caller sees no partial render.
 */
#include "capture/CaptureChain.h"

#include "app/CorvaneProcessor.h"
#include "app/OfflineRunner.h"
#include "engine/ParamIDs.h"

#include <algorithm>

namespace CaptureChain
{
namespace
{
// With blocks of 512 samples this is one call per 32768 samples, about 0.68 s of audio at 48 kHz.
constexpr int blocksPerProgressCall = 64;

// The body image's mix at 0 for the object's life, then back where it was.
class BodyImageOff
{
public:
    explicit BodyImageOff (CorvaneProcessor& processor)
        : mix (processor.parameters.getParameter (ParamIDs::bodyMix))
    {
        if (mix == nullptr)
            return;
        before = mix->getValue();
        // The parameter takes normalised values, so the mix of 0 is converted first; the value
        // kept in before is normalised already and goes back as it is.
        mix->setValueNotifyingHost (mix->convertTo0to1 (0.0f));
    }

    ~BodyImageOff()
    {
        if (mix != nullptr)
            mix->setValueNotifyingHost (before);
    }

    // A copy would put the mix back a second time, at the end of its own life.
    BodyImageOff (const BodyImageOff&) = delete;
    BodyImageOff& operator= (const BodyImageOff&) = delete;

private:
    juce::RangedAudioParameter* mix = nullptr;
    float before = 0.0f;
};
} // namespace

juce::Result render (CorvaneProcessor& processor, const std::vector<float>& pickup, double sampleRate,
                     std::vector<float>& chainOutput, const BodyCapture::Progress& progress)
{
    chainOutput.clear();
    if (pickup.empty())
        return juce::Result::fail ("the pickup recording holds no samples");
    // Written as a negation so that NaN, for which the comparison is false, is refused along with
    // zero and negative rates.
    if (! (sampleRate > 0.0))
        return juce::Result::fail ("the pickup recording has no sample rate");

    // Set before the processor is prepared: the first block plays it.
    const BodyImageOff bodyImageOff (processor);
    // Declared after bodyImageOff, so it is destroyed before the mix goes back, on the early
    // returns too.
    OfflineRunner runner (processor);
    if (! runner.prepare ({ sampleRate, blockSize, 1, 2 }))
        return juce::Result::fail ("the processor refuses one input and two output channels");

    const auto total = pickup.size();
    chainOutput.resize (total);
    auto blocksDone = 0;
    runner.beforeEachBlock = [&] (juce::int64 framesDone)
    {
        const auto done = std::min (static_cast<size_t> (framesDone), total);
        // Blocks 0, 64, 128 and so on call progress; the others go on without asking, so a cancel
        // is noticed only at those.
        return ! progress || blocksDone++ % blocksPerProgressCall != 0
               || progress (static_cast<double> (done) / static_cast<double> (total));
    };
    const auto playPickup = [&] (juce::AudioBuffer<float>& block, juce::int64 position, int numFrames)
    {
        block.copyFrom (0, 0, pickup.data() + position, numFrames);
    };
    // This iterator lives across all blocks, so chainOutput must keep its size until play returns.
    auto written = chainOutput.begin();
    const auto keepMean = [&] (const juce::AudioBuffer<float>& block, int startInBlock, int numFrames)
    {
        const auto* left = block.getReadPointer (0, startInBlock);
        const auto* right = block.getReadPointer (1, startInBlock);
        for (int i = 0; i < numFrames; ++i)
            *written++ = static_cast<float> (0.5 * (static_cast<double> (left[i]) + static_cast<double> (right[i])));
    };

    // Lined up with the pickup also when the capo's quality mode adds latency.
    const auto played = runner.play (static_cast<juce::int64> (total), playPickup, keepMean);
    runner.release();
    // The closing call with 1.0 can still cancel: a false there discards a complete render.
    if (! played || (progress && ! progress (1.0)))
    {
        chainOutput.clear();
        return juce::Result::fail ("cancelled");
    }
    return juce::Result::ok();
}
} // namespace CaptureChain
