/*
 * Checks the command line parser the tools share by calling it directly, without starting a tool.
 * Most tests are tables of arguments with the outcome expected: refusalOf turns a thrown ToolError
 * into its text, so a refusal and an acceptance can be compared in the same way. RecordingTool
 * registers one option of each sort, and its handlers write down what they were given, which shows
 * both the order of the calls and the values. The last test goes through the real option parsers
 * for rendering and capturing, to hold them to the same wording.
 */
#include "CaptureOptions.h"
#include "RenderOptions.h"
#include "ToolCommandLine.h"
#include "ToolError.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The usage error's text, or "accepted".
juce::String refusalOf (const std::function<void()>& parse)
{
    try
    {
        parse();
    }
    catch (const ToolError& error)
    {
        // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which does not
        // compile in a function that returns a string.
        EXPECT_TRUE (error.isUsageError()) << error.what();
        EXPECT_EQ (error.exitCode(), 2);
        return error.what();
    }
    return "accepted";
}

// A tool of two files, a flag, a value, a path and a pair, that records
// what its handlers saw in order.
struct RecordingTool
{
    // The handlers and the check capture this, so a RecordingTool has to stay where it was built:
    // in a copy they would still write to the first object's list.
    RecordingTool()
    {
        commandLine.addFlag ("--loud", [this] { seen.add ("loud"); });
        // Files::notNeeded lets a line with --list pass without file arguments.
        commandLine.addFlag ("--list", [this] { seen.add ("list"); }, ToolCommandLine::Files::notNeeded);
        commandLine.addOption ("--name", [this] (const juce::String& value) { seen.add ("name=" + value); });
        commandLine.addPathOption ("--folder", [this] (const juce::String& path) { seen.add ("folder=" + path); });
        // Takes the next two arguments together; the text is the whole refusal when fewer than two
        // follow.
        commandLine.addOption ("--pair", 2, "--pair needs A and B",
                               [this] (const juce::StringArray& values) { seen.add ("pair=" + values.joinIntoString ("+")); });
        // The check reads what the handlers have recorded, so it finds the clash whichever of the
        // two options came first.
        commandLine.addCheck ([this]
        {
            if (seen.contains ("loud") && seen.contains ("name=quiet"))
                throw ToolError (ToolError::Kind::usage, "--loud and --name quiet disagree");
        });
    }

    // These names set how many files are required and are the words used for them in the refusals.
    ToolCommandLine commandLine { { "IN.wav", "OUT.wav" } };
    juce::StringArray seen;
};
} // namespace

TEST (ToolCommandLine, ReadsTheSharedOptionsAndTheToolsOwnInOrder)
{
    RecordingTool tool;
    // One line mixes several rules. An empty value is fine for --name, which is not a path; the
    // spaces around " capo = 2 " are trimmed; --pair takes -y as its second value although it
    // starts with a dash; and files may stand between options.
    const auto parsed = tool.commandLine.parse ({ "--name", "", "a.wav", "--set", " capo = 2 ", "--loud", "--preset", "Gritty Voss",
                                                  "--pair", "x", "-y", "--state", "s.state", "--set", "bypass=1", "b.wav",
                                                  "--folder", "f", "--state", "t.state" });
    // Only the tool's own options reach its handlers; --preset, --state and --set end up in the
    // parsed result instead.
    EXPECT_EQ (tool.seen, juce::StringArray ({ "name=", "loud", "pair=x+-y", "folder=f" }));
    EXPECT_FALSE (parsed.showHelp);
    EXPECT_FALSE (parsed.showVersion);
    EXPECT_EQ (parsed.preset, "Gritty Voss");
    EXPECT_EQ (parsed.stateFile, "t.state"); // the last one given
    // Repeated --set options add up, while a repeated --state replaces the one before. The ASSERT
    // guards the indexing below.
    ASSERT_EQ (parsed.settings.size(), 2u);
    EXPECT_EQ (parsed.settings[0].id, "capo");
    EXPECT_EQ (parsed.settings[0].value, "2");
    EXPECT_EQ (parsed.settings[1].id, "bypass");
    EXPECT_EQ (parsed.files, juce::StringArray ({ "a.wav", "b.wav" }));
}

