/*
 * Takes a recording through checks, the chain's render and the design or fit of the image, all on
 * the job's own thread. The callbacks made by stage carry progress out and the request to stop in.
 */
#include "capture/CaptureJob.h"

#include "capture/CaptureChain.h"
#include "app/CorvaneProcessor.h"

#include <utility>

CaptureJob::CaptureJob (std::vector<float> pickupSamples, std::vector<float> microphoneSamples, double sampleRate,
                        std::unique_ptr<CorvaneProcessor> chainToPlay, const ReferenceSpectrum* acousticToFit)
    : juce::Thread ("Body Image Capture"), chain (std::move (chainToPlay)), acoustic (acousticToFit)
{
    pickup = { "PICKUP", std::move (pickupSamples), sampleRate, 0.0 };
    microphone = { "MIC", std::move (microphoneSamples), sampleRate, 0.0 };
}

CaptureJob::~CaptureJob()
{
    // Waits without a time limit: the thread uses the members, which are destroyed right after
    // this body.
    stopThread (-1);
}

void CaptureJob::run()
{
    outcome = work();
    progress = 1.0;
    // Set last, since the outcome has no lock: a thread that reads done as true also sees the
    // finished outcome.
    done = true;
}

BodyCapture::Outcome CaptureJob::work()
{
    BodyCapture::Outcome failed;
    BodyCapture::measureClipping (pickup);
    if (! isFit())
        BodyCapture::measureClipping (microphone);
    if (failed.result = isFit() ? BodyCapture::checkRecording (pickup) : BodyCapture::checkRecordings (pickup, microphone);
        failed.result.failed())
        return failed;

    const auto stage = [this] (double from, double share)
    {
        return [this, from, share] (double fraction)
        {
            // Maps a step's own 0 to 1 onto its share of the whole: the design starts at 0.4 with
            // share 0.6, so half-way through it shows 0.4 + 0.6 * 0.5 = 0.7.
            progress = from + share * fraction;
            return ! threadShouldExit();
        };
    };

    std::vector<float> chainOutput;
    if (failed.result = CaptureChain::render (*chain, pickup.samples, pickup.sampleRate, chainOutput,
                                              stage (0.0, renderShare));
        failed.result.failed())
        return failed;
    // A stop can arrive after the render's last progress call; this keeps the design from
    // starting.
    if (threadShouldExit())
        return { juce::Result::fail ("cancelled"), {}, {} };

    if (isFit())
        return BodyCapture::fitImage (chainOutput, pickup.sampleRate, *acoustic, stage (renderShare, 1.0 - renderShare));
    return BodyCapture::designImage (chainOutput, microphone.samples, pickup.sampleRate,
                                     stage (renderShare, 1.0 - renderShare));
}
