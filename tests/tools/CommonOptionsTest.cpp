// The options every command-line tool shares, as a script meets them: each
// tool answers each case of --help, --version, --preset, --state, --set,
// unknown options and its files with the same exit status and the same
// words, on one line, and writes nothing when it refuses.

#include "ModelTestFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct Tool
{
    const char* program;
    const char* name;
    juce::StringArray files;   // "@name" stands for the scratch file of that name
    const char* fileNames;     // as the "expected ..." message lists them
};

const Tool tools[] = {
    { TAMBREL_RENDER_PATH, "tambrel-render", { "@in.wav", "@out.wav" }, "INPUT.wav and OUTPUT.wav" },
    { TAMBREL_CAPTURE_PATH, "tambrel-capture", { "@pickup.wav", "@mic.wav", "@out.wav" }, "PICKUP.wav, MIC.wav and OUT.wav" },
    { TAMBREL_SNAPSHOT_PATH, "tambrel-snapshot", { "@out.png" }, "OUT.png" },
};

// The files of a case: the tool's own, none, or one too many. (An empty
// argument does not reach a child process; ToolCommandLineTest has those.)
enum class Files { given, none, oneMore };

struct Case
{
    juce::StringArray options;
    Files files;
    int exitCode;
    juce::String mentions; // "@name" for a scratch path, "TOOL" for the tool's name, "FILES" for its file names
};

class CommonOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::AudioBuffer<float> tone (1, 4800);
        for (int n = 0; n < tone.getNumSamples(); ++n)
            tone.setSample (0, n, 0.1f * std::sin (0.05f * static_cast<float> (n)));
        TestSupport::writeWav (scratch.file ("in.wav"), tone, 48000.0);
        scratch.file ("not-a-state.state").replaceWithText ("<html>not a state</html>");
        ModelTestFiles::writeFile (path ("large.state").toStdString(),
                                   "VC2!" + std::string (5 * 1024 * 1024, ' '));
        ASSERT_TRUE (TestSupport::makeNamedPipe (scratch.file ("fifo")));

        // A state that names a model which is gone since.
        ModelTestFiles::writeFile (path ("amp.nam").toStdString(), ModelTestFiles::linearModel ({ 0.2f }, 1, false));
        const auto saved = TestSupport::runTool (TAMBREL_RENDER_PATH, { "--model", path ("amp.nam"), "--save-state",
                                                                      path ("gone-model.state"), path ("in.wav"), "/dev/null" });
        ASSERT_EQ (saved.exitCode, 0) << saved.output;
        ASSERT_TRUE (scratch.file ("amp.nam").deleteFile());
    }

    juce::String path (const juce::String& name) const { return scratch.file (name.toRawUTF8()).getFullPathName(); }

    // "@name" (a name of letters, digits, '.' and '-') becomes its path.
    juce::String expand (const juce::String& text, const Tool& tool) const
    {
        juce::String out;
        for (auto rest = text; rest.isNotEmpty();)
        {
            const auto at = rest.indexOfChar ('@');
            if (at < 0)
            {
                out << rest;
                break;
            }
            out << rest.substring (0, at);
            auto end = at + 1;
            while (end < rest.length() && (juce::CharacterFunctions::isLetterOrDigit (rest[end]) || rest[end] == '.' || rest[end] == '-'))
                ++end;
            out << path (rest.substring (at + 1, end));
            rest = rest.substring (end);
        }
        return out.replace ("TOOL", tool.name).replace ("FILES", tool.fileNames);
    }

    juce::StringArray argumentsFor (const Case& c, const Tool& tool) const
    {
        juce::StringArray arguments;
        for (const auto& option : c.options)
            arguments.add (option.startsWith ("@") ? path (option.substring (1)) : option);

        auto files = tool.files;
        if (c.files == Files::none)
            files.clear();
        if (c.files == Files::oneMore)
            files.add ("@extra.wav");
        for (const auto& file : files)
            arguments.add (path (file.substring (1)));
        return arguments;
    }

    TestSupport::ScratchFolder scratch;
};
} // namespace

