#pragma once

#include "CommonOptions.h"
#include "ParameterSetting.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// The command line every Tambrel tool reads, with one policy for each case
// a script may meet:
// - --help (or -h) anywhere asks for the help, and otherwise --version
//   anywhere for the version: nothing else on the line is looked at;
// - --preset NAME names a factory preset (any other name is refused, with
//   the list of names), --state FILE a saved state (an empty path is
//   refused), --set ID=VALUE a parameter (repeatable, in order);
// - every argument that starts with "-" is an option: one the tool does not
//   take is refused, also a lone "-" (write ./- for a file of that name);
// - an option without its value is refused;
// - the files are the other arguments, exactly as many as the tool names,
//   none of them empty; an option may name other files the tool takes when
//   it is given (tambrel-capture --acoustic: PICKUP.wav and OUT.wav, no
//   MIC.wav), and then those are counted, wherever the option stands.
// Each refusal is a usage ToolError (exit status 2). A tool adds its own
// options; their values are checked by the tool's own handlers.
class ToolCommandLine
{
public:
    // The names of the files the tool takes, in order, as its help writes
    // them ("INPUT.wav", "OUTPUT.wav").
    explicit ToolCommandLine (juce::StringArray fileNamesInOrder);

    // A tool's own option without a value. With Files::notNeeded the tool
    // does its work without files (--list-params): the files and the
    // checks are not looked at.
    enum class Files { needed, notNeeded };
    void addFlag (const juce::String& name, std::function<void()> whenSeen, Files files = Files::needed);

    // A tool's own option taking one value, which may be empty.
    void addOption (const juce::String& name, std::function<void (const juce::String& value)> whenSeen);

    // A tool's own option taking one value, with which the tool takes these
    // files instead of the ones it was made with.
    void addOption (const juce::String& name, std::function<void (const juce::String& value)> whenSeen,
                    juce::StringArray fileNamesWhenGiven);

    // A tool's own option naming a file or folder: an empty path is refused.
    void addPathOption (const juce::String& name, std::function<void (const juce::String& path)> whenSeen);

    // A tool's own option taking several values; `whenMissing` is the
    // message for a line that ends before them.
    void addOption (const juce::String& name, int numValues, const juce::String& whenMissing,
                    std::function<void (const juce::StringArray& values)> whenSeen);

    // A check of the options together (one that needs another), run after
    // every option has been read and before the files are counted.
    void addCheck (std::function<void()> check);

    struct Parsed : CommonOptions
    {
        juce::StringArray files; // one for each name the tool gave, in order
    };

    // Throws a usage ToolError for anything it cannot accept. The tool's
    // handlers run in command-line order as their options are read.
    Parsed parse (const juce::StringArray& arguments) const;

    static bool asksForHelp (const juce::StringArray& arguments);
    static bool asksForVersion (const juce::StringArray& arguments);

    // ID=VALUE as --set takes it (and --at after its time), both trimmed;
    // `option` names the option in the message for text without "=".
    static ParameterSetting settingFrom (const juce::String& option, const juce::String& text);

private:
    struct Option
    {
        juce::String name;
        int numValues = 0;
        juce::String whenMissing;
        bool refusesEmptyValue = false;
        Files files = Files::needed;
        std::function<void (const juce::StringArray& values)> whenSeen;
        juce::StringArray fileNames; // empty: the tool's own
    };

    void add (Option option);
    const Option* find (const juce::String& name) const;
    // `givenWith`: the option whose file names these are, empty for the tool's own.
    static void checkFiles (const juce::StringArray& files, const juce::StringArray& names, const juce::String& givenWith);

    juce::StringArray fileNames;
    std::vector<Option> options;
    std::vector<std::function<void()>> checks;
};
