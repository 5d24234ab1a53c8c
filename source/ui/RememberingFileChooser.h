#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>

// The framework's file chooser, opened where the last file of its kind (its
// title) came from, asynchronously. One is open at a time.
class RememberingFileChooser
{
public:
    // owner: what the chosen file is for; a file chosen after it has gone is
    // not used.
    explicit RememberingFileChooser (juce::Component& owner);

    // firstFolder: where to open while no file of this kind has been chosen
    // (or its folder has gone); none for the framework's choice. use is not
    // called when the player cancels.
    void choose (const juce::String& title, const juce::String& patterns, const juce::File& firstFolder,
                 std::function<void (const juce::File&)> use);

private:
    juce::Component& owner;
    std::unique_ptr<juce::FileChooser> chooser;
    std::map<juce::String, juce::File> lastFolders;
};
