/*
 * Turns the arguments into a Parsed, or throws a usage ToolError at the first thing it refuses.
 * The add methods reduce a tool's options to records of one shape, whose handlers take an array of
 * values, so parse needs a single path for them all. parse walks the arguments once, filling in
 * the shared options itself and passing the others to their handlers. Only after the walk does it
 * run the checks and count the files, since an option anywhere may change which files are wanted.
 * Options and checks must be added before parse is called.
 */
#include "ToolCommandLine.h"

#include "ToolError.h"

#include "app/FactoryPresets.h"

namespace
{
[[noreturn]] void usageError (const juce::String& message)
{
    throw ToolError (ToolError::Kind::usage, message);
}

juce::String presetNames()
{
    juce::StringArray names;
    for (const auto* name : FactoryPresets::names())
        names.add (juce::String ("\"") + name + "\"");
    return names.joinIntoString (", ");
}

// "OUT.png", "INPUT.wav and OUTPUT.wav", "PICKUP.wav, MIC.wav and OUT.wav".
juce::String listed (const juce::StringArray& names)
{
    if (names.size() < 2)
        return names.joinIntoString ("");
    juce::StringArray allButLast (names);
    allButLast.removeRange (names.size() - 1, 1);
    return allButLast.joinIntoString (", ") + " and " + names[names.size() - 1];
}

// Asked only of arguments that no option has taken as its value, so a value may itself start with
// "-".
bool isOption (const juce::String& argument)
{
    return argument.startsWithChar ('-');
}
} // namespace

ToolCommandLine::ToolCommandLine (juce::StringArray fileNamesInOrder)
    : fileNames (std::move (fileNamesInOrder))
{
}

void ToolCommandLine::add (Option option)
{
    // The options every tool shares are read by parse itself.
    jassert (find (option.name) == nullptr);
    // A tool's option under one of these names would never reach its handler, because parse deals
    // with them first.
    jassert (! juce::StringArray ({ "--help", "-h", "--version", "--preset", "--state", "--set" }).contains (option.name));
    options.push_back (std::move (option));
}

void ToolCommandLine::addFlag (const juce::String& name, std::function<void()> whenSeen, Files files)
{
    // With no values to take, the message for missing ones can stay empty: parse cannot run out of
    // arguments here.
    add ({ name, 0, {}, false, files, [seen = std::move (whenSeen)] (const juce::StringArray&) { seen(); }, {} });
}

void ToolCommandLine::addOption (const juce::String& name, std::function<void (const juce::String&)> whenSeen)
{
    add ({ name, 1, name + " needs a value", false, Files::needed,
           [seen = std::move (whenSeen)] (const juce::StringArray& values) { seen (values[0]); }, {} });
}

void ToolCommandLine::addOption (const juce::String& name, std::function<void (const juce::String&)> whenSeen,
                                 juce::StringArray fileNamesWhenGiven)
{
    // An empty list stands for the tool's own files, so passing one would change nothing.
    jassert (! fileNamesWhenGiven.isEmpty());
    add ({ name, 1, name + " needs a value", false, Files::needed,
           [seen = std::move (whenSeen)] (const juce::StringArray& values) { seen (values[0]); },
           std::move (fileNamesWhenGiven) });
}

void ToolCommandLine::addPathOption (const juce::String& name, std::function<void (const juce::String&)> whenSeen)
{
    add ({ name, 1, name + " needs a value", true, Files::needed,
           [seen = std::move (whenSeen)] (const juce::StringArray& values) { seen (values[0]); }, {} });
}

void ToolCommandLine::addOption (const juce::String& name, int numValues, const juce::String& whenMissing,
                                 std::function<void (const juce::StringArray&)> whenSeen)
{
    add ({ name, numValues, whenMissing, false, Files::needed, std::move (whenSeen), {} });
}

void ToolCommandLine::addCheck (std::function<void()> check)
{
    checks.push_back (std::move (check));
}

// The pointer leads into the options vector, so adding another option may invalidate it.
const ToolCommandLine::Option* ToolCommandLine::find (const juce::String& name) const
{
    for (const auto& option : options)
        if (option.name == name)
            return &option;
    return nullptr;
}

// Looks at every argument, even one standing where a value belongs: "--preset --help" asks for the
// help.
bool ToolCommandLine::asksForHelp (const juce::StringArray& arguments)
{
    return arguments.contains ("--help") || arguments.contains ("-h");
}

