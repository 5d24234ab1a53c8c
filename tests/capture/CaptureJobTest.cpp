/*
 * Runs capture jobs to their end on generated tones and checks what they hand back. A job that is
 * given an acoustic reference works from the pickup alone, so an empty microphone recording is
 * accepted; without a reference the same empty recording is refused. The tests start a job, poll
 * it until it is done and then read its outcome, which holds an image or an error message.
 */
#include "capture/CaptureJob.h"

#include "app/AcousticReferences.h"
#include "app/CorvaneProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
constexpr double rate = 48000.0;

// A tone of the given length, loud enough not to count as silence.
std::vector<float> tone (double seconds)
{
    std::vector<float> samples (static_cast<size_t> (seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.2f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * static_cast<double> (i) / rate));
    return samples;
}

const BodyCapture::Outcome& runToTheEnd (CaptureJob& job)
{
    job.start();
    // Polls for at most 1200 x 50 ms = 60 s, so a job that hangs ends in a failed check below
    // rather than an endless wait here.
    for (int waited = 0; waited < 1200 && ! job.isDone(); ++waited)
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_TRUE (job.isDone());
    return job.getOutcome();
}
} // namespace

// The take is never shorter than 10 s; what reaches a job otherwise (a
// recording kept and tried again) is refused as tambrel-capture refuses it.
TEST (CaptureJob, AFitRefusesAPickupTooShortAndNeedsNoMicrophone)
{
    const auto* steel = AcousticReferences::find ("steel");
    ASSERT_NE (steel, nullptr);
    CaptureJob job (tone (2.0), {}, rate, std::make_unique<CorvaneProcessor>(), steel);
    EXPECT_TRUE (job.isFit());
    const auto& outcome = runToTheEnd (job);
    EXPECT_EQ (outcome.result.getErrorMessage(), "PICKUP is 2.00 s long; at least 3 s of playing are needed");
    EXPECT_TRUE (job.getMicrophone().empty());
}

TEST (CaptureJob, AFitOfEnoughPlayingGivesAnImageWithoutAgreement)
{
    CaptureJob job (tone (4.0), {}, rate, std::make_unique<CorvaneProcessor>(), AcousticReferences::find ("nylon"));
    const auto& outcome = runToTheEnd (job);
    ASSERT_TRUE (outcome.result.wasOk()) << outcome.result.getErrorMessage();
    EXPECT_EQ (outcome.image.size(), 4096u);
    EXPECT_TRUE (outcome.report.octaveCoherence.empty());
    EXPECT_DOUBLE_EQ (job.getProgress(), 1.0);
}

TEST (CaptureJob, WithoutAnAcousticItStillNeedsTheMicrophone)
{
    // No reference is passed, so the empty microphone is compared with the 4 s pickup: a
    // difference of 4000 ms.
    CaptureJob job (tone (4.0), {}, rate, std::make_unique<CorvaneProcessor>());
    EXPECT_FALSE (job.isFit());
    const auto& outcome = runToTheEnd (job);
    EXPECT_TRUE (outcome.result.failed());
    EXPECT_EQ (outcome.result.getErrorMessage(), "the recordings differ in length by 4000 ms; they must be recorded at the same time");
}
