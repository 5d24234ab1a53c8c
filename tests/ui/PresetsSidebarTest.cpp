/*
 * These tests run the presets sidebar against a real folder on disk and a live processor. A save
 * goes from the name field through cleaning and a possible replace question to an XML file and the
 * rebuilt list; a load goes from a file into the processor's parameters and then reports the name
 * through onPresetLoaded. The fixture's callbacks stand in for the dialogs and the surrounding
 * editor and record what they were told. The presets folder and the trash outlive a test, so they
 * are cleared before the next one starts.
 */
#include "TestSupport.h"
#include "engine/ParamIDs.h"
#include "app/FactoryPresets.h"
#include "app/PresetFiles.h"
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
    // Clears both directories at the start as well, so files left by an interrupted run cannot
    // change the result. The presets folder is not created again: several tests rely on it being
    // absent until something is saved.
    Sidebar()
    {
        PresetFiles::folder().deleteRecursively();
        trash().deleteRecursively();
        sidebar.onPresetLoaded = [this] (const juce::String& name) { loaded.add (name); };
        sidebar.onCloseRequested = [this] { ++closeRequests; };
        // Answers at once where a dialog would wait. Saying no means never calling replace; the
        // sidebar gets no other reply.
        sidebar.confirmReplace = [this] (const juce::File& file, std::function<void()> replace)
        {
            replaceQuestions.add (file.getFileName());
            if (agreeToReplace)
                replace();
        };
        sidebar.setBounds (0, 0, 400, 500);
    }

    ~Sidebar() override { PresetFiles::folder().deleteRecursively(); }

    // Whether this directory exists decides how a delete goes: with it the file is moved here,
    // without it the sidebar asks first. The constructor removes it, so a test that wants a trash
    // has to create it.
    static juce::File trash() { return juce::File ("~/.local/share/Trash/files"); }

    // Goes through the name field, so the name is cleaned and checked as typed text would be, and
    // a refused name can be read back from the field.
    void saveAs (const juce::String& name)
    {
        sidebar.getNameEditor().setText (name);
        sidebar.saveCurrentPreset();
    }

    CorvaneProcessor processor;
    // Works on the processor's parameters, so it is declared after the processor and destroyed
    // before it.
    PresetsSidebar sidebar { processor.parameters };
    juce::StringArray loaded, replaceQuestions;
    bool agreeToReplace = true;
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

    // The values are read back instead of taken as 0.37, because a stepped parameter can settle on
    // a nearby value.
    std::vector<float> before;
    for (auto* parameter : processor.getParameters())
        before.push_back (parameter->getValue());

    sidebar.loadFactoryPreset ("Gritty Voss");
    ASSERT_EQ (loaded, juce::StringArray ("Gritty Voss"));

    const auto& parameters = processor.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto id = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i])->paramID;
        // The preset's own ten are skipped here, and six of them are checked by value below. The
        // index works for both lists because they are filled in the same order.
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
    // The spaces around the name are trimmed, so the file is Mine.xml. The field is emptied only
    // after a save that worked.
    saveAs ("  Mine ");
    EXPECT_TRUE (PresetFiles::folder().getChildFile ("Mine.xml").existsAsFile());
    EXPECT_TRUE (sidebar.getNameEditor().isEmpty());
    EXPECT_EQ (sidebar.content->getUserPresetNames(), juce::StringArray ("Mine"));
    // One user preset adds 40 to the content's height, from 250 to 290.
    EXPECT_EQ (sidebar.content->getContentHeight(), 290);

    setParameter (processor, ParamIDs::body, 0.2f);
    saveAs ("Mine");   // replaces, once the player agrees
    EXPECT_EQ (replaceQuestions, juce::StringArray ("Mine.xml"));
    EXPECT_EQ (sidebar.content->getUserPresetNames(), juce::StringArray ("Mine"));
    EXPECT_EQ (sidebar.getMessage(), "Saved \"Mine\"");

    // A third value, so the load has to bring back 0.2: 0.9 would mean the second save wrote
    // nothing, 0.5 that the load did nothing.
    setParameter (processor, ParamIDs::body, 0.5f);
    sidebar.loadUserPreset (PresetFiles::folder().getChildFile ("Mine.xml"), "Mine");
    EXPECT_NEAR (getParameter (processor, ParamIDs::body), 0.2f, 1e-3f);
    // A single entry after two saves and one load: saving does not report a preset as loaded.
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

    // The files were written behind the sidebar's back, so the list has to be rebuilt to see them.
    sidebar.content->rebuild();
    // A file without the extension, one with another extension and a directory called sub.xml are
    // left out. Just the last extension is cut off, so my.preset.xml is listed as my.preset.
    EXPECT_EQ (sidebar.content->getUserPresetNames(), juce::StringArray ({ "A", "b", "my.preset" }));
}

