#pragma once

#include "ui/DarkSettingsLookAndFeel.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <functional>
#include <memory>

// The audio settings page laid over the editor: the framework's device
// selector of the standalone app and, where input and output could form a
// feedback loop, its "Mute audio input" switch. Inside a plug-in host it
// only says that the host is in charge. At its foot: Tambrel's version, its
// licence and what it is built with.
class AudioSettingsOverlay final : public juce::Component
{
public:
    AudioSettingsOverlay();
    ~AudioSettingsOverlay() override;

    std::function<void()> onCloseRequested;

    juce::Rectangle<float> getPanelBounds() const noexcept { return panelBounds; }
    bool showsFeedbackControls() const noexcept { return feedbackControlsShown; }
    const juce::Label& getAboutLabel() const noexcept { return aboutLabel; }

    // "Tambrel VERSION", the licence, and the libraries and fonts inside.
    static juce::String aboutText();

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::TextButton closeButton;
    DarkSettingsLookAndFeel settingsLnf;
    juce::Rectangle<float> panelBounds;
    std::unique_ptr<juce::AudioDeviceSelectorComponent> deviceSelector;
    juce::Viewport viewport;
    juce::Label hostLabel, feedbackLabel, aboutLabel;
    juce::ToggleButton muteInputToggle { "Mute audio input" };
    bool feedbackControlsShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSettingsOverlay)
};
