#pragma once

#include "capture/CaptureSession.h"
#include "ui/CaptureCurveView.h"
#include "ui/CaptureSourceSelector.h"
#include "ui/InputLevelMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CaptureTake;


// The capture overlay: makes a body image of the player's own guitar. On the
// left the take: what it is matched to (a microphone, or a built-in
// acoustic fitted from the pickup alone), both inputs' levels with their
// clip lamps, the length (10 .. 60 s), Record (Cancel while it runs) and
// the progress of the take and then of the computation; on the right what
// came of it: the image's curve, how well the two recordings agree per
// octave and what that means (for a fit, what it aimed at), a name to save
// it under into the Images folder, and A/B to hear it against the image
// that played before. Every refusal is said on the
// status line, with its reason. Nothing is recorded or written unless the
// player asks.
class CapturePanel final : public juce::Component, private juce::Timer
{
public:
    // The session to run and the inputs whose levels the meters show.
    CapturePanel (CaptureSession& sessionToRun, CaptureTake& inputsToShow);
    ~CapturePanel() override;

    std::function<void()> onCloseRequested;

    // The editor shows and hides the panel; hiding it drops a take or a
    // computation that runs (a finished one stays to be saved).
    void visibilityChanged() override;

    // What the controls do; public for tests.
    void record();
    void cancel();
    void save();
    void keepRecordings();
    void compare (bool captured);
    void setLengthSeconds (double seconds);
    void setSource (CaptureSession::Source source);
    void setImageName (const juce::String& name);

    CaptureSession& getSession() noexcept { return session; }
    const juce::String& getMessage() const noexcept { return message; }
    bool isMessageError() const noexcept { return messageIsError; }
    // Moves the session on and shows it, as the timer does.
    void poll();

    juce::Rectangle<float> getPanelBounds() const noexcept { return panelBounds; }

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;
    void showPhase();
    void showSource();
    void showMessage (const juce::String& text, bool isError);
    void showMeters (double secondsSinceLast);
    void warnAboutClipping();
    void showProgress (double newProgress);

    CaptureSession& session;
    CaptureTake& inputs;
    CaptureSession::Phase shownPhase = CaptureSession::Phase::ready;

    juce::TextButton closeButton;
    CaptureSourceSelector sourceSelector;
    juce::Label instructions, lengthCaption, lengthValue, progressText, keepNote, verdict;
    InputLevelMeter pickupMeter { juce::String::fromUTF8 ("INPUT 1 \xc2\xb7 PICKUP") };
    InputLevelMeter microphoneMeter { juce::String::fromUTF8 ("INPUT 2 \xc2\xb7 MICROPHONE") };
    juce::Slider lengthSlider;
    juce::TextButton recordButton { "Record" }, keepButton { "Keep recordings" };
    double progress = 0.0;
    CaptureCurveView curve;
    juce::TextEditor nameEditor;
    juce::TextButton saveButton { "Save" }, beforeButton { "A  before" }, capturedButton { "B  captured" };

    juce::Rectangle<float> panelBounds, recordCard, imageCard;
    juce::Rectangle<int> recordCaption, imageCaption, messageBounds, progressBounds;
    juce::String message;
    bool messageIsError = false, clipWarned = false;
    // Too short a card for the instructions: the status window says them.
    bool compact = false;
    double lastPollSeconds = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CapturePanel)
};