// Names are checked as they will be saved: after cleaning. A refusal keeps
// the typed name in its field and says why.
TEST_F (Sidebar, RefusesFactoryNamesEmptyNamesAndNamesThatCleanToNothing)
{
    // The check ignores case and outer spaces and runs on the cleaned name: "Default Voss?" loses
    // its question mark and then matches a factory preset. A name with nothing left after cleaning
    // gets a different message from one left blank.
    const std::pair<const char*, const char*> cases[] = {
        { "default voss", "is a factory preset" }, { "  GENTLE VOSS  ", "is a factory preset" },
        { "Default Voss?", "\"Default Voss\" is a factory preset" }, { "Gritty Voss.", "is a factory preset" },
        { "", "Type a name" }, { "   ", "Type a name" }, { "...", "cannot name a file" }, { "?*", "cannot name a file" },
    };
    for (const auto& [name, why] : cases)
    {
        saveAs (name);
        EXPECT_TRUE (sidebar.isMessageError()) << name;
        EXPECT_TRUE (sidebar.getMessage().contains (why)) << name << ": " << sidebar.getMessage();
        EXPECT_EQ (sidebar.getNameEditor().getText(), name);
    }
    // The refusals come before anything is written, so even the folder has not been created.
    EXPECT_FALSE (PresetFiles::folder().exists());
    EXPECT_TRUE (sidebar.content->getUserPresetNames().isEmpty());
}

// Different typed names can clean to the same file: a save that would
// replace one asks first, and a "no" leaves the file as it was.
TEST_F (Sidebar, ASaveThatWouldReplaceAPresetAsksFirst)
{
    setParameter (processor, ParamIDs::body, 0.9f);
    saveAs ("Drop D tight 2");
    const auto file = PresetFiles::folder().getChildFile ("Drop D tight 2.xml");
    const auto original = file.loadFileAsString();
    ASSERT_TRUE (replaceQuestions.isEmpty());

    agreeToReplace = false;
    // The changed value makes the outcome visible: had the file been written in spite of the "no",
    // its text would differ from the original.
    setParameter (processor, ParamIDs::body, 0.1f);
    // Cleaning drops the colon, the comma and the hash, which leads to the file saved above.
    saveAs ("Drop D: tight, #2");
    EXPECT_EQ (replaceQuestions, juce::StringArray ("Drop D tight 2.xml"));
    EXPECT_EQ (file.loadFileAsString(), original);
    EXPECT_EQ (sidebar.getNameEditor().getText(), "Drop D: tight, #2");

    agreeToReplace = true;
    // The question mark is dropped, so this is the same file again. The body is still 0.1, so the
    // agreed save must change the text.
    saveAs ("Drop D tight 2?");
    EXPECT_NE (file.loadFileAsString(), original);
    EXPECT_EQ (sidebar.content->getUserPresetNames(), juce::StringArray ("Drop D tight 2"));
    EXPECT_TRUE (sidebar.getNameEditor().isEmpty());
}

TEST_F (Sidebar, NamesNeverLeaveThePresetsFolder)
{
    const auto folder = PresetFiles::folder();
    for (const auto* name : { "../x", "a/b", "a\\b", "..", "/etc/passwd", "tab\there", "C:\\evil" })
    {
        const auto file = PresetFiles::fileFor (name);
        // fileFor answers with an empty File when no usable name is left, as for "..", so just the
        // other results are checked for their parent.
        if (file != juce::File())
        {
            EXPECT_EQ (file.getParentDirectory(), folder) << name;
        }
        saveAs (name);
    }
    EXPECT_FALSE (folder.getParentDirectory().getChildFile ("x.xml").exists());
    // The search starts two levels above the presets folder and goes through its subfolders, so a
    // file that escaped to a neighbouring directory is found too.
    for (const auto& entry : juce::RangedDirectoryIterator (folder.getParentDirectory().getParentDirectory(), true, "*.xml"))
        EXPECT_EQ (entry.getFile().getParentDirectory(), folder) << entry.getFile().getFullPathName();
    EXPECT_EQ (PresetFiles::fileFor (".."), juce::File());
    // A separator becomes a space instead of being dropped, so "a/b" is saved as "a b.xml".
    EXPECT_EQ (PresetFiles::fileFor ("a/b").getFileName(), "a b.xml");
}

