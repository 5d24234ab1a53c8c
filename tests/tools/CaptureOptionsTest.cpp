/*
 * Hands argument lists straight to CaptureOptions::parse and checks either the fields that come
 * back or the ToolError it throws. No process is started and the paths are made-up names that no
 * test here creates, so the parser has to judge them as text alone. presetToApply is tested on the
 * parsed result, since it depends on which options were given together. The refusals compare whole
 * messages, so a change of wording in the parser shows up here.
 */
#include "CaptureOptions.h"

#include <gtest/gtest.h>

TEST (CaptureOptions, ReadsTheCommandLine)
{
    // Spaces around the equals sign are dropped: "capo = 2" gives the id "capo" and the value "2",
    // which stays text at this stage.
    const auto options = CaptureOptions::parse ({ "--state", "my.state", "--set", "capo = 2", "--set", "bypass=1",
                                                  "p.wav", "m.wav", "o.wav" });
    EXPECT_EQ (options.stateFile, "my.state");
    // Fatal on a wrong count, because the next lines index into the settings.
    ASSERT_EQ (options.settings.size(), 2u);
    EXPECT_EQ (options.settings[0].id, "capo");
    EXPECT_EQ (options.settings[0].value, "2");
    EXPECT_EQ (options.pickupFile, "p.wav");
    EXPECT_EQ (options.microphoneFile, "m.wav");
    EXPECT_EQ (options.outputFile, "o.wav");
    // Help is exempt from the count of file arguments: "--help" alone parses, while two bare paths
    // are refused further down.
    EXPECT_FALSE (CaptureOptions::parse ({ "--help" }).pickupFile.isNotEmpty());
    EXPECT_TRUE (CaptureOptions::parse ({ "-h" }).showHelp);
}

// Without a microphone: the acoustic and two files, wherever the option stands.
TEST (CaptureOptions, ReadsAFitToAnAcoustic)
{
    // The second list splits the two files with --set and ends on --acoustic, so the count of
    // files can be judged only once the whole line is read.
    for (const auto& arguments : { juce::StringArray { "--acoustic", "nylon", "--set", "capo=1", "p.wav", "o.wav" },
                                   juce::StringArray { "p.wav", "--set", "capo=1", "o.wav", "--acoustic", "nylon" } })
    {
        const auto options = CaptureOptions::parse (arguments);
        EXPECT_EQ (options.acoustic, "nylon");
        EXPECT_EQ (options.pickupFile, "p.wav");
        EXPECT_EQ (options.microphoneFile, "");
        EXPECT_EQ (options.outputFile, "o.wav");
        EXPECT_EQ (options.presetToApply(), "Default Voss");
        ASSERT_EQ (options.settings.size(), 1u);
    }
    EXPECT_EQ (CaptureOptions::parse ({ "p", "m", "o" }).acoustic, "");
}

// "Default Voss" unless a state or a preset says otherwise; a preset comes
// on top of a state.
TEST (CaptureOptions, PresetToApply)
{
    // An empty preset here means that none is applied, which leaves a given state as it is.
    struct Case { juce::StringArray arguments; const char* preset; };
    const Case cases[] = {
        { { "p", "m", "o" }, "Default Voss" },
        { { "--state", "s", "p", "m", "o" }, "" },
        { { "--preset", "Gritty Voss", "p", "m", "o" }, "Gritty Voss" },
        { { "--state", "s", "--preset", "Gentle Voss", "p", "m", "o" }, "Gentle Voss" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CaptureOptions::parse (c.arguments).presetToApply(), juce::String (c.preset)) << c.arguments.joinIntoString (" ");
}

TEST (CaptureOptions, RefusesWhatItCannotTake)
{
    struct Case { juce::StringArray arguments; const char* message; };
    // An empty string still counts as a file argument: "p", "m", "" passes the count of three and
    // is then refused for its third path.
    const Case cases[] = {
        { { "p", "m" }, "expected PICKUP.wav, MIC.wav and OUT.wav, got 2 file argument(s)" },
        { { "p", "m", "o", "x" }, "expected PICKUP.wav, MIC.wav and OUT.wav, got 4 file argument(s)" },
        { { "p", "m", "" }, "OUT.wav needs a path, got an empty one" },
        { { "", "m", "o" }, "PICKUP.wav needs a path, got an empty one" },
        { { "--preset", "loud", "p", "m", "o" }, "unknown preset \"loud\"; the presets are \"Default Voss\", \"Gentle Voss\", "
                                                 "\"Serenade Voss\", \"Gritty Voss\", \"Dreaming Voss\"" },
        { { "--state", "", "p", "m", "o" }, "--state needs a path, got an empty one" },
        { { "p", "m", "o", "--state" }, "--state needs a value" },
        { { "--set", "capo", "p", "m", "o" }, "--set needs ID=VALUE, got \"capo\"" },
        { { "--block", "64", "p", "m", "o" }, "unknown option --block" },
        { { "--acoustic", "banjo", "p", "o" }, "unknown acoustic \"banjo\"; the acoustics are \"steel\" or \"nylon\"" },
        { { "--acoustic", "", "p", "o" }, "unknown acoustic \"\"; the acoustics are \"steel\" or \"nylon\"" },
        { { "p", "o", "--acoustic" }, "--acoustic needs a value" },
        { { "--acoustic", "steel", "p", "m", "o" }, "expected PICKUP.wav and OUT.wav with --acoustic, got 3 file argument(s)" },
        { { "--acoustic", "nylon", "p" }, "expected PICKUP.wav and OUT.wav with --acoustic, got 1 file argument(s)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        try
        {
            CaptureOptions::parse (c.arguments);
            // Reached only if parse returned. It is not fatal, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        }
        catch (const ToolError& error)
        {
            EXPECT_TRUE (error.isUsageError());
            EXPECT_EQ (juce::String (error.what()), juce::String (c.message));
        }
    }
}
