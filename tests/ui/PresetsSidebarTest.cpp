#include "TestSupport.h"
#include "engine/ParamIDs.h"
#include "ui/FactoryPresets.h"
#include "ui/PresetFiles.h"
#include "ui/PresetsSidebar.h"

#include <gtest/gtest.h>

#include <set>

using TestSupport::getParameter;
using TestSupport::setParameter;

namespace
{
// A sidebar on a fresh processor, with an empty presets folder.
class Sidebar : public testing::Test
{
protected:
    Sidebar()
    {
        PresetFiles::folder().deleteRecursively();
        trash().deleteRecursively();
        sidebar.onPresetLoaded = [this] (const juce::String& name) { loaded.add (name); };
        sidebar.onCloseRequested = [this] { ++closeRequests; };
        sidebar.setBounds (0, 0, 400, 500);
    }

    ~Sidebar() override { PresetFiles::folder().deleteRecursively(); }

    static juce::File trash() { return juce::File ("~/.local/share/Trash/files"); }

    void saveAs (const juce::String& name)
    {
        sidebar.getNameEditor().setText (name);
        sidebar.saveCurrentPreset();
    }

    CorvaneProcessor processor;
    PresetsSidebar sidebar { processor.parameters };
    juce::StringArray loaded;
    int closeRequests = 0;
};
} // namespace

TEST_F (Sidebar, FactoryPresetsSetExactlyTheirTenParameters)
{
    const std::set<juce::String> theirs { ParamIDs::inputGain, ParamIDs::outputGain, ParamIDs::attack, ParamIDs::body,
                                          ParamIDs::air, ParamIDs::brilliance, ParamIDs::bypass, ParamIDs::reverbOn,
                                          ParamIDs::piezoMic, ParamIDs::capo };
    // Everything away from its default first, so an untouched parameter shows.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.37f);

    std::vector<float> before;
    for (auto* parameter : processor.getParameters())
        before.push_back (parameter->getValue());

    sidebar.loadFactoryPreset ("Gritty Voss");
    ASSERT_EQ (loaded, juce::StringArray ("Gritty Voss"));

    const auto& parameters = processor.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto id = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i])->paramID;
        if (theirs.count (id) == 0)
        {
            EXPECT_EQ (parameters[i]->getValue(), before[static_cast<size_t> (i)]) << id;
        }
    }
    EXPECT_NEAR (getParameter (processor, ParamIDs::inputGain), 6.0f, 1e-3f);
    EXPECT_NEAR (getParameter (processor, ParamIDs::outputGain), -3.0f, 1e-3f);
    EXPECT_NEAR (getParameter (processor, ParamIDs::body), 0.7f, 1e-3f);
    EXPECT_EQ (getParameter (processor, ParamIDs::bypass), 1.0f);
    EXPECT_EQ (getParameter (processor, ParamIDs::piezoMic), 0.0f);
    EXPECT_EQ (getParameter (processor, ParamIDs::capo), 0.0f);
}

TEST_F (Sidebar, SavesListsLoadsAndOverwritesUserPresets)
{
    EXPECT_EQ (sidebar.content->getContentHeight(), 250);

    setParameter (processor, ParamIDs::body, 0.9f);
    saveAs ("  Mine ");
    EXPECT_TRUE (PresetFiles::folder().getChildFile ("Mine.xml").existsAsFile());
    EXPECT_TRUE (sidebar.getNameEditor().isEmpty());
    EXPECT_EQ (sidebar.content->getUserPresetNames(), juce::StringArray ("Mine"));
    EXPECT_EQ (sidebar.content->getContentHeight(), 290);

    setParameter (processor, ParamIDs::body, 0.2f);
    saveAs ("Mine");   // overwrites
    EXPECT_EQ (sidebar.content->getUserPresetNames(), juce::StringArray ("Mine"));

    setParameter (processor, ParamIDs::body, 0.5f);
    sidebar.loadUserPreset (PresetFiles::folder().getChildFile ("Mine.xml"), "Mine");
    EXPECT_NEAR (getParameter (processor, ParamIDs::body), 0.2f, 1e-3f);
    EXPECT_EQ (loaded, juce::StringArray ("Mine"));

    // The file is the framework's XML text with the parameters.
    const auto xml = juce::parseXML (PresetFiles::folder().getChildFile ("Mine.xml"));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Parameters"));
}

