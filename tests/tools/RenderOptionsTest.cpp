/*
 * Checks how the render tool reads its command line, by calling the parsing code directly in the
 * test process. A quoted line is split into arguments and handed to RenderOptions::parse, which
 * returns the options or throws a ToolError whose text the tests search. Parsing keeps a setting's
 * identifier and value as text; ParameterCommandLine::apply then judges that text against a live
 * CorvaneProcessor and stores the number. The last test compares the parameter listing with fixed
 * tab-separated lines.
 */
#include "ParameterCommandLine.h"
#include "RenderOptions.h"
#include "TestSupport.h"
#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

namespace
{
// Blanks inside double quotes stay in the argument, so " 0 " in quotes arrives with both its
// spaces and "" arrives as an empty argument. Put exactly one space between arguments: a second
// one would make an additional empty argument.
juce::StringArray split (const char* line)
{
    // The tokenizer respects quotes but leaves them on the token, which is why each argument is
    // unquoted afterwards.
    auto arguments = juce::StringArray::fromTokens (line, " ", "\"");
    for (auto& argument : arguments)
        argument = argument.unquoted();
    return arguments;
}

// Runs the parser and returns the usage error text, or nothing.
std::string usageErrorOf (const char* line)
{
    // An accepted line gives an empty string, in which no expected message can be found, so the
    // caller's check fails. An exception of another type passes through and fails the test.
    try
    {
        RenderOptions::parse (split (line));
    }
    catch (const ToolError& error)
    {
        // Each refusal must be a usage error with exit code 2, whatever its text, so a new case
        // needs only a line and a piece of the message.
        EXPECT_TRUE (error.isUsageError()) << line;
        EXPECT_EQ (error.exitCode(), 2) << line;
        return error.what();
    }
    return {};
}
} // namespace

TEST (RenderOptions, ParsesAFullCommandLine)
{
    // None of the named files is created here, so parsing must succeed without opening them. The
    // block of 64 is within the limits that --tuner (4096) and --record (16384) bring.
    const auto options = RenderOptions::parse (split (
        "--set bypass=1 --tuner --record takes --model m.nam --ir r.wav --block 64 --in-channels 2 --out-channels 1 --state a.state --save-state b.state in.wav out.wav"));

    // Fatal on purpose: the next lines index element 0.
    ASSERT_EQ (options.settings.size(), 1u);
    EXPECT_EQ (options.settings[0].id, "bypass");
    EXPECT_EQ (options.settings[0].value, "1");
    EXPECT_EQ (options.blockSize, 64);
    EXPECT_TRUE (options.tuner);
    EXPECT_EQ (options.recordFolder, "takes");
    EXPECT_EQ (options.modelFile, "m.nam");
    EXPECT_EQ (options.irFile, "r.wav");
    EXPECT_EQ (options.inputChannels, 2);
    EXPECT_EQ (options.outputChannels, 1);
    EXPECT_EQ (options.stateFile, "a.state");
    EXPECT_EQ (options.saveStateFile, "b.state");
    EXPECT_EQ (options.inputFile, "in.wav");
    EXPECT_EQ (options.outputFile, "out.wav");
}

TEST (RenderOptions, DefaultsAreMonoInStereoOut512)
{
    const auto options = RenderOptions::parse (split ("in.wav out.wav"));
    EXPECT_EQ (options.blockSize, 512);
    EXPECT_EQ (options.inputChannels, 1);
    EXPECT_EQ (options.outputChannels, 2);
    EXPECT_FALSE (options.tuner);
    EXPECT_TRUE (options.settings.empty());
}

TEST (RenderOptions, ParsesParameterChangesInOrder)
{
    // The times are out of order and a --set stands between the changes, which shows that changes
    // keep the order typed, are not sorted by time and are kept apart from settings. A time of -0
    // passes although negative times are refused.
    const auto options = RenderOptions::parse (split (
        "--at 12.5 bodyMix=0 --set bypass=1 --at \" 0 \" \" inputGain = -3 \" --at -0 capo=2 --at 1e1 reverbOn=true in.wav out.wav"));

    struct Expected
    {
        const char* seconds;
        const char* id;
        const char* value;
        // The arguments joined by one space with their own blanks left in. For the second entry,
        // three spaces follow the 0: one from the time, the joining one, and one from the setting.
        // The time, identifier and value are expected without those blanks.
        const char* asTyped;
    };
    const Expected expected[] = {
        { "12.5", "bodyMix", "0", "--at 12.5 bodyMix=0" },
        { "0", "inputGain", "-3", "--at  0   inputGain = -3 " },
        { "-0", "capo", "2", "--at -0 capo=2" },
        { "1e1", "reverbOn", "true", "--at 1e1 reverbOn=true" },
    };
    ASSERT_EQ (options.changes.size(), std::size (expected));
    for (size_t i = 0; i < options.changes.size(); ++i)
    {
        // The time is compared as typed, so 1e1 must not have become 10.
        EXPECT_EQ (options.changes[i].seconds, expected[i].seconds);
        EXPECT_EQ (options.changes[i].setting.id, expected[i].id);
        EXPECT_EQ (options.changes[i].setting.value, expected[i].value);
        EXPECT_EQ (options.changes[i].asTyped, expected[i].asTyped);
    }
    ASSERT_EQ (options.settings.size(), 1u);
    EXPECT_EQ (options.inputFile, "in.wav");
    EXPECT_EQ (options.outputFile, "out.wav");
}