TEST_F (CommonOptions, EveryToolAnswersEveryCaseTheSameWay)
{
    const auto version = juce::String ("TOOL ") + TAMBREL_VERSION;
    const Case cases[] = {
        // Help and version, wherever they are and whatever else is there.
        { { "--help" }, Files::none, 0, "usage: TOOL" },
        { { "-h" }, Files::none, 0, "usage: TOOL" },
        { { "--frobnicate", "--set", "--help" }, Files::given, 0, "usage: TOOL" },
        { { "--version", "--help" }, Files::none, 0, "usage: TOOL" },
        { { "--version" }, Files::none, 0, version },
        { { "--preset", "Warm", "--version" }, Files::oneMore, 0, version },
        // --preset.
        { { "--preset", "Warm" }, Files::given, 2, "unknown preset \"Warm\"; the presets are \"Default Voss\", \"Gentle Voss\", "
                                                   "\"Serenade Voss\", \"Gritty Voss\", \"Dreaming Voss\"" },
        { { "--preset", "gritty voss" }, Files::given, 2, "unknown preset \"gritty voss\"" },
        { { "--preset" }, Files::none, 2, "--preset needs a value" },
        // --state: a usage problem, or a file that cannot be used.
        { { "--state" }, Files::none, 2, "--state needs a value" },
        { { "--state", "@missing.state" }, Files::given, 1, "cannot read state file: @missing.state: " },
        { { "--state", "@fifo" }, Files::given, 1, "cannot read state file: @fifo: not a regular file (a folder, a pipe or a device)" },
        { { "--state", "@not-a-state.state" }, Files::given, 1, "TOOL: @not-a-state.state is not a Tambrel state" },
        { { "--state", "@large.state" }, Files::given, 1, "TOOL: @large.state is larger than any Tambrel state (4 MB)" },
        { { "--state", "@gone-model.state" }, Files::given, 1, "cannot load what the state @gone-model.state names: model amp.nam" },
        // --set.
        { { "--set", "capo" }, Files::given, 2, "--set needs ID=VALUE, got \"capo\"" },
        { { "--set" }, Files::none, 2, "--set needs a value" },
        { { "--set", "volume=3" }, Files::given, 2, "unknown parameter \"volume\"; valid identifiers: inputGain," },
        { { "--set", "inputGain=abc" }, Files::given, 2, "value \"abc\" for inputGain is not a number" },
        { { "--set", "capo=2.5" }, Files::given, 2, "capo takes whole numbers, got 2.5" },
        { { "--set", "inputGain=99" }, Files::given, 2, "inputGain must be between -24 and 24, got 99" },
        // Options no tool takes: long, short, a lone dash.
        { { "--frobnicate" }, Files::given, 2, "unknown option --frobnicate" },
        { { "-x" }, Files::given, 2, "unknown option -x" },
        { { "-" }, Files::given, 2, "unknown option -" },
        // The files.
        { {}, Files::none, 2, "expected FILES, got 0 file argument(s)" },
        { {}, Files::oneMore, 2, "file argument(s)" },
    };

    for (const auto& tool : tools)
        for (const auto& c : cases)
        {
            const auto arguments = argumentsFor (c, tool);
            SCOPED_TRACE (juce::String (tool.name) + " " + arguments.joinIntoString (" "));

            const auto result = TestSupport::runTool (tool.program, arguments);
            EXPECT_EQ (result.exitCode, c.exitCode) << result.output;
            EXPECT_TRUE (result.output.contains (expand (c.mentions, tool))) << result.output;
            if (c.exitCode != 0)
            {
                EXPECT_EQ (juce::StringArray::fromLines (result.output.trimEnd()).size(), 1) << result.output;
                EXPECT_TRUE (result.output.startsWith (juce::String (tool.name) + ": ")) << result.output;
                EXPECT_EQ (result.output.contains (juce::String ("(see ") + tool.name + " --help)"), c.exitCode == 2) << result.output;
            }
            EXPECT_FALSE (scratch.file ("out.wav").exists());
            EXPECT_FALSE (scratch.file ("out.png").exists());
        }
}

// The message counts the files and names the tool's own.
TEST_F (CommonOptions, CountsTheFilesByTheirNames)
{
    for (const auto& tool : tools)
    {
        const Case tooMany { {}, Files::oneMore, 2, {} };
        const auto result = TestSupport::runTool (tool.program, argumentsFor (tooMany, tool));
        EXPECT_TRUE (result.output.contains (expand ("expected FILES, got", tool) + " " + juce::String (tool.files.size() + 1)
                                             + " file argument(s)")) << result.output;
    }
}
