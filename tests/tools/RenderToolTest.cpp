/*
 * Runs the built command-line programs as separate processes and judges them from outside, by exit
 * code, printed text and the files they leave behind. A typical test writes a WAV into its scratch
 * folder, calls runRender with options followed by the input and output paths, stops if the exit
 * code is wrong, and then reads the results back. Expected sound is worked out from the input, or
 * taken from a second render that differs in one setting. Saved states are decoded with JUCE's own
 * XML reader, and pitch is checked through the printed tuner lines or with the engine's
 * PitchDetector. The input must be written before the run, and output files are read only after it
 * has returned.
 */
#include "GuitarSignals.h"
#include "ModelTestFiles.h"
#include "TestSupport.h"
#include "engine/ParamIDs.h"
#include "engine/PitchDetector.h"

#include <gtest/gtest.h>

namespace
{
// Runs the real tambrel-render binary.
TestSupport::ToolResult runRender (const juce::StringArray& arguments)
{
    return TestSupport::runTool (TAMBREL_RENDER_PATH, arguments);
}

// GoogleTest builds a new fixture object for each test, so the tests can all use names such as
// in.wav and out.wav through their own ScratchFolder member. Within one test a repeated name means
// the same file, so a later write or render replaces the earlier one.
class RenderTool : public ::testing::Test
{
protected:
    // The tool receives full paths, so a run doesn't depend on the working directory of the child
    // process.
    juce::String path (const char* name) const { return scratch.file (name).getFullPathName(); }

    // Returns the path of the file it has written, so a call can stand directly inside an argument
    // list: arguments are evaluated before runRender starts, and the input exists by then. The
    // defaults give 4000 samples at 48 kHz, about 83 ms.
    juce::String writeSine (const char* name, int channels = 1, double sampleRate = 48000.0, int numSamples = 4000)
    {
        // The rate goes both to the generator and to the file, which keeps the tone at 440 Hz
        // whatever rate a test asks for. The peak of 0.25 leaves room for gain.
        TestSupport::writeWav (scratch.file (name), TestSupport::sine (channels, numSamples, 440.0f, 0.25f, sampleRate),
                               sampleRate);
        return path (name);
    }

    TestSupport::ScratchFolder scratch;
};
} // namespace

