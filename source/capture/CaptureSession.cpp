/*
 * Runs a capture as a set of phases driven from outside. record() starts a take in the processor,
 * and repeated calls to update() collect it, hand it to a CaptureJob with a second chain, and
 * watch that job until finish() sets the outcome. Saving, keeping recordings and comparing then
 * read from the job, which stays alive until the next record() or cancel(). A comparison swaps the
 * live body image, so the paths that drop an unsaved capture first put the earlier image back.
 */
#include "capture/CaptureSession.h"

#include "app/AcousticReferences.h"
#include "capture/CaptureFiles.h"
#include "capture/CaptureJob.h"
#include "dsp/CaptureVerdict.h"
#include "engine/BodyImage.h"
#include "engine/CaptureTake.h"
#include "app/CorvaneProcessor.h"
#include "engine/ParamIDs.h"
#include "io/ResponseFile.h"
#include "recorder/Recorder.h"
#include "app/VoicingFiles.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace
{
// The built-in acoustic's name as AcousticReferences knows it, and as a
// guitarist says it.
const char* acousticName (CaptureSession::Source source)
{
    return source == CaptureSession::Source::nylonAcoustic ? "nylon" : "steel";
}

juce::String acousticInWords (CaptureSession::Source source)
{
    return source == CaptureSession::Source::nylonAcoustic ? "a nylon-string classical guitar" : "a steel-string acoustic";
}
} // namespace

CaptureSession::CaptureSession (CorvaneProcessor& processorToCapture) : processor (processorToCapture)
{
    // The function captures this and reads the live processor's state when it is called, not when
    // it is set. Each call therefore gives a chain with the settings of that moment.
    makeChain = [this]
    {
        auto chain = std::make_unique<CorvaneProcessor>();
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        // The state goes in before bypass is set below; in the other order the loaded state could
        // overwrite the engaged setting.
        chain->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        // The image plays inside the acoustic chain only, so it is made for
        // the chain engaged, whatever the footswitch says now.
        if (auto* engaged = chain->parameters.getParameter (ParamIDs::bypass))
            engaged->setValueNotifyingHost (1.0f);
        return chain;
    };
}

CaptureSession::~CaptureSession()
{
    if (phase == Phase::recording)
        processor.captureTake().cancel();
    job.reset();
    // A saved image is left playing, because its path names a real file. An unsaved one exists
    // only in memory, so the earlier image returns.
    if (comparingCaptured && savedFile == juce::File())
        restorePrevious();
}

void CaptureSession::setLengthSeconds (double seconds)
{
    // Out-of-range lengths are clamped, not refused. record() reads the value once, so a change
    // during a take counts from the next one.
    lengthSeconds = juce::jlimit (CaptureTake::shortestSeconds, CaptureTake::longestSeconds, seconds);
}

juce::Result CaptureSession::setSource (Source newSource)
{
    // Choosing the source already set succeeds even while a capture runs, since it changes
    // nothing.
    if (newSource != source && (phase == Phase::recording || phase == Phase::computing))
        return juce::Result::fail ("A capture runs: cancel it first.");
    source = newSource;
    return juce::Result::ok();
}

juce::Result CaptureSession::record()
{
    if (phase == Phase::recording || phase == Phase::computing)
        return juce::Result::fail ("A capture runs: cancel it first.");

    const auto inputs = fitsAnAcoustic() ? CaptureTake::Inputs::pickupOnly : CaptureTake::Inputs::pickupAndMicrophone;
    // The take is started before anything is reset. If it cannot start, the last image, its
    // comparison and the phase all stay as they were.
    if (const auto started = processor.startCapture (lengthSeconds, inputs); started.failed())
        return started;

    // This must come before savedFile is cleared below: the test needs to know whether the
    // compared image was saved.
    if (comparingCaptured && savedFile == juce::File())
        restorePrevious();
    comparingCaptured = false;
    job.reset();
    savedFile = juce::File();
    refusal.clear();
    // The source is frozen for this take, so a setSource() after it has finished does not change
    // how its image is described.
    takeSource = source;
    phase = Phase::recording;
    return juce::Result::ok();
}

void CaptureSession::cancel()
{
    processor.captureTake().cancel();
    job.reset();
    if (comparingCaptured && savedFile == juce::File())
        restorePrevious();
    comparingCaptured = false;
    refusal.clear();
    phase = Phase::ready;
}