TEST_F (Sidebar, DeletingMovesThePresetToTheTrash)
{
    // Needed for the move: without this directory the sidebar would ask about a permanent delete
    // instead.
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
    // Keeps the callback instead of running it, so the test can look at the file between the
    // question and the answer. It captures locals by reference and must not be called after this
    // test ends.
    sidebar.confirmPermanentDelete = [&] (const juce::File& asked, std::function<void()> onConfirmed)
    {
        EXPECT_EQ (asked, file);
        deleteForGood = std::move (onConfirmed);
    };

    sidebar.deleteUserPreset (file);
    EXPECT_TRUE (file.existsAsFile());   // nothing happens until the user agrees
    ASSERT_TRUE (deleteForGood != nullptr);
    // Agreeing both removes the file and refreshes the list.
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
    // The text stops inside the PARAM tag. Its 0.9 differs from the 0.33 set above, so a partly
    // applied file would show.
    ASSERT_TRUE (broken.replaceWithText ("<Parameters><PARAM id=\"body\" value=\"0.9\""));

    const auto pipe = folder.getChildFile ("Pipe.xml");
    ASSERT_TRUE (TestSupport::makeNamedPipe (pipe));
    // An entity that names itself: the framework's parser recursed until the stack overflowed.
    const auto entity = folder.getChildFile ("Entity.xml");
    ASSERT_TRUE (entity.replaceWithText (R"(<!DOCTYPE Parameters [<!ENTITY X "a&X;">]><Parameters><PARAM id="body" value="&X;"/></Parameters>)"));

    sidebar.loadUserPreset (entity, "Entity");
    sidebar.loadUserPreset (broken, "Broken");
    sidebar.loadUserPreset (folder.getChildFile ("Gone.xml"), "Gone");
    sidebar.loadUserPreset (pipe, "Pipe");   // would block a reader for ever
    // A directory in place of a file has to fail like the others.
    sidebar.loadUserPreset (folder, "Folder");
    EXPECT_NEAR (getParameter (processor, ParamIDs::body), 0.33f, 1e-3f);
    // None of them is named as loaded: the header keeps what it showed, and
    // the values are not taken for a preset's.
    EXPECT_TRUE (loaded.isEmpty());
    EXPECT_TRUE (sidebar.isMessageError());
    // A failure replaces the message before it, so the last attempt is the one named.
    EXPECT_TRUE (sidebar.getMessage().startsWith ("\"Folder\" could not be loaded")) << sidebar.getMessage();
}

TEST_F (Sidebar, PanelSitsInTheMiddleAndAClickOutsideCloses)
{
    // The panel takes 85 % of 400 by 500, which is 340 by 425. The margins are 30 at the left and
    // 37.5 at the top, rounded down to 37.
    EXPECT_EQ (sidebar.getPanelBounds(), juce::Rectangle<float> (30.0f, 37.0f, 340.0f, 425.0f));

    const auto press = [&] (float x, float y) { TestSupport::pressAt (sidebar, x, y); };
    press (200.0f, 200.0f);
    EXPECT_EQ (closeRequests, 0);
    press (10.0f, 10.0f);
    // The panel runs from 30 to 30 + 340 = 370, and that end no longer belongs to it. Together
    // with the press at (10, 10) this makes two close requests.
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
    // The file's root is MyPreset, yet the processor's tree keeps its own type.
    EXPECT_EQ (processor.parameters.state.getType().toString(), "Parameters");
    EXPECT_NEAR (getParameter (processor, ParamIDs::inputGain), 7.0f, 1e-3f);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    // A second processor plays the next start: the three values must survive being saved by one
    // and read by the other.
    CorvaneProcessor nextStart;
    nextStart.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_NEAR (getParameter (nextStart, ParamIDs::inputGain), 7.0f, 1e-3f);
    EXPECT_NEAR (getParameter (nextStart, ParamIDs::bypass), 1.0f, 1e-3f);
    EXPECT_NEAR (getParameter (nextStart, ParamIDs::body), 0.8f, 1e-3f);
}
