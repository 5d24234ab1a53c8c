#include "TestSupport.h"
#include "app/SettingsBackup.h"

#include <gtest/gtest.h>

namespace
{
const char* const readableSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
</PROPERTIES>
)";

// The bytes of the text, an empty file included.
void write (const juce::File& file, const juce::String& text)
{
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (out.setPosition (0) && out.truncate().wasOk());
    out.writeText (text, false, false, nullptr);
}
} // namespace

// The framework's wrapper starts at its defaults when it cannot read the
// settings file, and wrote a fresh file over it at exit: the file is kept
// beside it first, under a number no older backup has.
TEST (SettingsBackup, AnUnreadableFileIsKeptUnderTheNextFreeNumber)
{
    const TestSupport::ScratchFolder scratch;
    const auto settings = scratch.file ("Tambrel.settings");
    const juce::String unreadable[] = {
        juce::String (readableSettings).substring (0, 60),   // cut short
        "garbage \x01\x02 not a settings file",
        "<SOMETHING/>",                                     // XML, but not settings
        "",
    };

    int number = 0;
    for (const auto& text : unreadable)
    {
        SCOPED_TRACE (text);
        write (settings, text);
        ASSERT_TRUE (settings.existsAsFile());
        ++number;
        const auto notice = SettingsBackup::keepIfUnreadable (settings);
        EXPECT_EQ (notice, "Settings unreadable, kept as Tambrel.settings.unreadable-" + juce::String (number));
        EXPECT_FALSE (settings.exists()) << "the wrapper writes a fresh file at exit";
        EXPECT_EQ (SettingsBackup::backupFor (settings, number).loadFileAsString(), text);
    }
    // Every earlier backup is as it was.
    for (int n = 1; n <= number; ++n)
        EXPECT_EQ (SettingsBackup::backupFor (settings, n).loadFileAsString(), unreadable[n - 1]) << n;

    // A number taken by anything, even a folder, is passed over.
    ASSERT_TRUE (SettingsBackup::backupFor (settings, number + 1).createDirectory());
    write (settings, "junk");
    EXPECT_EQ (SettingsBackup::keepIfUnreadable (settings), "Settings unreadable, kept as Tambrel.settings.unreadable-" + juce::String (number + 2));
}

TEST (SettingsBackup, AReadableOrMissingFileIsLeftAlone)
{
    const TestSupport::ScratchFolder scratch;
    const auto settings = scratch.file ("Tambrel.settings");
    EXPECT_EQ (SettingsBackup::keepIfUnreadable (settings), "");

    write (settings, readableSettings);
    EXPECT_EQ (SettingsBackup::keepIfUnreadable (settings), "");
    EXPECT_EQ (settings.loadFileAsString(), readableSettings);
    EXPECT_FALSE (SettingsBackup::backupFor (settings, 1).exists());

    // Not a regular file: the framework's wrapper never writes one.
    const auto folder = scratch.file ("Folder.settings");
    ASSERT_TRUE (folder.createDirectory());
    EXPECT_EQ (SettingsBackup::keepIfUnreadable (folder), "");
    EXPECT_TRUE (folder.isDirectory());
}