void CaptureSession::update()
{
    // The two phase tests follow each other without an else, so a job started in this call is also
    // polled in it. An interrupted take is dealt with before collecting, and collect() returning
    // false leaves the phase at recording for the next call to try again.
    if (phase == Phase::recording)
    {
        auto& take = processor.captureTake();
        if (take.getState() == CaptureTake::interrupted)
        {
            take.cancel();
            refusal = "The audio device restarted during the take: record again.";
            phase = Phase::refused;
            return;
        }

        std::vector<float> pickup, microphone;
        double sampleRate = 0.0;
        if (! take.collect (pickup, microphone, sampleRate))
            return;

        const auto fits = takeSource != Source::microphone;
        const auto* acoustic = fits ? AcousticReferences::find (acousticName (takeSource)) : nullptr;
        // No job exists on this path, as record() cleared it, so hasRecordings() stays false after
        // this refusal.
        if (fits && acoustic == nullptr)
        {
            refusal = "The built-in " + juce::String (acousticName (takeSource)) + " acoustic cannot be read: nothing to fit to.";
            phase = Phase::refused;
            return;
        }
        // The chain is made here, on the calling thread, before the job starts. A null acoustic
        // goes with a microphone take; otherwise it is the reference to fit to.
        job = std::make_unique<CaptureJob> (std::move (pickup), std::move (microphone), sampleRate, makeChain(), acoustic);
        job->start();
        phase = Phase::computing;
    }

    if (phase == Phase::computing && job->isDone())
        finish();
}

void CaptureSession::finish()
{
    // The job is kept even when it failed, which is what lets keepRecordings() write out a take
    // that gave no image.
    const auto& result = job->getOutcome().result;
    refusal = result.wasOk() ? juce::String() : result.getErrorMessage();
    phase = result.wasOk() ? Phase::finished : Phase::refused;
}

double CaptureSession::getProgress() const noexcept
{
    switch (phase)
    {
        case Phase::recording: return processor.captureTake().getProgress();
        case Phase::computing: return job->getProgress();
        case Phase::finished: return 1.0;
        case Phase::ready:
        case Phase::refused: break;
    }
    return 0.0;
}

const BodyCapture::Outcome* CaptureSession::getOutcome() const noexcept
{
    // The pointer leads into the job, so it goes stale at the next record() or cancel(). Callers
    // should fetch it anew and not store it.
    return phase == Phase::finished ? &job->getOutcome() : nullptr;
}

juce::StringArray CaptureSession::getVerdict() const
{
    const auto* outcome = getOutcome();
    if (outcome == nullptr)
        return {};
    return job->isFit() ? describeFit() : CaptureVerdict::describe (outcome->report.octaveCoherence);
}

// What a fit did, in a guitarist's words: what it aimed at, and where it
// lifts and cuts the most among the octave bands.
juce::StringArray CaptureSession::describeFit() const
{
    juce::StringArray lines;
    lines.add ("Fitted to " + acousticInWords (takeSource) + ", for the chain as it is set now.");

    const auto& report = job->getOutcome().report;
    // Starting from 0 dB means that only real lifts and cuts count, and a frequency left at 0
    // marks that none was found. With +3.2 dB at 125 Hz and -4.1 dB at 2000 Hz as the extremes,
    // the line reads "+3.2 dB at 125 Hz" and "-4.1 dB at 2 kHz"; if no band is cut, the line is
    // left out.
    double liftDb = 0.0, cutDb = 0.0;
    int liftHz = 0, cutHz = 0;
    for (const auto centreHz : BodyCapture::octaveBandCentresHz)
    {
        const auto nearest = std::min_element (report.curveFrequenciesHz.begin(), report.curveFrequenciesHz.end(),
                                               [centreHz] (double a, double b) { return std::abs (a - centreHz) < std::abs (b - centreHz); });
        const auto index = static_cast<size_t> (std::distance (report.curveFrequenciesHz.begin(), nearest));
        // Covers an empty frequency list as well as an image curve shorter than its frequencies;
        // such a band is skipped.
        if (nearest == report.curveFrequenciesHz.end() || index >= report.imageDb.size())
            continue;
        const auto db = report.imageDb[index];
        if (db > liftDb)
        {
            liftDb = db;
            liftHz = centreHz;
        }
        if (db < cutDb)
        {
            cutDb = db;
            cutHz = centreHz;
        }
    }
    const auto band = [] (int hertz) { return hertz >= 1000 ? juce::String (hertz / 1000) + " kHz" : juce::String (hertz) + " Hz"; };
    if (liftHz > 0 && cutHz > 0)
        lines.add ("Most lift: +" + juce::String (liftDb, 1) + " dB at " + band (liftHz) + "; most cut: "
                   + juce::String (cutDb, 1) + " dB at " + band (cutHz) + ".");
    return lines;
}

