/*
 * Checks timed parameter changes at two levels: directly on ParameterAutomation with a processor
 * beside it, and through the render tool run as a separate process. Building the automation
 * validates the changes and collects notes on rounded values; applyBefore, called with rising
 * block ends, then sets the parameters. A change therefore takes effect at the start of the block
 * that holds its frame, not at the frame itself. The tool tests look for the same behaviour in the
 * samples written, and for untouched output when a change is refused.
 */
#include "ParameterAutomation.h"
#include "RenderOptions.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Decibels of amplitude, hence the division by 20: -6 dB gives about 0.501.
float gainOf (float decibels)
{
    return std::pow (10.0f, decibels / 20.0f);
}

// The last member is the text that opens the messages expected below, such as "--at 1 volume=3".
ParameterChange change (const char* seconds, const char* id, const char* value)
{
    return { seconds, { id, value }, juce::String ("--at ") + seconds + " " + id + "=" + value };
}

// The usage error a set of changes raises against an input of that length,
// or nothing.
std::string refusalOf (const std::vector<ParameterChange>& changes, double sampleRate, juce::int64 lengthInFrames)
{
    CorvaneProcessor processor;
    try
    {
        // Construction alone has to raise the error; no block is ever applied here.
        const ParameterAutomation automation (processor, changes, sampleRate, lengthInFrames);
    }
    catch (const ToolError& error)
    {
        // Another exit status fails the test but still returns the message, so the caller's check
        // of the wording runs too.
        EXPECT_EQ (error.exitCode(), 2);
        return error.what();
    }
    // An empty string means the changes were accepted.
    return {};
}
} // namespace

