#include "app/SettingsBackup.h"

#include "io/FreeFileName.h"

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
    const auto kept = FreeFileName::claimFirst (1, 1000, [&settingsFile] (int n)
    {
        const auto backup = backupFor (settingsFile, n);
        std::error_code failure;
        if (std::filesystem::exists (std::filesystem::symlink_status (pathOf (backup), failure)))
            return FreeFileName::Claim::taken;

        std::filesystem::create_hard_link (pathOf (settingsFile), pathOf (backup), failure);
        if (! failure)
        {
            // Should the original stay, the wrapper replaces it at exit: the
            // backup holds its bytes all the same.
            settingsFile.deleteFile();
            return FreeFileName::Claim::claimed;
        }
        if (failure == std::errc::file_exists)
            return FreeFileName::Claim::taken;
        return settingsFile.moveFileTo (backup) ? FreeFileName::Claim::claimed : FreeFileName::Claim::failed;
    });
    if (kept)
        return "Settings unreadable, kept as " + backupFor (settingsFile, *kept).getFileName();
    return "Settings unreadable; no copy could be kept beside " + settingsFile.getFullPathName();
}
} // namespace SettingsBackup