bool ToolCommandLine::asksForVersion (const juce::StringArray& arguments)
{
    return arguments.contains ("--version");
}

ParameterSetting ToolCommandLine::settingFrom (const juce::String& option, const juce::String& text)
{
    if (! text.contains ("="))
        usageError (option + " needs ID=VALUE, got \"" + text + "\"");
    // Splits at the first "=", so "a=b=c" gives the identifier "a" and the value "b=c". Either
    // side may come out empty; that is not refused here.
    return { text.upToFirstOccurrenceOf ("=", false, false).trim(), text.fromFirstOccurrenceOf ("=", false, false).trim() };
}

void ToolCommandLine::checkFiles (const juce::StringArray& files, const juce::StringArray& names, const juce::String& givenWith)
{
    // The counts must agree before the loop below, which uses the same index for a file and its
    // name.
    if (files.size() != names.size())
        usageError ("expected " + listed (names) + (givenWith.isEmpty() ? juce::String() : " with " + givenWith)
                    + ", got " + juce::String (files.size()) + " file argument(s)");

    for (int i = 0; i < files.size(); ++i)
        if (files[i].isEmpty())
            usageError (names[i] + " needs a path, got an empty one");
}

ToolCommandLine::Parsed ToolCommandLine::parse (const juce::StringArray& arguments) const
{
    Parsed parsed;
    if (asksForHelp (arguments))
    {
        parsed.showHelp = true;
        return parsed;
    }
    if (asksForVersion (arguments))
    {
        parsed.showVersion = true;
        return parsed;
    }

    auto filesNeeded = true;
    // The last option given that names files decides which ones are counted.
    const Option* namesTheFiles = nullptr;
    for (int i = 0; i < arguments.size(); ++i)
    {
        // The reference stays on the option's own name while valuesOf moves i forward, so messages
        // and comparisons below still see the option.
        const auto& argument = arguments[i];
        const auto valuesOf = [&] (int numValues, const juce::String& whenMissing)
        {
            // The last value needed stands at i + numValues. With three arguments, an option at
            // index 1 that takes two values would need index 3, so it is refused.
            if (i + numValues >= arguments.size())
                usageError (whenMissing);
            juce::StringArray values;
            // Moving i here makes the outer loop skip the values, which are therefore never read
            // as options or files.
            for (int v = 0; v < numValues; ++v)
                values.add (arguments[++i]);
            return values;
        };
        const auto valueOf = [&] { return valuesOf (1, argument + " needs a value")[0]; };

        if (argument == "--preset")
        {
            // Given twice, the later preset replaces the earlier one, though each must exist.
            // --set adds to its list instead.
            parsed.preset = valueOf();
            if (! FactoryPresets::contains (parsed.preset))
                usageError ("unknown preset \"" + parsed.preset + "\"; the presets are " + presetNames());
        }
        else if (argument == "--state")
        {
            parsed.stateFile = valueOf();
            if (parsed.stateFile.isEmpty())
                usageError ("--state needs a path, got an empty one");
        }
        else if (argument == "--set")
            parsed.settings.push_back (settingFrom (argument, valueOf()));
        else if (const auto* option = find (argument))
        {
            const auto values = valuesOf (option->numValues, option->whenMissing);
            // Reads the first value, so an option that refuses an empty one must take at least one
            // value.
            if (option->refusesEmptyValue && values[0].isEmpty())
                usageError (argument + " needs a path, got an empty one");
            // The handler runs before the rest of the line is read, so its effects remain even
            // when a later argument is refused.
            option->whenSeen (values);
            // One option that needs no files is enough: once false, this stays false for the rest
            // of the line.
            filesNeeded = filesNeeded && option->files == Files::needed;
            if (! option->fileNames.isEmpty())
                namesTheFiles = option;
        }
        else if (isOption (argument))
            usageError ("unknown option " + argument);
        else
            parsed.files.add (argument);
    }

    // Any files on the line are still returned, but neither their number nor their paths have been
    // checked.
    if (! filesNeeded)
        return parsed;

    for (const auto& check : checks)
        check();
    if (namesTheFiles != nullptr)
        checkFiles (parsed.files, namesTheFiles->fileNames, namesTheFiles->name);
    else
        checkFiles (parsed.files, fileNames, {});
    return parsed;
}