TEST (ParameterAutomation, TimesLandOnTheFrameTheirDecimalNamesExactly)
{
    struct Case
    {
        // Kept as text, so that no binary rounding happens before frameAt reads it.
        const char* seconds;
        double sampleRate;
        juce::int64 expectedFrame;
    };
    // Lengths of 10^12 frames: only the time decides. Products such as
    // 0.29 x 100 and 0.7 x 10 fall a hair below the whole number in binary
    // floating point, and must not lose a frame.
    const Case cases[] = {
        { "0", 48000.0, 0 },
        { "-0", 48000.0, 0 },
        { "0.29", 100.0, 29 },
        { "0.7", 10.0, 7 },
        { "1.1", 44100.0, 48510 },
        { "+.5", 44100.0, 22050 },
        { "1e-2", 48000.0, 480 },
        { "2.5E+1", 8000.0, 200000 },
        { "0.00002083", 48000.0, 0 },       // 0.99984 of a frame
        { "0.0000208334", 48000.0, 1 },     // 1.0000032 frames
        { "000012.000", 768000.0, 9216000 },
        { "1e-400", 48000.0, 0 },
        { "3600", 768000.0, 2764800000 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ParameterAutomation::frameAt (c.seconds, c.sampleRate, 1000000000000), c.expectedFrame) << c.seconds;

    // At or past the end, however far: the length itself.
    for (const auto* seconds : { "10", "10.00002", "1e400", "99999999999999999999999999999999999999999999" })
        EXPECT_EQ (ParameterAutomation::frameAt (seconds, 48000.0, 480000), 480000) << seconds;
    // 9.99999 x 48000 = 479999.52, which rounds down to the last frame of the input instead of up
    // to its length.
    EXPECT_EQ (ParameterAutomation::frameAt ("9.99999", 48000.0, 480000), 479999);
}

TEST (ParameterAutomation, AppliesEachChangeBeforeTheBlockThatHoldsIt)
{
    CorvaneProcessor processor;
    // No change below sets -1, so reading it back shows that none of the inputGain changes has
    // been applied.
    TestSupport::setParameter (processor, "inputGain", -1.0f);

    // Out of time order on purpose; the two at 0.02 s (frame 960) apply in
    // the order given, so +5 dB wins.
    ParameterAutomation automation (processor,
                                    { change ("0.02", "inputGain", "4"), change ("0.01", "inputGain", "2"),
                                      change ("0.02", "inputGain", "5"), change ("0", "bypass", "true") },
                                    48000.0, 48000);
    EXPECT_FALSE (automation.isEmpty());
    EXPECT_TRUE (automation.getNotes().isEmpty());
    EXPECT_FLOAT_EQ (TestSupport::getParameter (processor, "inputGain"), -1.0f); // nothing yet

    struct Step
    {
        // The end is exclusive: it is the first frame after the block.
        juce::int64 blockEndFrame;
        float inputGainDb;
        float bypass;
    };
    // The steps share one automation, so their order matters. 0.01 s is frame 480: a block ending
    // at 480 stops at frame 479 and leaves the gain alone, and one ending at 481 holds the frame
    // and brings +2 dB. In the same way 960 leaves out the pair at 0.02 s, and 1024 takes both.
    const Step steps[] = {
        { 256, -1.0f, 1.0f },  // frame 0 only
        { 480, -1.0f, 1.0f },  // frame 480 is the next block's
        { 481, 2.0f, 1.0f },
        { 960, 2.0f, 1.0f },
        { 1024, 5.0f, 1.0f },
    };
    for (const auto& step : steps)
    {
        automation.applyBefore (step.blockEndFrame);
        EXPECT_FLOAT_EQ (TestSupport::getParameter (processor, "inputGain"), step.inputGainDb) << step.blockEndFrame;
        EXPECT_FLOAT_EQ (TestSupport::getParameter (processor, "bypass"), step.bypass) << step.blockEndFrame;
    }

    // Applied once: a later manual change is not undone.
    TestSupport::setParameter (processor, "inputGain", 0.0f);
    // Applying the changes again would bring back the +5 dB set at 0.02 s.
    automation.applyBefore (48000);
    EXPECT_FLOAT_EQ (TestSupport::getParameter (processor, "inputGain"), 0.0f);
}

TEST (ParameterAutomation, RefusesWhatSetRefusesAndTimesOutsideTheInput)
{
    struct Case
    {
        ParameterChange change;
        const char* message;
    };
    // The input is 480000 frames at 48000 Hz, so its last frame is 479999. A time of exactly 10 s
    // names frame 480000 and is refused just as 12 s is.
    const Case cases[] = {
        { change ("12", "bodyMix", "0"), "--at 12 bodyMix=0: 12 s is past the end of INPUT (10.0 s)" },
        { change ("10", "bodyMix", "0"), "--at 10 bodyMix=0: 10 s is past the end of INPUT (10.0 s)" },
        { change ("1", "volume", "3"), "--at 1 volume=3: unknown parameter \"volume\"; valid identifiers: inputGain," },
        { change ("1", "inputGain", "loud"), "--at 1 inputGain=loud: value \"loud\" for inputGain is not a number" },
        { change ("1", "inputGain", "30"), "--at 1 inputGain=30: inputGain must be between -24 and 24, got 30" },
        { change ("1", "capo", "2.5"), "--at 1 capo=2.5: capo takes whole numbers, got 2.5" },
        { change ("1", "bypass", "0.5"), "--at 1 bypass=0.5: bypass is a switch: use 0, 1, true or false" },
    };
    // A valid change comes first, so the faulty one must be found behind it. Searching with rfind
    // from position 0 asks whether the message starts with the expected text, which spares the
    // test the full list of identifiers; an empty refusal does not match.
    for (const auto& c : cases)
        EXPECT_EQ (refusalOf ({ change ("0", "inputGain", "1"), c.change }, 48000.0, 480000).rfind (c.message, 0), 0u)
            << c.message;

    // The length is shown truncated, so it never reads longer than it is.
    EXPECT_EQ (refusalOf ({ change ("0.0416667", "inputGain", "1") }, 48000.0, 2000),
               "--at 0.0416667 inputGain=1: 0.0416667 s is past the end of INPUT (0.041666 s)");
    // This time falls on frame 479999, the last one, so nothing is refused.
    EXPECT_EQ (refusalOf ({ change ("9.99999", "inputGain", "1") }, 48000.0, 480000), "");
}

TEST (ParameterAutomation, NotesARoundedValueAsSetDoes)
{
    CorvaneProcessor processor;
    // The step nearest to -70.04 is -70.0. The change is accepted with a note, unlike capo=2.5
    // above, which is an error.
    const ParameterAutomation automation (processor, { change ("1", "gate_thresh", "-70.04") }, 48000.0, 96000);
    ASSERT_EQ (automation.getNotes().size(), 1);
    EXPECT_EQ (automation.getNotes()[0], "--at 1 gate_thresh=-70.04: gate_thresh=-70.04 is rounded to -70 (steps of 0.1)");
}

namespace
{
TestSupport::ToolResult runRender (const juce::StringArray& arguments)
{
    return TestSupport::runTool (TAMBREL_RENDER_PATH, arguments);
}
} // namespace

TEST (RenderAutomation, ChangesAreHeardFromTheBlockThatHoldsTheirTime)
{
    TestSupport::ScratchFolder scratch;
    const auto input = scratch.file ("in.wav");
    // 2400 frames last 0.05 s, so both later changes fall inside the input. At the loudest, +2 and
    // +3 dB raise the peak of 0.25 to about 0.44, still below full scale.
    TestSupport::writeWav (input, TestSupport::sine (1, 2400, 440.0f, 0.25f), 48000.0);
    const auto in = TestSupport::readWav (input);

    // Pass-through, so the output is the input times the two gains. The
    // --at at 0 comes after the --set; 0.015 s is frame 720 and 0.03 s
    // frame 1440, where the later of the two changes wins.
    struct Case
    {
        int blockSize;
        int firstCutDownFrame;   // block start holding frame 720
        int firstRaisedFrame;    // block start holding frame 1440
    };
    // Each start is the frame rounded down to a multiple of the block size: with 256, frame 720
    // lies in the block from 512 and frame 1440 in the one from 1280. With 720 both frames open a
    // block themselves, so nothing is early.
    const Case cases[] = { { 256, 512, 1280 }, { 1000, 0, 1000 }, { 720, 720, 1440 } };

    for (const auto& c : cases)
    {
        const auto output = scratch.file ("out" + juce::String (c.blockSize) + ".wav");
        // A folder for each block size, so that the search below finds the recording of this run
        // alone.
        const auto takes = scratch.file ("takes" + juce::String (c.blockSize));
        const auto result = runRender ({ "--block", juce::String (c.blockSize), "--set", "bypass=0",
                                         "--set", "inputGain=-2", "--at", "0.015", "outputGain=-6",
                                         "--at", "0.03", "outputGain=0", "--at", "0", "inputGain=2",
                                         "--at", "0.03", "outputGain=3", "--record", takes.getFullPathName(),
                                         input.getFullPathName(), output.getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.output;

        const auto out = TestSupport::readWav (output);
        // The loop indexes both buffers by the same frame, so their lengths must agree first.
        ASSERT_EQ (out.audio.getNumSamples(), in.audio.getNumSamples());
        for (int i = 0; i < out.audio.getNumSamples(); ++i)
        {
            // With blocks of 256, sample 600 is already at -6 dB although the change is timed for
            // frame 720.
            const auto outputGainDb = i < c.firstCutDownFrame ? 0.0f : (i < c.firstRaisedFrame ? -6.0f : 3.0f);
            // The input gain is +2 dB from the very first sample; the -2 dB of --set must not be
            // heard at all.
            const auto expected = in.audio.getSample (0, i) * gainOf (2.0f) * gainOf (outputGainDb);
            // The input has one channel, and both output channels must carry it.
            for (int channel = 0; channel < 2; ++channel)
                ASSERT_NEAR (out.audio.getSample (channel, i), expected, 1e-6f)
                    << "block " << c.blockSize << ", channel " << channel << ", sample " << i;
        }

        // The recorder, which also acts before every block, still took it all.
        const auto recordings = takes.findChildFiles (juce::File::findFiles, false, "*.wav");
        ASSERT_EQ (recordings.size(), 1);
        // The recording is held against the rendered output, not against the computed gains, so it
        // must contain the changes as well.
        const auto recording = TestSupport::readWav (recordings[0]);
        ASSERT_EQ (recording.audio.getNumSamples(), out.audio.getNumSamples());
        for (int i = 0; i < out.audio.getNumSamples(); ++i)
            ASSERT_NEAR (recording.audio.getSample (0, i), out.audio.getSample (0, i), 1.0f / 8388608.0f) << i;
    }
}

TEST (RenderAutomation, RefusedChangesLeaveOutputUntouched)
{
    TestSupport::ScratchFolder scratch;
    const auto input = scratch.file ("in.wav").getFullPathName();
    TestSupport::writeWav (scratch.file ("in.wav"), TestSupport::sine (1, 24000, 440.0f, 0.25f), 48000.0);
    const auto output = scratch.file ("existing.wav");
    // The text is no WAV data, so any write to the file would show in the comparison at the end.
    output.replaceWithText ("keep me");

    struct Case
    {
        juce::StringArray atArguments;
        const char* message;
    };
    // The input lasts 24000 / 48000 = 0.5 s, so 0.5 is already past its end. With both a late time
    // and an unknown identifier, as in "7 nope=1", the time is reported. The -1 has to be taken as
    // the time of --at, not as an unknown option.
    const Case cases[] = {
        { { "--at", "0.5", "inputGain=1" }, "--at 0.5 inputGain=1: 0.5 s is past the end of INPUT (0.5 s)" },
        { { "--at", "7", "nope=1" }, "--at 7 nope=1: 7 s is past the end" },
        { { "--at", "0.25", "nope=1" }, "--at 0.25 nope=1: unknown parameter \"nope\"" },
        { { "--at", "0.25", "inputGain=99" }, "inputGain must be between -24 and 24, got 99" },
        { { "--at", "0.25", "bypass=maybe" }, "value \"maybe\" for bypass is not a number" },
        { { "--at", "-1", "inputGain=1" }, "--at -1 inputGain=1: the time must not be negative" },
        { { "--at", "soon", "inputGain=1" }, "\"soon\" is not a time in seconds" },
        { { "--at", "0.25", "inputGain" }, "--at needs ID=VALUE, got \"inputGain\"" },
    };
    for (const auto& c : cases)
    {
        // A copy, because the files are appended to it and the case itself is const.
        auto arguments = c.atArguments;
        arguments.addArray ({ input, output.getFullPathName() });
        const auto result = runRender (arguments);
        EXPECT_EQ (result.exitCode, 2) << result.output;
        EXPECT_TRUE (result.output.contains (c.message)) << result.output;
        EXPECT_EQ (juce::StringArray::fromLines (result.output.trimEnd()).size(), 1) << result.output;
    }

    // Missing operands, at the end of the line.
    for (const auto& arguments : { juce::StringArray { input, output.getFullPathName(), "--at" },
                                  juce::StringArray { input, output.getFullPathName(), "--at", "1" } })
    {
        // The files come before --at here; after it they would be taken as its operands.
        const auto result = runRender (arguments);
        EXPECT_EQ (result.exitCode, 2) << result.output;
        EXPECT_TRUE (result.output.contains ("--at needs SECONDS and ID=VALUE")) << result.output;
    }

    // One check after both loops covers all the refused runs, since a write by any of them would
    // have replaced the text.
    EXPECT_EQ (output.loadFileAsString(), "keep me");
    // The two entries are in.wav and existing.wav.
    EXPECT_EQ (scratch.path().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2); // no temporary file
}
