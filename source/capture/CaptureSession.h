#pragma once

#include "dsp/BodyCapture.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

class CaptureJob;
class CorvaneProcessor;
struct ResponseFile;

// A body-image capture as the capture panel runs it, on the message thread:
// a take of the two inputs (or of the pickup alone, for an image fitted to
// a built-in acoustic), the image computed from it off the audio and
// message threads, then, only as the player asks, the image saved into the
// "Images" folder, the recordings kept, and an A/B comparison of the image
// with the one that played before. The panel's timer calls update().
class CaptureSession
{
public:
    enum class Phase { ready, recording, computing, finished, refused };
    // What the image takes the pickup to: the microphone on input 2, or the
    // long-term sound of a built-in acoustic, for a player without one.
    enum class Source { microphone, steelAcoustic, nylonAcoustic };

    explicit CaptureSession (CorvaneProcessor& processorToCapture);
    // Drops a running take or computation; an image compared but never
    // saved gives way to the one that played before.
    ~CaptureSession();

    void setLengthSeconds (double seconds);
    double getLengthSeconds() const noexcept { return lengthSeconds; }

    // For the next take; refused while one runs or is computed. A finished
    // image stays to be heard and saved.
    juce::Result setSource (Source newSource);
    Source getSource() const noexcept { return source; }
    bool fitsAnAcoustic() const noexcept { return source != Source::microphone; }
    // What the running or last take is matched to (its image's source).
    Source getTakeSource() const noexcept { return takeSource; }

    // Starts a take (from ready, finished or refused); a refusal says why.
    juce::Result record();
    // Back to ready, whatever runs.
    void cancel();
    // Moves a completed take on to the computation, and a finished one on
    // to its outcome.
    void update();

    Phase getPhase() const noexcept { return phase; }
    // Of the take while recording, of the work while computing.
    double getProgress() const noexcept;
    // Why the last take gave no image (phase refused).
    const juce::String& getRefusal() const noexcept { return refusal; }
    // Once finished.
    const BodyCapture::Outcome* getOutcome() const noexcept;
    juce::StringArray getVerdict() const;

    // Once finished. Saves the image under a name into the Images folder (a
    // name in use is refused: nothing is replaced); the file then stands for
    // the image, also while it is compared.
    juce::Result save (const juce::String& typedName);
    const juce::File& getSavedFile() const noexcept { return savedFile; }
    // Whether a take was recorded and worked through (with or without an
    // image), so that its recordings can be kept.
    bool hasRecordings() const noexcept;
    // Writes the take's recordings (the pickup's alone after a fit) into
    // the recordings folder; the message names them.
    juce::Result keepRecordings (const juce::String& typedName, juce::String& message);
    // A/B: the captured image (true) or the image that played before.
    juce::Result compare (bool captured);
    bool isComparingCaptured() const noexcept { return comparingCaptured; }
    // Whether the captured image, once compared, is heard, or what keeps it
    // silent: the acoustic chain switched off, or the image mixed at 0 %.
    enum class Hearing { heard, acousticOff, imageAtZero };
    Hearing howTheImageIsHeard() const;
    // Whether the device gives the second input a capture needs.
    bool hasMicrophoneInput() const;

    // How the second processor that plays the pickup is made: by default a
    // new one holding the live processor's state.
    std::function<std::unique_ptr<CorvaneProcessor>()> makeChain;

private:
    void finish();
    void restorePrevious();
    juce::StringArray describeFit() const;
    juce::String capturedImagePath() const;

    CorvaneProcessor& processor;
    double lengthSeconds = 30.0;
    Source source = Source::microphone;
    Source takeSource = Source::microphone; // the running or last take's
    Phase phase = Phase::ready;
    juce::String refusal;
    std::unique_ptr<CaptureJob> job;
    juce::File savedFile;

    // The image that played when the comparison began.
    bool comparingCaptured = false;
    juce::String previousImagePath;
    std::shared_ptr<const ResponseFile> previousImage;
};