juce::Result CaptureSession::save (const juce::String& typedName)
{
    const auto* outcome = getOutcome();
    if (outcome == nullptr)
        return juce::Result::fail ("There is no image to save yet.");

    const auto file = CaptureFiles::imageFileFor (typedName);
    if (file == juce::File())
        return juce::Result::fail ("Name the image first.");
    // The session may overwrite its own last saved file, so saving twice under one name works. A
    // file from elsewhere is refused.
    if (file.exists() && file != savedFile)
        return juce::Result::fail ("An image named \"" + file.getFileNameWithoutExtension()
                                   + "\" exists: choose another name.");

    if (const auto written = CaptureFiles::writeWav (file, outcome->image, BodyCapture::imageSampleRate); written.failed())
        return written;
    savedFile = file;

    // What plays is now the file: a state or preset saved from here names it.
    if (comparingCaptured)
    {
        juce::String whyNot;
        processor.voicing().loadBodyImage (file.getFullPathName(), whyNot);
    }
    return juce::Result::ok();
}

bool CaptureSession::hasRecordings() const noexcept
{
    // A refusal alone is not enough: an interrupted take is refused too, but has no job and so
    // nothing to keep.
    return job != nullptr && job->isDone() && (phase == Phase::finished || phase == Phase::refused);
}

juce::Result CaptureSession::keepRecordings (const juce::String& typedName, juce::String& message)
{
    if (! hasRecordings())
        return juce::Result::fail ("There are no recordings to keep yet.");

    const auto folder = processor.recorder().getRecordingsFolder();
    const auto pickupFile = CaptureFiles::recordingFileFor (folder, typedName, "pickup");
    if (const auto written = CaptureFiles::writeWav (pickupFile, job->getPickup(), job->getSampleRate()); written.failed())
        return written;
    // A fit recorded the pickup alone, so there is no microphone file to write. The message is set
    // only once the writing has succeeded.
    if (job->isFit())
    {
        message = "Kept the recording as \"" + pickupFile.getFileName() + "\" in " + folder.getFullPathName() + ".";
        return juce::Result::ok();
    }
    const auto microphoneFile = CaptureFiles::recordingFileFor (folder, typedName, "mic");
    if (const auto written = CaptureFiles::writeWav (microphoneFile, job->getMicrophone(), job->getSampleRate());
        written.failed())
        return written;

    message = "Kept the recordings as \"" + pickupFile.getFileName() + "\" and \"" + microphoneFile.getFileName()
              + "\" in " + folder.getFullPathName() + ".";
    return juce::Result::ok();
}

juce::String CaptureSession::capturedImagePath() const
{
    if (savedFile != juce::File())
        return savedFile.getFullPathName();
    // The path serves as a label here: compare() passes the samples along with it, and nothing in
    // this class writes a file there.
    return VoicingFiles::imagesFolder().getChildFile ("Unsaved capture.wav").getFullPathName();
}

juce::Result CaptureSession::compare (bool captured)
{
    const auto* outcome = getOutcome();
    if (outcome == nullptr)
        return juce::Result::fail ("There is no image to compare yet.");
    // Without this, asking twice for the captured image would store it as the previous one, and
    // switching back would no longer reach the image that played before.
    if (captured == comparingCaptured)
        return juce::Result::ok();

    if (! captured)
    {
        restorePrevious();
        return juce::Result::ok();
    }

    previousImagePath = processor.voicing().getBodyImagePath();
    previousImage = processor.voicing().getBodyImageSamples();

    juce::String whyNot;
    auto samples = ResponseFile::fromSamples (capturedImagePath(), outcome->image, BodyCapture::imageSampleRate, whyNot);
    // On failure comparingCaptured stays false, so neither record() nor cancel() will try to undo
    // a swap that was not made.
    if (samples == nullptr || ! processor.voicing().loadBodyImage (capturedImagePath(), std::move (samples), whyNot))
        return juce::Result::fail ("The captured image cannot play: " + whyNot);
    comparingCaptured = true;
    return juce::Result::ok();
}

void CaptureSession::restorePrevious()
{
    juce::String whyNot;
    // A built-in image, or one whose samples were not held, is loaded again by its path. Otherwise
    // the samples kept by compare() are handed back with the path.
    if (BodyImage::isBuiltIn (previousImagePath) || previousImage == nullptr)
        processor.voicing().loadBodyImage (previousImagePath, whyNot);
    else
        processor.voicing().loadBodyImage (previousImagePath, previousImage, whyNot);
    comparingCaptured = false;
}

CaptureSession::Hearing CaptureSession::howTheImageIsHeard() const
{
    // A value of 0.5 or more means the chain is engaged, in line with the 1.0 set in makeChain.
    // This is tested first, so with the chain off and the mix at zero the answer is acousticOff.
    if (processor.parameters.getRawParameterValue (ParamIDs::bypass)->load() < 0.5f)
        return Hearing::acousticOff;
    // Anything below 1 counts as zero: a mix of 0.4 gives imageAtZero, 1.0 gives heard.
    if (processor.parameters.getRawParameterValue (ParamIDs::bodyMix)->load() < 1.0f)
        return Hearing::imageAtZero;
    return Hearing::heard;
}

bool CaptureSession::hasMicrophoneInput() const
{
    return processor.getTotalNumInputChannels() >= CaptureTake::numInputs;
}
