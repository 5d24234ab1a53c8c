#include "app/SettingsBackup.h"

#include <juce_data_structures/juce_data_structures.h>

#include <filesystem>

namespace SettingsBackup
{
namespace
{
// Read as the wrapper reads it (either of the framework's formats), without
// ever writing it back.
bool frameworkReads (const juce::File& settingsFile)
{
    juce::PropertiesFile::Options options;
    options.doNotSave = true;
    return juce::PropertiesFile (settingsFile, options).isValidFile();
}

std::filesystem::path pathOf (const juce::File& file)
{
    return std::filesystem::path (file.getFullPathName().toStdString());
}
} // namespace

juce::File backupFor (const juce::File& settingsFile, int n)
{
    return settingsFile.getSiblingFile (settingsFile.getFileName() + ".unreadable-" + juce::String (n));
}

juce::String keepIfUnreadable (const juce::File& settingsFile)
{
    std::error_code error;
    if (! std::filesystem::is_regular_file (pathOf (settingsFile), error) || frameworkReads (settingsFile))
        return {};

    // A hard link claims a name only while it is free, so even two instances
    // starting at once never replace a backup; where the file system has no
    // hard links the file is moved to a name found free just before.
    for (int n = 1; n <= 1000; ++n)
    {
        const auto backup = backupFor (settingsFile, n);
        if (std::filesystem::exists (std::filesystem::symlink_status (pathOf (backup), error)))
            continue;

        std::filesystem::create_hard_link (pathOf (settingsFile), pathOf (backup), error);
        if (! error)
        {
            // Should the original stay, the wrapper replaces it at exit: the
            // backup holds its bytes all the same.
            settingsFile.deleteFile();
            return "Settings unreadable, kept as " + backup.getFileName();
        }
        if (error == std::errc::file_exists)
            continue;
        if (settingsFile.moveFileTo (backup))
            return "Settings unreadable, kept as " + backup.getFileName();
        break;
    }
    return "Settings unreadable; no copy could be kept beside " + settingsFile.getFullPathName();
}
} // namespace SettingsBackup