TEST (RenderOptions, RefusesBadArguments)
{
    struct Case
    {
        const char* line;
        const char* mentions;
    };
    // Each line has one fault and a piece of the message it must give. In "--at bodyMix=0 in.wav
    // out.wav" the time was left out, so bodyMix=0 lands in its place and in.wav in the setting's;
    // the expected text shows that the time is judged first. The blocks of 4097 and 16385 are one
    // above the limits of --tuner and --record.
    const Case cases[] = {
        { "in.wav", "expected INPUT.wav and OUTPUT.wav" },
        { "a.wav b.wav c.wav", "expected INPUT.wav and OUTPUT.wav" },
        { "--block 0 in.wav out.wav", "--block" },
        { "--block -5 in.wav out.wav", "--block" },
        { "--block 12x in.wav out.wav", "--block" },
        { "--in-channels 3 in.wav out.wav", "--in-channels" },
        { "--out-channels 0 in.wav out.wav", "--out-channels" },
        { "--set bypass in.wav out.wav", "ID=VALUE" },
        { "in.wav out.wav --at", "--at needs SECONDS and ID=VALUE" },
        { "in.wav out.wav --at 2", "--at needs SECONDS and ID=VALUE" },
        { "--at 2 bodyMix in.wav out.wav", "--at needs ID=VALUE, got \"bodyMix\"" },
        { "--at -1 bodyMix=0 in.wav out.wav", "--at -1 bodyMix=0: the time must not be negative" },
        { "--at -1e-9 bodyMix=0 in.wav out.wav", "must not be negative" },
        { "--at soon bodyMix=0 in.wav out.wav", "--at soon bodyMix=0: \"soon\" is not a time in seconds" },
        { "--at \"\" bodyMix=0 in.wav out.wav", "is not a time in seconds" },
        { "--at 0x10 bodyMix=0 in.wav out.wav", "is not a time in seconds" },
        { "--at inf bodyMix=0 in.wav out.wav", "is not a time in seconds" },
        { "--at nan bodyMix=0 in.wav out.wav", "is not a time in seconds" },
        { "--at 1e bodyMix=0 in.wav out.wav", "is not a time in seconds" },
        { "--at 1,5 bodyMix=0 in.wav out.wav", "is not a time in seconds" },
        { "--at bodyMix=0 in.wav out.wav", "is not a time in seconds" },
        { "in.wav out.wav --set", "needs a value" },
        { "--frobnicate in.wav out.wav", "unknown option" },
        { "in.wav out.wav --model", "needs a value" },
        { "--preset Warm in.wav out.wav", "\"Dreaming Voss\"" },
        { "--preset \"gritty voss\" in.wav out.wav", "unknown preset" },
        { "--tuner --block 4097 in.wav out.wav", "--tuner needs a --block of 4096" },
        { "--record dir --block 16385 in.wav out.wav", "--record needs a --block of 16384" },
        { "--model \"\" in.wav out.wav", "--model needs a path" },
        { "--ir \"\" in.wav out.wav", "--ir needs a path" },
        { "--state \"\" in.wav out.wav", "--state needs a path" },
        { "--save-state \"\" in.wav out.wav", "--save-state needs a path" },
        { "--record \"\" in.wav out.wav", "--record needs a path" },
        { "\"\" out.wav", "INPUT.wav needs a path, got an empty one" },
        { "in.wav \"\"", "OUTPUT.wav needs a path, got an empty one" },
    };

    for (const auto& c : cases)
        EXPECT_NE (usageErrorOf (c.line).find (c.mentions), std::string::npos) << c.line;
}