TEST (ToolCommandLine, HelpAndVersionWinWhateverElseIsThere)
{
    struct Case { juce::StringArray arguments; bool help, version; };
    // The rows hold mistakes that would otherwise be refused: an unknown option, a --pair without
    // its two values, an unknown preset, three files. Help is found even where --pair would expect
    // a value, and it beats --version.
    const Case cases[] = {
        { { "--help" }, true, false },
        { { "a", "-h" }, true, false },
        { { "--frobnicate", "--pair", "--help" }, true, false },
        { { "--version", "--help" }, true, false },
        { { "--version" }, false, true },
        { { "--preset", "Warm", "--version", "x", "y", "z" }, false, true },
    };
    for (const auto& c : cases)
    {
        RecordingTool tool;
        const auto parsed = tool.commandLine.parse (c.arguments);
        EXPECT_EQ (parsed.showHelp, c.help) << c.arguments.joinIntoString (" ");
        EXPECT_EQ (parsed.showVersion, c.version) << c.arguments.joinIntoString (" ");
        EXPECT_TRUE (tool.seen.isEmpty());
        // asksForHelp works on the raw arguments and must agree with the full parse, so it is
        // false for the rows that only ask for the version.
        EXPECT_EQ (ToolCommandLine::asksForHelp (c.arguments), c.help);
    }
}

TEST (ToolCommandLine, OneRefusalForEachCase)
{
    struct Case { juce::StringArray arguments; const char* message; };
    // Rows with two mistakes fix the order of the checks: --name alone lacks both its value and
    // the files, and the value is reported. A lone dash counts as an unknown option, not as a
    // file. The files are counted before they are looked at, so an empty name is reported only
    // when there are two.
    const Case cases[] = {
        { { "--preset", "Warm", "a", "b" }, "unknown preset \"Warm\"; the presets are \"Default Voss\", \"Gentle Voss\", "
                                            "\"Serenade Voss\", \"Gritty Voss\", \"Dreaming Voss\"" },
        { { "a", "b", "--preset" }, "--preset needs a value" },
        { { "--state", "", "a", "b" }, "--state needs a path, got an empty one" },
        { { "a", "b", "--state" }, "--state needs a value" },
        { { "--set", "capo", "a", "b" }, "--set needs ID=VALUE, got \"capo\"" },
        { { "a", "b", "--set" }, "--set needs a value" },
        { { "--name" }, "--name needs a value" },
        { { "--folder", "", "a", "b" }, "--folder needs a path, got an empty one" },
        { { "a", "b", "--pair", "x" }, "--pair needs A and B" },
        { { "--frobnicate", "a", "b" }, "unknown option --frobnicate" },
        { { "-x", "a", "b" }, "unknown option -x" },
        { { "-", "a", "b" }, "unknown option -" },
        { { "a" }, "expected IN.wav and OUT.wav, got 1 file argument(s)" },
        { { "a", "b", "c" }, "expected IN.wav and OUT.wav, got 3 file argument(s)" },
        { { "", "b" }, "IN.wav needs a path, got an empty one" },
        { { "a", "" }, "OUT.wav needs a path, got an empty one" },
        // The tool's checks come after every option and before the files.
        { { "--loud", "--name", "quiet" }, "--loud and --name quiet disagree" },
    };
    for (const auto& c : cases)
    {
        // A new tool for each row, since the check would also see what earlier rows had recorded.
        RecordingTool tool;
        EXPECT_EQ (refusalOf ([&] { tool.commandLine.parse (c.arguments); }), c.message) << c.arguments.joinIntoString (" ");
    }
}

