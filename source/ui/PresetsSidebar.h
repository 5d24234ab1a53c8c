#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

// The preset browser laid over the editor: the five factory presets, the
// user's preset files (load, delete), and saving the current settings under
// a typed name. It works only through the parameter tree.
class PresetsSidebar final : public juce::Component
{
public:
    explicit PresetsSidebar (juce::AudioProcessorValueTreeState& parameterTree);
    ~PresetsSidebar() override;

    // The preset's name, after its values were loaded, or saved as a preset.
    std::function<void (const juce::String&)> onPresetLoaded, onPresetSaved;
    std::function<void()> onCloseRequested;

    // Asked before a preset is deleted for good, where the system has no
    // trash to move it to, and before a save replaces a preset of the same
    // name; each calls the continuation when the user agrees. The defaults
    // ask in a dialog.
    std::function<void (const juce::File&, std::function<void()>)> confirmPermanentDelete, confirmReplace;

    // What a user preset keeps beside the parameters (the files that voice
    // the chain): added to the tree a save writes, and restored from the
    // tree a load read, which returns a line for each file that could not
    // be loaded. Unset, presets hold the parameters only.
    std::function<void (juce::ValueTree&)> addToSavedPreset;
    std::function<juce::StringArray (const juce::ValueTree&)> restoreFromLoadedPreset;

    void loadFactoryPreset (const juce::String& name);
    void loadUserPreset (const juce::File& file, const juce::String& name);
    // Saves under the typed name, made a legal file name first; the name
    // field keeps a name that cannot be used, with the reason shown.
    void saveCurrentPreset();
    void deleteUserPreset (const juce::File& file);

    // The line above the name field: what the last load or save did, or why
    // it failed.
    const juce::String& getMessage() const noexcept { return message; }
    bool isMessageError() const noexcept { return messageIsError; }

    // The scrolling list of presets.
    class ContentComponent final : public juce::Component
    {
    public:
        explicit ContentComponent (PresetsSidebar& sidebar);

        void rebuild();
        void paint (juce::Graphics& g) override;
        void resized() override;

        int getContentHeight() const noexcept { return contentHeight; }
        const juce::StringArray& getUserPresetNames() const noexcept { return userPresetNames; }

    private:
        PresetsSidebar& owner;
        int factoryHeaderY = 0, separatorY = 196, userHeaderY = 208, contentHeight = 100;
        std::vector<std::unique_ptr<juce::TextButton>> factoryButtons, userButtons;
        std::vector<std::unique_ptr<juce::ImageButton>> deleteButtons;
        juce::StringArray userPresetNames;
    };

    std::unique_ptr<ContentComponent> content;

    juce::Rectangle<float> getPanelBounds() const noexcept { return panelBounds; }
    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void showMessage (const juce::String& text, bool isError);
    void writePreset (const juce::File& file);

    juce::AudioProcessorValueTreeState* parameters;
    juce::String message;
    bool messageIsError = false;
    juce::Rectangle<int> messageBounds;
    juce::Rectangle<float> panelBounds;
    juce::Viewport viewport;
    juce::TextEditor nameEditor;
    juce::TextButton saveButton { "Save Current Preset" };
    juce::TextButton closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsSidebar)
};
