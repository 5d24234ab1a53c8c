// A saved preset replaces an older one as every finished file does.

#include "app/PresetFiles.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST (PresetFiles, ASavedPresetReplacesTheOldOneWholeAndALinkStaysALink)
{
    const TestSupport::ScratchFolder scratch;
    juce::ValueTree tree ("Parameters");
    tree.setProperty ("bodyImage", "built-in:nylon", nullptr);

    // A preset kept elsewhere and linked into the folder stays where it is.
    const auto elsewhere = scratch.file ("elsewhere.xml"), linked = scratch.file ("Presets/Mine.xml");
    ASSERT_TRUE (elsewhere.replaceWithText ("<Parameters/>"));
    ASSERT_TRUE (linked.getParentDirectory().createDirectory());
    ASSERT_TRUE (elsewhere.createSymbolicLink (linked, true));

    ASSERT_TRUE (PresetFiles::save (tree, linked).wasOk());
    EXPECT_TRUE (linked.isSymbolicLink());
    const auto saved = juce::parseXML (elsewhere);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("bodyImage"), "built-in:nylon");

    // A name taken by a folder is refused with the reason, and stays.
    const auto folder = scratch.file ("Presets/Folder.xml");
    ASSERT_TRUE (folder.createDirectory());
    const auto refused = PresetFiles::save (tree, folder);
    EXPECT_EQ (refused.getErrorMessage(), "cannot write " + folder.getFullPathName() + ": it is a folder");
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_TRUE (scratch.path().findChildFiles (juce::File::findFiles, true, ".tambrel-*").isEmpty());
}