// An option that names the files it takes (tambrel-capture --acoustic):
// given anywhere on the line, its files are the ones counted; without it
// the tool's own, with the same messages as a tool without such an option.
TEST (ToolCommandLine, AnOptionMayNameTheFilesItTakes)
{
    struct Case { juce::StringArray arguments; const char* outcome; };
    // With --alone the same three files that pass without it are one too many. The names change
    // along with the count: in the row ending in an empty argument, the second file is called
    // OUT.wav, where the tool's own list would call it OTHER.wav.
    const Case cases[] = {
        { { "a", "b", "c" }, "accepted" },
        { { "--alone", "x", "a", "b" }, "accepted" },
        { { "a", "b", "--alone", "x" }, "accepted" },
        { { "a", "b" }, "expected IN.wav, OTHER.wav and OUT.wav, got 2 file argument(s)" },
        { { "--alone", "x", "a", "b", "c" }, "expected IN.wav and OUT.wav with --alone, got 3 file argument(s)" },
        { { "a", "--alone", "x" }, "expected IN.wav and OUT.wav with --alone, got 1 file argument(s)" },
        { { "--alone", "x", "a", "" }, "OUT.wav needs a path, got an empty one" },
        { { "a", "b", "--alone" }, "--alone needs a value" },
    };
    for (const auto& c : cases)
    {
        // Declared before the parser, whose handler keeps a reference to it, so it outlives the
        // parser.
        juce::StringArray seen;
        ToolCommandLine commandLine ({ "IN.wav", "OTHER.wav", "OUT.wav" });
        // The last argument is the list of files that replaces the tool's own when the option is
        // given.
        commandLine.addOption ("--alone", [&seen] (const juce::String& value) { seen.add (value); }, { "IN.wav", "OUT.wav" });
        EXPECT_EQ (refusalOf ([&] { commandLine.parse (c.arguments); }), c.outcome) << c.arguments.joinIntoString (" ");
    }
}

// An action that needs no files (--list-params) skips the files and the checks.
TEST (ToolCommandLine, AnActionWithoutFilesNeedsNone)
{
    RecordingTool tool;
    // The check would refuse --loud with --name quiet; --list lifts it, although it comes last.
    const auto parsed = tool.commandLine.parse ({ "--loud", "--name", "quiet", "--list" });
    EXPECT_TRUE (parsed.files.isEmpty());
    // Skipping the check does not skip the handlers: all three ran, in the order given.
    EXPECT_EQ (tool.seen, juce::StringArray ({ "loud", "name=quiet", "list" }));
    RecordingTool another;
    // Even with --list, an unknown option is still refused.
    EXPECT_EQ (refusalOf ([&] { another.commandLine.parse ({ "--list", "--frobnicate" }); }), "unknown option --frobnicate");
}

// The tools that parse in a library give the same words for what no child
// process can be handed: an empty argument.
TEST (ToolCommandLine, TheToolsRefuseEmptyArgumentsAlike)
{
    using Parse = std::function<void (const juce::StringArray&)>;
    // Each parser is paired with the names it must use for its files, in the order it takes them.
    const std::pair<Parse, juce::StringArray> tools[] = {
        { [] (const juce::StringArray& arguments) { RenderOptions::parse (arguments); }, { "INPUT.wav", "OUTPUT.wav" } },
        { [] (const juce::StringArray& arguments) { CaptureOptions::parse (arguments); }, { "PICKUP.wav", "MIC.wav", "OUT.wav" } },
    };
    for (const auto& [parse, names] : tools)
    {
        // Moves the empty argument through every position. With three names and empty at 1, the
        // files are file0, an empty one and file2, and the refusal must name MIC.wav.
        for (int empty = 0; empty < names.size(); ++empty)
        {
            juce::StringArray files;
            for (int i = 0; i < names.size(); ++i)
                files.add (i == empty ? juce::String() : juce::String ("file") + juce::String (i));
            EXPECT_EQ (refusalOf ([&] { parse (files); }), names[empty] + " needs a path, got an empty one");

            auto withState = files;
            // The two insertions at the front give --state an empty value and move the files up by
            // two, so empty + 2 is the file that was empty. Filling it leaves the state path as
            // the only mistake: for empty at 1 the line is --state, "", file0, x, file2.
            withState.insert (0, "");
            withState.insert (0, "--state");
            withState.set (empty + 2, "x");
            EXPECT_EQ (refusalOf ([&] { parse (withState); }), "--state needs a path, got an empty one");
        }
    }
}
