#include "app/PresetFiles.h"
#include "app/UserFolders.h"

#include "io/StateDocument.h"
#include "app/StateParameters.h"
#include "io/SafeOutputFile.h"

#include <algorithm>

namespace PresetFiles
{
juce::File folder()
{
    return UserFolders::presets();
}

std::vector<juce::File> list()
{
    std::vector<juce::File> files;
    const auto presets = folder();
    if (! presets.isDirectory())
        return files;

    for (const auto& entry : juce::RangedDirectoryIterator (presets, false, "*.xml", juce::File::findFiles))
        files.push_back (entry.getFile());
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });
    return files;
}

juce::String displayName (const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}

juce::String cleanName (const juce::String& typedName)
{
    juce::String name;
    for (const auto c : typedName)
        if (c >= 0x20 && c != 0x7F)
            name << juce::String::charToString (c);

    name = juce::File::createLegalFileName (name.replaceCharacters ("/\\", "  ")).trim();
    while (name.startsWithChar ('.') || name.endsWithChar ('.'))
        name = name.trimCharactersAtStart (".").trimCharactersAtEnd (".").trim();
    return name;
}

juce::File fileFor (const juce::String& typedName)
{
    const auto name = cleanName (typedName);
    if (name.isEmpty())
        return {};

    const auto presets = folder();
    const auto file = presets.getChildFile (name + ".xml");
    return file.getParentDirectory() == presets ? file : juce::File();
}

juce::Result save (juce::AudioProcessorValueTreeState& parameters, const juce::File& file)
{
    return save (parameters.copyState(), file);
}

juce::Result save (const juce::ValueTree& tree, const juce::File& file)
{
    const auto xml = tree.createXml();
    if (xml == nullptr)
        return juce::Result::fail ("the settings could not be read");
    if (const auto folderMade = file.getParentDirectory().createDirectory(); folderMade.failed())
        return folderMade;
    // A failure leaves an older preset of that name whole.
    const auto text = xml->toString();
    if (const auto saved = SafeOutputFile::replaceWithData (file, text.toRawUTF8(), text.getNumBytesAsUTF8()); saved.failed())
        return juce::Result::fail ("cannot write " + file.getFullPathName() + ": " + saved.getErrorMessage());
    return juce::Result::ok();
}

bool load (juce::AudioProcessorValueTreeState& parameters, const juce::File& file)
{
    // Preset files come from anywhere: read them as carefully as saved states
    // (and only regular files: a pipe or a device would block or never end).
    juce::MemoryBlock content;
    if (StateDocument::loadFile (file, content).failed())
        return false;
    const auto xml = StateDocument::readText (content.getData(), content.getSize());
    if (xml == nullptr)
        return false;
    const auto loaded = juce::ValueTree::fromXml (*xml);
    if (! loaded.isValid())
        return false;

    // The values go into a tree of the processor's own type, whatever the
    // file's root is called: a tree of another type would be saved under
    // that name, and the next start would refuse the whole state.
    juce::ValueTree tree (parameters.state.getType());
    tree.copyPropertiesAndChildrenFrom (loaded, nullptr);
    StateParameters::complete (tree, parameters.processor, StateParameters::ValueForMissing::defaultValue);
    parameters.replaceState (tree);
    return true;
}
} // namespace PresetFiles
