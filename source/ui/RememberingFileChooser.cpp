/*
 * Opens a file dialog in the folder last used under the same title. choose() picks the starting
 * folder, and its callback records the new one before handing the file on.
 */
#include "ui/RememberingFileChooser.h"

#include <utility>

RememberingFileChooser::RememberingFileChooser (juce::Component& ownerComponent) : owner (ownerComponent) {}

void RememberingFileChooser::choose (const juce::String& title, const juce::String& patterns, const juce::File& firstFolder,
                                     std::function<void (const juce::File&)> use)
{
    // A title not seen before gets an empty entry here, which is no directory, so firstFolder is
    // used.
    auto start = lastFolders[title];
    if (! start.isDirectory())
        start = firstFolder;
    // Kept as a member because the dialog outlasts this call; assigning a new chooser destroys the
    // previous one.
    chooser = std::make_unique<juce::FileChooser> (title, start.isDirectory() ? start : juce::File(), patterns);

    // This chooser lives exactly as long as its owner.
    auto rememberAndUse = [this, title, use = std::move (use)] (const juce::File& file)
    {
        lastFolders[title] = file.getParentDirectory();
        use (file);
    };
    juce::Component::SafePointer<juce::Component> safeOwner (&owner);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safeOwner, rememberAndUse = std::move (rememberAndUse)] (const juce::FileChooser& finished)
                          {
                              // Cancelling gives an empty file, which leaves the remembered folder
                              // as it was.
                              const auto file = finished.getResult();
                              if (safeOwner != nullptr && file != juce::File())
                                  rememberAndUse (file);
                          });
}