TEST (ParameterCommandLine, SetsPlainValuesAndRefusesBadOnes)
{
    // One processor serves the whole test, so values set early are still there when the refusals
    // are checked.
    CorvaneProcessor processor;

    ParameterCommandLine::apply (processor, { "inputGain", "6" });
    ParameterCommandLine::apply (processor, { "bypass", "true" });
    ParameterCommandLine::apply (processor, { "reverbOn", "1" });
    ParameterCommandLine::apply (processor, { "capo", "-7" });
    // Values are in the parameter's own unit, not in a host's 0 to 1 range: 6 reads back as 6, and
    // capo takes -7 directly.
    EXPECT_FLOAT_EQ (TestSupport::getParameter (processor, "inputGain"), 6.0f);
    EXPECT_FLOAT_EQ (TestSupport::getParameter (processor, "bypass"), 1.0f);
    EXPECT_FLOAT_EQ (TestSupport::getParameter (processor, "reverbOn"), 1.0f);
    EXPECT_FLOAT_EQ (TestSupport::getParameter (processor, "capo"), -7.0f);
    ParameterCommandLine::apply (processor, { "bypass", "FALSE" });
    EXPECT_FLOAT_EQ (TestSupport::getParameter (processor, "bypass"), 0.0f);

    struct Case
    {
        ParameterSetting setting;
        const char* mentions;
    };
    // The refusals cover an unknown identifier, text that is no decimal number, a fraction for a
    // whole-number parameter, and numbers out of range. For bypass, 0.5 is a number but no switch
    // position, while "yes" is not even a number, hence the two different messages.
    const Case cases[] = {
        { { "volume", "3" }, "valid identifiers: inputGain, outputGain, bypass" },
        { { "inputGain", "loud" }, "value \"loud\" for inputGain is not a number" },
        { { "inputGain", "" }, "not a number" },
        { { "inputGain", "nan" }, "not a number" },
        { { "inputGain", "inf" }, "not a number" },
        { { "inputGain", "0x10" }, "not a number" },
        { { "inputGain", "1e" }, "not a number" },
        { { "capo", "2.5" }, "capo takes whole numbers, got 2.5" },
        { { "inputGain", "30" }, "between -24 and 24" },
        { { "comp_amount", "-1" }, "between 0 and 100" },
        { { "bypass", "0.5" }, "use 0, 1, true or false" },
        { { "bypass", "yes" }, "not a number" },
    };

    for (const auto& c : cases)
    {
        try
        {
            // The failure below is reached only if apply returns. It does not end the test, so the
            // remaining cases still run.
            ParameterCommandLine::apply (processor, c.setting);
            ADD_FAILURE() << c.setting.id << "=" << c.setting.value << " was accepted";
        }
        catch (const ToolError& error)
        {
            EXPECT_EQ (error.exitCode(), 2);
            EXPECT_NE (std::string (error.what()).find (c.mentions), std::string::npos) << error.what();
        }
    }

    // Nothing refused changed the value.
    EXPECT_FLOAT_EQ (TestSupport::getParameter (processor, "inputGain"), 6.0f);

    // Decimal notation in all its forms; a value between steps is rounded
    // with a note, one on a step passes silently.
    struct Accepted
    {
        ParameterSetting setting;
        float value;
        const char* note;
    };
    // The note is what apply returns, and it is empty when nothing was rounded. With steps of 0.1
    // from -100, -70.04 lies 299.6 steps up; the nearest step is 300, which is -70. The capo value
    // 3.0 passes because it is whole despite its decimal point.
    const Accepted accepted[] = {
        { { "inputGain", "-1.5" }, -1.5f, "" },
        { { "inputGain", "+.5" }, 0.5f, "" },
        { { "inputGain", "2e1" }, 20.0f, "" },
        { { "capo", "3.0" }, 3.0f, "" },
        { { "gate_thresh", "-70.04" }, -70.0f, "gate_thresh=-70.04 is rounded to -70 (steps of 0.1)" },
    };
    for (const auto& a : accepted)
    {
        EXPECT_EQ (ParameterCommandLine::apply (processor, a.setting), a.note) << a.setting.value;
        // A small tolerance, because steps of 0.1 have no exact float form.
        EXPECT_NEAR (TestSupport::getParameter (processor, a.setting.id), a.value, 1e-4f) << a.setting.value;
    }
}

TEST (ParameterCommandLine, ListsEveryParameterInIndexOrder)
{
    CorvaneProcessor processor;
    // Without the trim, a line break at the end would give an additional empty line and upset the
    // count.
    const auto lines = juce::StringArray::fromLines (ParameterCommandLine::listParameters (processor).trimEnd());
    ASSERT_EQ (lines.size(), ParamIDs::numParameters);
    EXPECT_EQ (lines[0], "0\tinputGain\tInput Gain\tfloat\t-24\t24\t0.1\t0\tdB");
    // A parameter without a unit still has its last tab, so each row has nine fields. The name
    // shown can differ from the identifier: bypass is listed as Acoustic.
    EXPECT_EQ (lines[2], "2\tbypass\tAcoustic\tbool\t0\t1\t1\t0\t");
    EXPECT_EQ (lines[9], "9\tcapo\tCapo\tint\t-12\t12\t1\t0\t");
    EXPECT_EQ (lines[11], "11\tgate_thresh\tGate\tfloat\t-100\t0\t0.1\t-70\tdB");
    EXPECT_EQ (lines[27], "27\tglobal_out\tGlobal Output\tfloat\t-24\t24\t0.1\t0\tdB");
}
