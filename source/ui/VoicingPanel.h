#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class VoicingLibrary;

// The voicing overlay: what shapes the sound beyond the knobs. The body
// image (the built-in steel-string and nylon-string images, the player's
// images in the "Images" folder beside the presets, or any WAV file), the
// neural model and the impulse response, each with what is loaded now and
// the ways to change it. Every failure is said in the panel, with its
// reason, and the previous choice stays.
class VoicingPanel final : public juce::Component
{
public:
    explicit VoicingPanel (VoicingLibrary& filesToShow);
    ~VoicingPanel() override;

    std::function<void()> onCloseRequested;
    // The "Capture your guitar" button: the editor opens the capture panel.
    std::function<void()> onCaptureRequested;

    // Shows what the chain plays now (called when the panel opens, and
    // after every change it makes).
    void refresh();

    // What the panel's controls do; public for drag and drop and tests.
    // Each says on the panel's message line what it did or why it failed.
    bool chooseImage (const juce::String& pathOrBuiltIn);   // "", BodyImage::nylonImage or a file
    void stepImage (int direction);                           // -1 / +1 through the Images folder
    bool loadModel (const juce::File& file);
    void clearModel();
    bool loadImpulseResponse (const juce::File& file);
    void clearImpulseResponse();

    // Says on the message line what the player must know that no control
    // of the panel did (a file a restored session could not load).
    void showProblem (const juce::String& text) { showMessage (text, true); }

    const juce::String& getMessage() const noexcept { return message; }
    // Back to the hint: the panel opened afresh has nothing to report.
    void clearMessage() { showMessage ({}, false); }
    bool isMessageError() const noexcept { return messageIsError; }

    // How a file is asked for: a title, the file patterns ("*.wav"), and what
    // to do with the file chosen (not called when the player cancels). By
    // default an asynchronous file chooser; tests answer themselves.
    std::function<void (const juce::String& title, const juce::String& patterns,
                        std::function<void (const juce::File&)> use)>
        askForFile;

    juce::Rectangle<float> getPanelBounds() const noexcept { return panelBounds; }

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void showMessage (const juce::String& text, bool isError);

    VoicingLibrary& voicing;
    juce::Rectangle<float> panelBounds;
    juce::String message;
    bool messageIsError = false;

    struct Controls;
    std::unique_ptr<Controls> controls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoicingPanel)
};