TEST_F (RenderTool, PassThroughGainsReachBothChannels)
{
    const auto input = writeSine ("in.wav", 1, 44100.0, 1500);
    const auto result = runRender ({ "--set", "bypass=0", "--set", "inputGain=6", "--set", "outputGain=-2",
                                     "--set", "global_in=1", "--set", "global_out=5", input, path ("out.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto in = TestSupport::readWav (scratch.file ("in.wav"));
    const auto out = TestSupport::readWav (scratch.file ("out.wav"));
    EXPECT_EQ (out.sampleRate, 44100.0);
    EXPECT_EQ (out.bitsPerSample, 32u);
    EXPECT_TRUE (out.usesFloatingPointData);
    // Channel count and length must hold before the loop below indexes both buffers, so these two
    // are ASSERTs, while the format checks above let the test go on.
    ASSERT_EQ (out.audio.getNumChannels(), 2);
    ASSERT_EQ (out.audio.getNumSamples(), in.audio.getNumSamples());

    // The three values sum to 5 dB, a factor of 10^(5/20), about 1.778, so the input peak of 0.25
    // comes out near 0.445. global_out is set to 5 as well but has no term here: a render that
    // applied it to the file would fail.
    const auto gain = std::pow (10.0f, (6.0f - 2.0f + 1.0f) / 20.0f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < out.audio.getNumSamples(); ++i)
            ASSERT_NEAR (out.audio.getSample (channel, i), in.audio.getSample (0, i) * gain, 1e-6f)
                << "channel " << channel << ", sample " << i;
}

TEST_F (RenderTool, EqualiserBandRaisesAQuietToneByItsGain)
{
    // -40 dBFS at 1 kHz through the acoustic chain (compressor and reverb
    // are off by default), once flat and once with +12 dB at 1 kHz.
    TestSupport::writeWav (scratch.file ("tone.wav"), TestSupport::sine (1, 48000, 1000.0f, 0.01f), 48000.0);
    // The two renders differ in eq_1k alone, so whatever else the chain does to the tone cancels
    // out when the levels are subtracted.
    for (const auto& [setting, output] : { std::pair { "eq_1k=0", "flat.wav" }, std::pair { "eq_1k=12", "boost.wav" } })
    {
        const auto result = runRender ({ "--set", "bypass=1", "--set", setting, path ("tone.wav"), path (output) });
        ASSERT_EQ (result.exitCode, 0) << result.output;
    }

    const auto flat = TestSupport::readWav (scratch.file ("flat.wav"));
    const auto boost = TestSupport::readWav (scratch.file ("boost.wav"));
    // Measures the second half of the one-second file, after the filters have settled. At 48
    // samples a period the 24000 samples hold exactly 500 periods, so the phase of the tone
    // doesn't affect the RMS value.
    const auto levelDb = [] (const TestSupport::WavContents& wav)
    { return 20.0 * std::log10 (TestSupport::rms (wav.audio.getReadPointer (0, 24000), 24000)); };
    EXPECT_NEAR (levelDb (boost) - levelDb (flat), 12.0, 0.1);
}

TEST_F (RenderTool, ChannelCountsFollowTheOptions)
{
    // A stereo file into a stereo input: the second channel is cleared
    // before the chain, so both outputs carry channel 0.
    juce::AudioBuffer<float> stereo = TestSupport::sine (2, 700, 300.0f, 0.2f);
    // Makes the second channel -3 times the first, a peak of 0.6 with inverted sign. If it ran
    // through to its own output, the two outputs could not match.
    stereo.applyGain (1, 0, 700, -3.0f);
    TestSupport::writeWav (scratch.file ("stereo.wav"), stereo, 48000.0);

    // 700 is no multiple of 64: ten blocks cover 640 samples and 60 remain. The length check below
    // therefore fails if the last, short block is dropped or padded.
    const auto result = runRender ({ "--in-channels", "2", "--block", "64", path ("stereo.wav"), path ("out.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    const auto out = TestSupport::readWav (scratch.file ("out.wav"));
    ASSERT_EQ (out.audio.getNumChannels(), 2);
    ASSERT_EQ (out.audio.getNumSamples(), 700);
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ (out.audio.getSample (1, i), out.audio.getSample (0, i)) << i;

    const auto mono = runRender ({ "--out-channels", "1", writeSine ("in.wav"), path ("mono.wav") });
    ASSERT_EQ (mono.exitCode, 0) << mono.output;
    EXPECT_EQ (TestSupport::readWav (scratch.file ("mono.wav")).audio.getNumChannels(), 1);
}

TEST_F (RenderTool, PresetComesBeforeTheSetValues)
{
    // The preset sets several parameters and --set then changes one of them. The state saved with
    // --save-state shows which value won, without having to judge it from the sound.
    const auto result = runRender ({ "--preset", "Gritty Voss", "--set", "body=0.25", "--save-state", path ("preset.state"),
                                     writeSine ("in.wav"), path ("out.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    juce::MemoryBlock saved;
    ASSERT_TRUE (scratch.file ("preset.state").loadFileAsData (saved));
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    // getXmlFromBinary returns null for data it doesn't recognise, and the lambda below
    // dereferences the result.
    ASSERT_NE (xml, nullptr);
    // Meant for ids that are in the state: getChildByAttribute gives null for an unknown one, and
    // the lambda doesn't test for that.
    const auto value = [&] (const char* id) { return xml->getChildByAttribute ("id", id)->getDoubleAttribute ("value"); };
    EXPECT_NEAR (value ("inputGain"), 6.0, 1e-6);
    EXPECT_NEAR (value ("outputGain"), -3.0, 1e-6);
    EXPECT_NEAR (value ("body"), 0.25, 1e-6);   // --set wins
    EXPECT_EQ (value ("bypass"), 1.0);

    // An unknown preset name counts as a usage error, hence 2 and not 1, and the message must name
    // an existing preset in quotes.
    const auto unknown = runRender ({ "--preset", "Warm", writeSine ("in.wav"), path ("out.wav") });
    EXPECT_EQ (unknown.exitCode, 2);
    EXPECT_TRUE (unknown.output.contains ("\"Default Voss\"")) << unknown.output;
}

TEST_F (RenderTool, StateSavesRestoresAndRefusesForeignFiles)
{
    const auto input = writeSine ("in.wav");
    // Covers three ways of writing a value: a fraction, a whole number and the word true for a
    // switch.
    auto result = runRender ({ "--set", "body=0.8", "--set", "capo=3", "--set", "reverbOn=true",
                               "--save-state", path ("saved.state"), input, path ("a.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    juce::MemoryBlock saved;
    ASSERT_TRUE (scratch.file ("saved.state").loadFileAsData (saved));
    // These four bytes are the mark JUCE puts in front of XML stored as binary. A 32-bit length
    // and the XML text follow it.
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (saved.getData()), 4), "VC2!");
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Parameters"));
    // One child element per parameter, including those that were never set on the command line.
    EXPECT_EQ (xml->getNumChildElements(), ParamIDs::numParameters);
    EXPECT_DOUBLE_EQ (xml->getChildByAttribute ("id", "capo")->getDoubleAttribute ("value"), 3.0);

    // Restored and saved again without changes: the same state.
    result = runRender ({ "--state", path ("saved.state"), "--save-state", path ("again.state"), input, path ("b.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    juce::MemoryBlock again;
    ASSERT_TRUE (scratch.file ("again.state").loadFileAsData (again));
    // Compares the files byte for byte, so the order of the entries and the way numbers are
    // written must also survive a restore and a save.
    EXPECT_EQ (again, saved);

    // A truncated or foreign state is refused: nothing is rendered with
    // other settings than the ones the script named.
    scratch.file ("truncated.state").replaceWithData (saved.getData(), saved.getSize() / 3);
    // This file has the right root tag but lacks the binary header, so the tag alone must not be
    // enough. The truncated file is the opposite case: it starts with the header, but its XML
    // breaks off.
    scratch.file ("foreign.state").replaceWithText ("<Parameters/>");
    for (const auto* name : { "truncated.state", "foreign.state" })
    {
        // Asks for a saved state and a WAV as well, so the checks below can show that a refused
        // state stops the run before either is written.
        result = runRender ({ "--state", path (name), "--save-state", path ("defaults.state"), input, path ("c.wav") });
        EXPECT_EQ (result.exitCode, 1) << result.output;
        // Compares the whole printed text, so a second message or a different wording fails too.
        EXPECT_EQ (result.output.trim(), "tambrel-render: " + path (name) + " is not a Tambrel state") << name;
        EXPECT_FALSE (scratch.file ("defaults.state").exists()) << name;
        EXPECT_FALSE (scratch.file ("c.wav").exists()) << name;
    }
}

TEST_F (RenderTool, ExitCodesTellUsageFromFileErrors)
{
    const auto input = writeSine ("in.wav");
    scratch.file ("text.wav").replaceWithText ("this is not audio");
    scratch.file ("existing.wav").replaceWithText ("keep me");

    // One command line that must fail. In this table exit code 2 stands for a wrong command line,
    // found from the arguments themselves, and 1 for a file that can't be read or written.
    struct Case
    {
        juce::StringArray arguments;
        int exitCode;
        // A fragment the message must contain, not the full text, so paths and wording around it
        // are free to differ.
        const char* mentions;
    };
    // The pipe has no reader, and on POSIX systems opening such a pipe for writing blocks. The
    // tool has to look at the kind of file before it opens the output, or this case would hang.
    ASSERT_TRUE (TestSupport::makeNamedPipe (scratch.file ("pipe")));
    // text.wav appears twice on purpose: once with an output that doesn't exist, and once with
    // existing.wav, whose content must outlast the failed render.
    const Case cases[] = {
        { { input }, 2, "expected INPUT.wav" },
        { { "--set", "nope=1", input, path ("o.wav") }, 2, "valid identifiers" },
        { { "--set", "inputGain=99", input, path ("o.wav") }, 2, "between -24 and 24" },
        { { "--block", "zero", input, path ("o.wav") }, 2, "--block" },
        { { input, input }, 2, "must not be the INPUT" },
        { { path ("missing.wav"), path ("o.wav") }, 1, "not found" },
        { { path ("text.wav"), path ("o.wav") }, 1, "not a readable WAV" },
        { { input, path ("no/such/folder/o.wav") }, 1, "cannot write" },
        { { input, path ("pipe") }, 1, "not a regular file" },
        { { "--state", path ("missing.state"), input, path ("o.wav") }, 1, "cannot read state" },
        { { path ("text.wav"), path ("existing.wav") }, 1, "not a readable WAV" },
    };

    for (const auto& c : cases)
    {
        const auto result = runRender (c.arguments);
        EXPECT_EQ (result.exitCode, c.exitCode) << c.arguments.joinIntoString (" ") << "\n" << result.output;
        EXPECT_TRUE (result.output.contains (c.mentions)) << result.output;
        // Each failure prints exactly one line. trimEnd removes the final newline first, so that
        // it can't count as a further, empty line.
        EXPECT_EQ (juce::StringArray::fromLines (result.output.trimEnd()).size(), 1) << result.output;
    }

    // Neither the input nor an existing output was harmed by the failures.
    EXPECT_EQ (TestSupport::readWav (scratch.file ("in.wav")).audio.getNumSamples(), 4000);
    // Holds only if the tool leaves an existing output alone until the input has been accepted.
    EXPECT_EQ (scratch.file ("existing.wav").loadFileAsString(), "keep me");
    EXPECT_FALSE (scratch.file ("o.wav").exists());
    EXPECT_TRUE (TestSupport::isNamedPipe (scratch.file ("pipe")));
}

// Times are the ends of the windows in seconds of the input, also above
// 96 kHz, where a window holds twice as many input samples (decimated).
TEST_F (RenderTool, TunerPrintsEveryReading)
{
    for (const auto sampleRate : { 48000, 192000 })
    {
        SCOPED_TRACE (juce::String (sampleRate) + " Hz");
        // Both lengths are in input samples. At 48 kHz the first reading ends at 4096 / 48000 =
        // 0.0853 s, at 192 kHz at 8192 / 192000 = 0.0427 s.
        const auto windowLength = sampleRate > 96000 ? 8192 : 4096;
        TestSupport::writeWav (scratch.file ("a.wav"), TestSupport::sine (1, 2 * sampleRate, 110.0f, 0.5f, sampleRate), sampleRate);
        const auto result = runRender ({ "--tuner", path ("a.wav"), path ("out.wav") });
        ASSERT_EQ (result.exitCode, 0) << result.output;

        const auto lines = juce::StringArray::fromLines (result.output.trim());
        // Integer division drops the unfinished window at the end: 96000 / 4096 gives 23 lines,
        // and 384000 / 8192 gives 46.
        ASSERT_EQ (lines.size(), 2 * sampleRate / windowLength);
        for (int i = 0; i < lines.size(); ++i)
        {
            // A line holds the time, the frequency in Hz, the MIDI note number and the deviation
            // in cents. 110 Hz is the A with note number 45, so the cents should be close to zero.
            const auto fields = juce::StringArray::fromTokens (lines[i], " ", "");
            ASSERT_EQ (fields.size(), 4) << lines[i];
            // Uses i + 1 because a reading carries the time at which its window ends, not the one
            // at which it starts.
            EXPECT_NEAR (fields[0].getDoubleValue(), (i + 1) * windowLength / static_cast<double> (sampleRate), 1e-6) << lines[i];
            EXPECT_NEAR (fields[1].getDoubleValue(), 110.0, 0.01) << lines[i];
            EXPECT_EQ (fields[2], "45") << lines[i];
            EXPECT_LT (std::abs (fields[3].getDoubleValue()), 0.1) << lines[i];
        }
    }
}

TEST_F (RenderTool, CapoShiftsWhatTheTunerReadsAndBothOutputs)
{
    // Two seconds of a tone rich in overtones, a harder case for shifter and detector than the
    // sine used in the test above.
    const auto saw = GuitarSignals::make (GuitarSignals::Kind::sawtooth, 110.0f, 96000, 48000.0);
    juce::AudioBuffer<float> input (1, static_cast<int> (saw.size()));
    input.copyFrom (0, 0, saw.data(), input.getNumSamples());
    TestSupport::writeWav (scratch.file ("saw.wav"), input, 48000.0);

    const auto result = runRender ({ "--set", "capo=12", "--tuner", path ("saw.wav"), path ("out.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto lines = juce::StringArray::fromLines (result.output.trim());
    ASSERT_EQ (lines.size(), 96000 / 4096);
    // The first window still holds the shifter's first sweep.
    for (int i = 1; i < lines.size(); ++i)
    {
        const auto fields = juce::StringArray::fromTokens (lines[i], " ", "");
        ASSERT_EQ (fields.size(), 4) << lines[i];
        // Twelve semitones above note 45 is 57, so the tuner must read the signal after the capo
        // and not the raw input.
        EXPECT_EQ (fields[2], "57") << lines[i];
        EXPECT_LT (std::abs (fields[3].getDoubleValue()), 5.0) << lines[i];
    }

    const auto output = TestSupport::readWav (scratch.file ("out.wav"));
    ASSERT_EQ (output.audio.getNumChannels(), 2);
    PitchDetector detector;
    detector.prepare (48000.0);
    for (int channel = 0; channel < 2; ++channel)
    {
        // Measures the rendered file itself, since the tuner lines say nothing about the two
        // outputs. Starting one second in skips the shifter's start and leaves another second of
        // samples to read. At 220 Hz, 5 cents is about 0.64 Hz.
        const auto measured = detector.detectPitch (output.audio.getReadPointer (channel, 48000));
        EXPECT_LT (std::abs (GuitarSignals::centsBetween (measured, 220.0)), 5.0) << "channel " << channel;
    }
}

// The capo's quality mode plays a fixed latency late; the render makes it
// up, so that at no shift its output is the input, sample for sample in
// place, and as long; shifted, it is in tune from the first seconds on.
TEST_F (RenderTool, CompensatesTheQualityCapoLatency)
{
    const auto input = writeSine ("in.wav", 1, 44100.0, 44100);
    // The reference render leaves capoQuality at its default and is otherwise the same, so any
    // difference from the next one comes from the quality mode.
    ASSERT_EQ (runRender ({ "--set", "bypass=0", "--block", "100", input, path ("plain.wav") }).exitCode, 0);
    const auto result = runRender ({ "--set", "bypass=0", "--set", "capoQuality=1", "--block", "100", input, path ("hq.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto plain = TestSupport::readWav (scratch.file ("plain.wav"));
    const auto quality = TestSupport::readWav (scratch.file ("hq.wav"));
    // Equal length shows that the tail held back by the latency is still written. Without that the
    // file would end early, or lose its last samples.
    ASSERT_EQ (quality.audio.getNumSamples(), plain.audio.getNumSamples());
    // Demands exact equality, not a tolerance: a shift in time by a single sample would already
    // break it.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < plain.audio.getNumSamples(); ++i)
            ASSERT_EQ (quality.audio.getSample (channel, i), plain.audio.getSample (channel, i)) << "channel " << channel << ", sample " << i;

    const auto octave = runRender ({ "--set", "capoQuality=1", "--set", "capo=12", input, path ("octave.wav") });
    ASSERT_EQ (octave.exitCode, 0) << octave.output;
    const auto shifted = TestSupport::readWav (scratch.file ("octave.wav"));
    PitchDetector detector;
    detector.prepare (44100.0);
    // Starts 8000 samples in, about 0.18 s at 44.1 kHz. Twelve semitones take 440 Hz to 880 Hz,
    // where the limit of 1 cent is about 0.5 Hz.
    const auto measured = detector.detectPitch (shifted.audio.getReadPointer (0, 8000));
    EXPECT_LT (std::abs (GuitarSignals::centsBetween (measured, 880.0)), 1.0);
}

TEST_F (RenderTool, ModelAndImpulseResponseShapeTheChain)
{
    // A quiet tone, so that the soft clip at the end stays linear.
    TestSupport::writeWav (scratch.file ("quiet.wav"), TestSupport::sine (1, 9600, 300.0f, 0.002f), 48000.0);
    ModelTestFiles::writeFile (path ("tap.nam").toStdString(), ModelTestFiles::linearModel ({ 0.1f }, 1, false));
    ModelTestFiles::writeFile (path ("one.wav").toStdString(), ModelTestFiles::unitImpulseWav());

    // Uses EXPECT inside because the ASSERT macros return without a value, which doesn't compile
    // in a lambda that returns a buffer. After a failed run it therefore still goes on to read the
    // output file.
    const auto render = [&] (juce::StringArray extra, const char* output)
    {
        juce::StringArray arguments { "--set", "bypass=1" };
        arguments.addArray (extra);
        arguments.add (path ("quiet.wav"));
        arguments.add (path (output));
        const auto result = runRender (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.output;
        return TestSupport::readWav (scratch.file (output)).audio;
    };
    const auto plain = render ({}, "plain.wav");
    const auto builtInResponse = render ({ "--model", path ("tap.nam") }, "model.wav");
    const auto unitResponse = render ({ "--model", path ("tap.nam"), "--ir", path ("one.wav") }, "both.wav");

    // The tap model gives x10 x 0.1 x3 = x3; a unit response then -18 dB.
    const auto level = [] (const juce::AudioBuffer<float>& audio) { return TestSupport::rms (audio.getReadPointer (0, 4800), 4800); };
    // 10^(-0.9) is -18 dB, about 0.126, so the expected ratio is 3 x 0.126 = 0.378. Both levels
    // come from samples 4800 to 9599, which is 30 whole periods of the 300 Hz tone.
    EXPECT_NEAR (level (unitResponse) / level (plain), 3.0 * std::pow (10.0, -0.9), 0.003);
    // Without --ir the built-in body response, loaded at start, follows the model.
    EXPECT_GT (std::abs (level (builtInResponse) / level (unitResponse) - 1.0), 0.05);
}

TEST_F (RenderTool, RefusedModelStopsTheRenderWithTheLoadersReason)
{
    const auto input = writeSine ("in.wav");
    ModelTestFiles::writeFile (path ("new.nam").toStdString(),
                               ModelTestFiles::linearModel ({ 0.1f }, 1, false, "0.8.0"));
    // A well-formed PCM file with two channels of 16 bits, so the four data bytes make up one
    // stereo frame. The channel count is what the loader must object to.
    ModelTestFiles::writeFile (path ("stereo.wav").toStdString(),
                               ModelTestFiles::WavBytes().format (1, 2, 48000, 16).data ("abcd").bytes());

    auto result = runRender ({ "--model", path ("new.nam"), input, path ("out.wav") });
    EXPECT_EQ (result.exitCode, 1);
    // The loader's own sentence has to reach the user, with the version found and the latest one
    // supported, and not just a general failure.
    EXPECT_TRUE (result.output.contains ("Model config is an unsupported version 0.8.0. The latest fully-supported version is 0.7.0"))
        << result.output;
    EXPECT_FALSE (scratch.file ("out.wav").exists());

    result = runRender ({ "--ir", path ("stereo.wav"), input, path ("out.wav") });
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.output.contains ("cannot load the impulse response")) << result.output;
    EXPECT_TRUE (result.output.contains ("it is not a mono file")) << result.output;
}

TEST_F (RenderTool, RecordsEveryRenderedBlock)
{
    // Ten seconds of a tone through the acoustic chain with the doubler, so
    // the two channels differ.
    TestSupport::writeWav (scratch.file ("ten.wav"), TestSupport::sine (1, 480000, 220.0f, 0.3f), 48000.0);
    // --record is given a folder and the tool picks the file name itself, so the test has to
    // search the folder for the take.
    const auto result = runRender ({ "--set", "bypass=1", "--set", "doubler_spread=40", "--record", path ("takes"),
                                     path ("ten.wav"), path ("out.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto takes = scratch.file ("takes").findChildFiles (juce::File::findFiles, false, "*.wav");
    ASSERT_EQ (takes.size(), 1);
    // The path of the recording is all that is printed, so a script can use the output as it
    // stands.
    EXPECT_EQ (result.output.trim(), takes[0].getFullPathName());

    const auto output = TestSupport::readWav (scratch.file ("out.wav"));
    const auto recording = TestSupport::readWav (takes[0]);
    EXPECT_EQ (recording.bitsPerSample, 24u);
    ASSERT_EQ (recording.audio.getNumChannels(), 2);
    // Equal length over 480000 samples shows that no block was lost between the render and the
    // recording.
    ASSERT_EQ (recording.audio.getNumSamples(), output.audio.getNumSamples());
    // The limit is 2^-23, one step of a 24-bit sample, which allows for the rounding from the
    // 32-bit output. As the channels differ, swapped channels would fail as well.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < output.audio.getNumSamples(); ++i)
            ASSERT_NEAR (recording.audio.getSample (channel, i), output.audio.getSample (channel, i), 1.0f / 8388608.0f)
                << "channel " << channel << ", sample " << i;
}

TEST_F (RenderTool, ListsParametersAndHelps)
{
    const auto list = runRender ({ "--list-params" });
    EXPECT_EQ (list.exitCode, 0);
    const auto lines = juce::StringArray::fromLines (list.output.trimEnd());
    ASSERT_EQ (lines.size(), ParamIDs::numParameters);
    EXPECT_TRUE (lines[12].startsWith ("12\teq_vol\tEQ Volume\tfloat\t-12\t12\t0.1\t0\tdB"));

    const auto help = runRender ({ "--help" });
    EXPECT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.output.contains ("usage: tambrel-render"));
}

// A state saved with the player's own body image renders the same after the
// image file is gone: the state carries its samples.
TEST_F (RenderTool, AStateWithAnOwnImageRendersTheSameAfterTheFileIsGone)
{
    const auto input = writeSine ("in.wav", 1, 48000.0, 9600);
    juce::AudioBuffer<float> image (1, 2400);
    // A decaying sine as a stand-alone body image. By its last sample the envelope is down to
    // about e^-7.2, or 0.0007, so the image ends without an audible step.
    for (int i = 0; i < image.getNumSamples(); ++i)
        image.setSample (0, i, std::exp (-0.003f * static_cast<float> (i)) * std::sin (0.07f * static_cast<float> (i)));
    TestSupport::writeWav (scratch.file ("own image.wav"), image, 48000.0);

    auto result = runRender ({ "--body-ir", path ("own image.wav"), "--set", "bypass=1", "--set", "bodyMix=100",
                               "--save-state", path ("own.state"), input, path ("with file.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    // The deletion is asserted: if the file were still there, the next render could read it and
    // the comparison would prove nothing.
    ASSERT_TRUE (scratch.file ("own image.wav").deleteFile());

    // Passes no --set and no --body-ir, so bypass, bodyMix and the image can come from the state
    // alone.
    result = runRender ({ "--state", path ("own.state"), path ("in.wav"), path ("without file.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    const auto withFile = TestSupport::readWav (scratch.file ("with file.wav"));
    const auto withoutFile = TestSupport::readWav (scratch.file ("without file.wav"));
    ASSERT_EQ (withoutFile.audio.getNumSamples(), withFile.audio.getNumSamples());
    for (int i = 0; i < withFile.audio.getNumSamples(); ++i)
        ASSERT_EQ (withoutFile.audio.getSample (0, i), withFile.audio.getSample (0, i)) << "sample " << i;

    // And the built-in image would have sounded different.
    result = runRender ({ "--set", "bypass=1", "--set", "bodyMix=100", input, path ("built-in.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    const auto builtIn = TestSupport::readWav (scratch.file ("built-in.wav"));
    // Adds up the absolute differences over the file. Without this check the test would also pass
    // if --body-ir were ignored and both renders above used the built-in image.
    double difference = 0.0;
    for (int i = 0; i < builtIn.audio.getNumSamples(); ++i)
        difference += static_cast<double> (std::abs (builtIn.audio.getSample (0, i) - withFile.audio.getSample (0, i)));
    EXPECT_GT (difference, 1.0);
}

// A state edited by hand or by another program: a value that is no number,
// a parameter given twice, an element of another kind carrying a
// parameter's id. The render plays the defaults (and the first of the
// twins), and --save-state writes one PARAM per parameter, each a number.
TEST_F (RenderTool, AHandEditedStateSavesOneNumberPerParameter)
{
    const auto input = writeSine ("in.wav");
    const std::string xml = R"(<Parameters><PARAM id="gate_thresh" value="abc"/><PARAM id="capo" value="2"/>)"
                            R"(<PARAM id="capo" value="5"/><Other id="body" value="0.9"/></Parameters>)";
    juce::MemoryOutputStream state;
    state.write ("VC2!", 4);
    // Builds JUCE's binary form by hand: the mark, a little-endian 32-bit length, then the text.
    // The length counts the terminating zero, which is written along with the text.
    state.writeInt (static_cast<int> (xml.size() + 1));
    state.write (xml.c_str(), xml.size() + 1);
    ASSERT_TRUE (scratch.file ("edited.state").replaceWithData (state.getData(), state.getDataSize()));

    const auto result = runRender ({ "--state", path ("edited.state"), "--save-state", path ("saved.state"), input, path ("o.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    juce::MemoryBlock saved;
    ASSERT_TRUE (scratch.file ("saved.state").loadFileAsData (saved));
    const auto restored = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (restored, nullptr);
    // Collects the ids seen so far. No id may come twice and the count must equal numParameters,
    // which together rule out both twins and gaps.
    juce::StringArray ids;
    for (const auto* entry : restored->getChildIterator())
    {
        EXPECT_TRUE (entry->hasTagName ("PARAM")) << entry->toString();
        EXPECT_FALSE (ids.contains (entry->getStringAttribute ("id"))) << "saved twice: " << entry->toString();
        ids.add (entry->getStringAttribute ("id"));
    }
    EXPECT_EQ (ids.size(), ParamIDs::numParameters);
    // Returns the text and not the number, so a failing check can print what was really saved.
    const auto valueOf = [&restored] (const char* id) { return restored->getChildByAttribute ("id", id)->getStringAttribute ("value"); };
    // Text such as abc reads as 0 in getDoubleValue, so expecting -70 tells the default apart from
    // a value that was merely converted. In the same way 2 shows that the first twin won over 5,
    // and 0.5 that the Other element's 0.9 was ignored.
    EXPECT_EQ (valueOf (ParamIDs::gateThresh).getDoubleValue(), -70.0) << valueOf (ParamIDs::gateThresh);
    EXPECT_EQ (valueOf (ParamIDs::capo).getDoubleValue(), 2.0);
    EXPECT_EQ (valueOf (ParamIDs::body).getDoubleValue(), 0.5);
}

// Every command-line tool names itself and the one version the build has.
TEST (CommandLineTools, PrintTheirVersion)
{
    const std::pair<const char*, const char*> tools[] = { { TAMBREL_RENDER_PATH, "tambrel-render" },
                                                          { TAMBREL_CAPTURE_PATH, "tambrel-capture" },
                                                          { TAMBREL_SNAPSHOT_PATH, "tambrel-snapshot" } };
    for (const auto& [program, name] : tools)
    {
        const auto result = TestSupport::runTool (program, { "--version" });
        EXPECT_EQ (result.exitCode, 0) << name;
        // Apart from surrounding white space the output must match exactly, name, one space and
        // version, so a banner or an additional line fails.
        EXPECT_EQ (result.output.trim(), juce::String (name) + " " + TAMBREL_VERSION) << name;
    }
}