TEST_F (Sidebar, ListsPresetFilesInCaseInsensitiveOrder)
{
    const auto folder = PresetFiles::folder();
    ASSERT_TRUE (folder.createDirectory());
    for (const auto* name : { "b.xml", "A.xml", "my.preset.xml", "noextension", "c.txt" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("<Parameters/>"));
    ASSERT_TRUE (folder.getChildFile ("sub.xml").createDirectory());

    sidebar.content->rebuild();
    EXPECT_EQ (sidebar.content->getUserPresetNames(), juce::StringArray ({ "A", "b", "my.preset" }));
}

TEST_F (Sidebar, RefusesFactoryNamesAndEmptyNames)
{
    for (const auto* name : { "default voss", "  GENTLE VOSS  ", "", "   " })
        saveAs (name);
    EXPECT_FALSE (PresetFiles::folder().exists());
    EXPECT_TRUE (sidebar.content->getUserPresetNames().isEmpty());
}

TEST_F (Sidebar, NamesNeverLeaveThePresetsFolder)
{
    const auto folder = PresetFiles::folder();
    for (const auto* name : { "../x", "a/b", "a\\b", "..", "/etc/passwd", "tab\there", "C:\\evil" })
    {
        const auto file = PresetFiles::fileFor (name);
        if (file != juce::File())
        {
            EXPECT_EQ (file.getParentDirectory(), folder) << name;
        }
        saveAs (name);
    }
    EXPECT_FALSE (folder.getParentDirectory().getChildFile ("x.xml").exists());
    for (const auto& entry : juce::RangedDirectoryIterator (folder.getParentDirectory().getParentDirectory(), true, "*.xml"))
        EXPECT_EQ (entry.getFile().getParentDirectory(), folder) << entry.getFile().getFullPathName();
    EXPECT_EQ (PresetFiles::fileFor (".."), juce::File());
    EXPECT_EQ (PresetFiles::fileFor ("a/b").getFileName(), "a b.xml");
}

TEST_F (Sidebar, DeletingMovesThePresetToTheTrash)
{
    ASSERT_TRUE (trash().createDirectory());
    saveAs ("Old");
    const auto file = PresetFiles::folder().getChildFile ("Old.xml");
    const auto content = file.loadFileAsString();

    sidebar.deleteUserPreset (file);
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (trash().getChildFile ("Old.xml").loadFileAsString(), content);
    EXPECT_TRUE (sidebar.content->getUserPresetNames().isEmpty());
}

TEST_F (Sidebar, WithoutATrashDeletingAsksFirst)
{
    saveAs ("Keep");
    const auto file = PresetFiles::folder().getChildFile ("Keep.xml");
    std::function<void()> deleteForGood;
    sidebar.confirmPermanentDelete = [&] (const juce::File& asked, std::function<void()> onConfirmed)
    {
        EXPECT_EQ (asked, file);
        deleteForGood = std::move (onConfirmed);
    };

    sidebar.deleteUserPreset (file);
    EXPECT_TRUE (file.existsAsFile());   // nothing happens until the user agrees
    ASSERT_TRUE (deleteForGood != nullptr);
    deleteForGood();
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (sidebar.content->getUserPresetNames().isEmpty());
}

TEST_F (Sidebar, AnUnreadablePresetChangesNothingButReportsItsName)
{
    setParameter (processor, ParamIDs::body, 0.33f);
    const auto folder = PresetFiles::folder();
    ASSERT_TRUE (folder.createDirectory());
    const auto broken = folder.getChildFile ("Broken.xml");
    ASSERT_TRUE (broken.replaceWithText ("<Parameters><PARAM id=\"body\" value=\"0.9\""));

    const auto pipe = folder.getChildFile ("Pipe.xml");
    ASSERT_TRUE (TestSupport::makeNamedPipe (pipe));

    sidebar.loadUserPreset (broken, "Broken");
    sidebar.loadUserPreset (folder.getChildFile ("Gone.xml"), "Gone");
    sidebar.loadUserPreset (pipe, "Pipe");   // would block a reader for ever
    sidebar.loadUserPreset (folder, "Folder");
    EXPECT_NEAR (getParameter (processor, ParamIDs::body), 0.33f, 1e-3f);
    EXPECT_EQ (loaded, juce::StringArray ({ "Broken", "Gone", "Pipe", "Folder" }));
}

TEST_F (Sidebar, PanelSitsInTheMiddleAndAClickOutsideCloses)
{
    EXPECT_EQ (sidebar.getPanelBounds(), juce::Rectangle<float> (30.0f, 37.0f, 340.0f, 425.0f));

    const auto press = [&] (float x, float y) { TestSupport::pressAt (sidebar, x, y); };
    press (200.0f, 200.0f);
    EXPECT_EQ (closeRequests, 0);
    press (10.0f, 10.0f);
    press (370.0f, 200.0f);   // the right edge is outside
    EXPECT_EQ (closeRequests, 2);
}

// A preset file written by hand or by another program may call its root
// anything: its values load into the processor's own tree, so the state
// saved at exit is still one the next start accepts.
TEST_F (Sidebar, APresetWithAnotherRootLoadsItsValuesAndKeepsTheStateReadable)
{
    const auto folder = PresetFiles::folder();
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("Mine.xml");
    ASSERT_TRUE (file.replaceWithText ("<MyPreset><PARAM id=\"inputGain\" value=\"7\"/><PARAM id=\"bypass\" value=\"1\"/>"
                                       "<PARAM id=\"body\" value=\"0.8\"/></MyPreset>"));

    sidebar.loadUserPreset (file, "Mine");
    EXPECT_EQ (processor.parameters.state.getType().toString(), "Parameters");
    EXPECT_NEAR (getParameter (processor, ParamIDs::inputGain), 7.0f, 1e-3f);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    CorvaneProcessor nextStart;
    nextStart.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_NEAR (getParameter (nextStart, ParamIDs::inputGain), 7.0f, 1e-3f);
    EXPECT_NEAR (getParameter (nextStart, ParamIDs::bypass), 1.0f, 1e-3f);
    EXPECT_NEAR (getParameter (nextStart, ParamIDs::body), 0.8f, 1e-3f);
}
