/*
 * Checks how a ModelStage loads, swaps and plays a model file and an impulse response, on its own
 * and inside a whole CorvaneProcessor. The fixture writes small model and WAV files, and the tests
 * play blocks whose output can be worked out by hand: ten times in, the model's tap, three times
 * out, then the response's gain. A load only leaves its result pending; adoptPending, called
 * before process, or prepare brings it into play. Some tests run loads, state saves or a prepare
 * against a second thread.
 */
#include "ModelTestFiles.h"
#include "TestSupport.h"
#include "engine/ModelStage.h"
#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <map>
#include <thread>

using ModelTestFiles::linearModel;
using ModelTestFiles::WavBytes;

namespace
{
class ModelStageFiles : public ::testing::Test
{
protected:
    // Writes the bytes as they are, so the tests also use it for WAV data and for broken JSON. It
    // returns the full path, which is what the stage later reports from getModelPath or getIrPath.
    juce::String modelFile (const char* name, const std::string& json)
    {
        const auto file = scratch.file (name);
        ModelTestFiles::writeFile (file.getFullPathName().toStdString(), json);
        return file.getFullPathName();
    }

    // One weight and no bias make the model a plain gain. With the stage's factors of 10 and 3 the
    // total is 30 times the tap: 0.1 gives 3, 0.2 gives 6.
    juce::String singleTapModel (const char* name, float tap)
    {
        return modelFile (name, linearModel ({ tap }, 1, false));
    }

    juce::String unitImpulseFile (const char* name, std::int32_t sampleRate)
    {
        const auto file = scratch.file (name);
        ModelTestFiles::writeFile (file.getFullPathName().toStdString(), ModelTestFiles::unitImpulseWav (sampleRate));
        return file.getFullPathName();
    }

    // A constant through the stage, long enough for a new response to have
    // crossfaded in; returns the last sample.
    static float through (ModelStage& stage, float value, int numSamples = 64)
    {
        std::vector<float> block (static_cast<size_t> (numSamples), value);
        for (int played = 0; played < 4096; played += numSamples)
        {
            // process works in place, so without the refill the second block would be fed the
            // output of the first and the gain would compound.
            std::fill (block.begin(), block.end(), value);
            stage.adoptPending();
            stage.process (block.data(), numSamples);
        }
        return block.back();
    }

    // The gain a unit impulse response gives at a device rate. 10^-0.9 is about 0.1259, or -18 dB,
    // and 48000 / sampleRate scales it: 0.1259 at 48000 Hz, about 0.1370 at 44100 Hz.
    static float gainAt (double sampleRate)
    {
        return static_cast<float> (std::pow (10.0, -0.9) * 48000.0 / sampleRate);
    }

    TestSupport::ScratchFolder scratch;
    juce::String whyNot;
};
} // namespace

TEST_F (ModelStageFiles, ModelGetsTenfoldInAndThreefoldOut)
{
    ModelStage stage;
    stage.prepare (48000.0, 64);
    EXPECT_EQ (through (stage, 0.01f), 0.01f) << "no model: nothing happens";

    ASSERT_TRUE (stage.loadModel (singleTapModel ("tap.nam", 0.1f), whyNot)) << whyNot;
    EXPECT_FALSE (stage.hasActiveModel()) << "adopted at the next block";
    EXPECT_FLOAT_EQ (through (stage, 0.01f), 0.03f);
    EXPECT_TRUE (stage.hasActiveModel());

    ASSERT_TRUE (stage.loadImpulseResponse (unitImpulseFile ("one.wav", 48000), whyNot)) << whyNot;
    EXPECT_FLOAT_EQ (through (stage, 0.01f), 0.03f * gainAt (48000.0));
}

// A response is adopted even without a model, as hasActiveIr shows, yet the samples pass
// unchanged. If it were applied, 0.25 would come out near 0.031.
TEST_F (ModelStageFiles, ImpulseResponseAloneIsNeverApplied)
{
    ModelStage stage;
    stage.prepare (48000.0, 64);
    ASSERT_TRUE (stage.loadImpulseResponse (unitImpulseFile ("one.wav", 48000), whyNot)) << whyNot;
    EXPECT_EQ (through (stage, 0.25f), 0.25f);
    EXPECT_TRUE (stage.hasActiveIr());
}

// Nothing is adopted between the two loads, so the second replaces the first while it is pending.
// 0.06 is 0.01 x 30 x 0.2; the first model would give 0.03.
TEST_F (ModelStageFiles, OnlyTheLastLoadBeforeABlockIsPlayed)
{
    ModelStage stage;
    stage.prepare (48000.0, 64);
    ASSERT_TRUE (stage.loadModel (singleTapModel ("first.nam", 0.1f), whyNot));
    ASSERT_TRUE (stage.loadModel (singleTapModel ("second.nam", 0.2f), whyNot));
    EXPECT_FLOAT_EQ (through (stage, 0.01f), 0.06f);
    EXPECT_EQ (stage.getModelPath(), scratch.file ("second.nam").getFullPathName());
}

TEST_F (ModelStageFiles, FailedLoadsChangeNothing)
{
    ModelStage stage;
    stage.prepare (48000.0, 64);
    const auto good = singleTapModel ("good.nam", 0.1f);
    ASSERT_TRUE (stage.loadModel (good, whyNot));
    through (stage, 0.0f);

    // reason is a part of the expected message, so the text around it may differ. json holds raw
    // file bytes and carries WAV data in the second table.
    struct Case { const char* name; std::string json; const char* reason; };
    const Case cases[] = {
        { "newer.nam", linearModel ({ 0.5f }, 1, false, "0.8.0"), "The latest fully-supported version is 0.7.0" },
        { "wavenet.nam", R"({"version": "0.5.4", "architecture": "WaveNet", "config": {}, "weights": []})",
          "No config parser registered for architecture: WaveNet" },
        { "stereo.nam", linearModel ({ 0.5f }, 1, false, "0.5.4", R"(, "in_channels": 2)"),
          "the model has 2 input and 1 output channels" },
        { "broken.nam", "{ not json", "parse_error" },
    };
    for (const auto& c : cases)
    {
        // Without the reset, a reason left by the previous case could satisfy the check of this
        // one.
        whyNot = {};
        EXPECT_FALSE (stage.loadModel (modelFile (c.name, c.json), whyNot)) << c.name;
        EXPECT_TRUE (whyNot.contains (c.reason)) << c.name << ": " << whyNot;
    }
    EXPECT_FALSE (stage.loadModel (scratch.file ("missing.nam").getFullPathName(), whyNot));
    EXPECT_EQ (whyNot, "Config file doesn't exist!");

    // Responses that would play silence, or nothing, are refused with the reason.
    const auto floats = [] (std::initializer_list<float> samples)
    {
        std::string body;
        for (const auto sample : samples)
            body += ModelTestFiles::leFloat (sample);
        return body;
    };
    // Format 1 is integer PCM and 3 is float. The rate is reported as an unsigned number, so
    // -65536 shows up as 4294967296 - 65536 = 4294901760 Hz. The 3e38 sample is a finite float, so
    // it is the limit of 1e6 that refuses it, not a check for finite numbers.
    const Case responses[] = {
        { "stereo.wav", WavBytes().format (1, 2, 48000, 16).data ("abcd").bytes(), "it is not a mono file" },
        { "empty.wav", WavBytes().format (1, 1, 48000, 16).data ("").bytes(), "the file holds no samples" },
        { "huge.wav", WavBytes().format (3, 1, 48000, 32).data (floats ({ 3.0e38f, 0.0f })).bytes(),
          "the file holds samples far beyond full scale (up to 3e+38; at most 1e+06 is taken)" },
        { "negative-rate.wav", WavBytes().format (3, 1, -65536, 32).data (floats ({ 1.0f })).bytes(),
          "its sample rate of 4294901760 Hz is outside 8000 to 768000 Hz, the rates Tambrel runs at" },
        { "zero-rate.wav", WavBytes().format (3, 1, 0, 32).data (floats ({ 1.0f })).bytes(), "its sample rate of 0 Hz is outside" },
        { "1-MHz.wav", WavBytes().format (3, 1, 1000000, 32).data (floats ({ 1.0f })).bytes(), "of 1000000 Hz is outside" },
    };
    // Holds back whatever the refused loads print to stderr. GoogleTest allows one stderr capture
    // at a time, so GetCapturedStderr must close this one after the loop; the text is dropped.
    testing::internal::CaptureStderr();
    for (const auto& c : responses)
    {
        whyNot = {};
        EXPECT_FALSE (stage.loadImpulseResponse (modelFile (c.name, c.json), whyNot)) << c.name;
        EXPECT_TRUE (whyNot.contains (c.reason)) << c.name << ": " << whyNot;
    }
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE (stage.loadImpulseResponse (scratch.path().getFullPathName(), whyNot));
    EXPECT_TRUE (whyNot.startsWith ("not a regular file (a folder, a pipe or a device)")) << whyNot;
    // At the limit, a response still plays.
    EXPECT_TRUE (stage.loadImpulseResponse (modelFile ("loud.wav", WavBytes().format (3, 1, 8000, 32).data (floats ({ 1.0e6f })).bytes()), whyNot))
        << whyNot;
    // The loud response was accepted and would change the level checked below. Clearing it also
    // empties the path that getIrPath returns.
    stage.clearImpulseResponse();

    EXPECT_EQ (stage.getModelPath(), good);
    EXPECT_EQ (stage.getIrPath(), "");
    EXPECT_FLOAT_EQ (through (stage, 0.01f), 0.03f) << "the good model still plays, without a response";
}

// The response is first built for 48000 Hz, then prepare must build it again from the 44100 Hz
// data. No adoptPending is called here: prepare itself puts both pending loads into play without a
// fade, so the very first sample has full gain.
TEST_F (ModelStageFiles, PrepareRebuildsTheResponseForTheDeviceRate)
{
    ModelStage stage;
    stage.prepare (48000.0, 64);
    ASSERT_TRUE (stage.loadModel (singleTapModel ("tap.nam", 0.1f), whyNot));
    ASSERT_TRUE (stage.loadImpulseResponse (unitImpulseFile ("one.wav", 44100), whyNot));
    stage.prepare (44100.0, 64);

    // At its own rate the single sample is not resampled: the gain is the 44.1 kHz one.
    std::vector<float> impulse (64, 0.0f);
    impulse[0] = 0.01f;
    stage.process (impulse.data(), 64);
    EXPECT_FLOAT_EQ (impulse[0], 0.03f * gainAt (44100.0));
    // An exact zero shows that no resampling filter has spread the single sample over its
    // neighbours.
    EXPECT_EQ (impulse[1], 0.0f);
}

TEST (ModelInTheProcessor, StateNamesTheFilesAndReloadsThem)
{
    TestSupport::ScratchFolder scratch;
    const auto modelPath = scratch.file ("tap.nam").getFullPathName();
    ModelTestFiles::writeFile (modelPath.toStdString(), linearModel ({ 0.1f }, 1, false));
    const auto irPath = scratch.file ("unit.wav").getFullPathName();
    ModelTestFiles::writeFile (irPath.toStdString(), ModelTestFiles::unitImpulseWav());

    // Every processor starts with the built-in response; this one gets a unit response instead.
    CorvaneProcessor original;
    ASSERT_TRUE (original.voicing().loadModel (modelPath));
    ASSERT_TRUE (original.voicing().loadImpulseResponse (irPath));
    juce::MemoryBlock state;
    original.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("namModel"), modelPath);
    EXPECT_EQ (xml->getStringAttribute ("irFile"), irPath);

    CorvaneProcessor restored;
    restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (restored.voicing().getModelPath(), modelPath);
    EXPECT_EQ (restored.voicing().getIrPath(), irPath);

    // Played in the chain: the single tap 0.1 with x10 in and x3 out, then
    // the unit response at -18 dB.
    const auto levelWith = [] (CorvaneProcessor& processor)
    {
        TestSupport::prepare (processor, 1, 2);
        // In spite of its name, 1 on this parameter sends the sound through the chain and 0 passes
        // it by.
        TestSupport::setParameter (processor, ParamIDs::bypass, 1.0f);
        auto block = TestSupport::sine (2, 512, 200.0f, 0.001f);
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        return TestSupport::rms (block.getReadPointer (0, 256), 256);
    };
    // Has the built-in response but no model, and a response alone is not applied, so this is the
    // chain's level without the stage. Dividing by it leaves the stage's own gain, 3 x 0.1259,
    // about 0.378.
    CorvaneProcessor plain;
    EXPECT_NEAR (levelWith (restored) / levelWith (plain), 3.0 * std::pow (10.0, -0.9), 0.005);
}

// Loads on one thread while another plays blocks; built with
// -DTAMBREL_SANITIZE=thread this shows the hand-off is free of data races.
TEST_F (ModelStageFiles, LoadingWhilePlayingIsSafe)
{
    CorvaneProcessor processor;
    TestSupport::prepare (processor, 1, 2, 48000.0, 128);
    TestSupport::setParameter (processor, ParamIDs::bypass, 1.0f);
    const juce::String models[] { singleTapModel ("a.nam", 0.1f), singleTapModel ("b.nam", 0.2f) };
    const auto response = unitImpulseFile ("one.wav", 48000);

    {
        const TestSupport::PlayingThread audio (processor, 128);
        // The two models alternate so that each pass swaps the one in play. The last pass is i =
        // 199, which is odd, so models[1] must be the path left at the end.
        for (int i = 0; i < 200; ++i)
        {
            EXPECT_TRUE (processor.voicing().loadModel (models[i % 2]));
            EXPECT_TRUE (processor.voicing().loadImpulseResponse (response));
        }
    }
    EXPECT_EQ (processor.voicing().getModelPath(), models[1]);
}

// Data a loaded file must not bring in: numbers that are not finite once
// they are floats, and JSON booleans where numbers belong.
TEST_F (ModelStageFiles, NonFiniteDataAndBooleansAreRefused)
{
    ModelStage stage;
    stage.prepare (48000.0, 64);
    const auto goodModel = singleTapModel ("good.nam", 0.1f);
    const auto goodResponse = unitImpulseFile ("one.wav", 48000);
    ASSERT_TRUE (stage.loadModel (goodModel, whyNot));
    ASSERT_TRUE (stage.loadImpulseResponse (goodResponse, whyNot));
    const auto before = through (stage, 0.01f);

    const auto linear = [] (const std::string& config, const std::string& weights)
    {
        // weights is pasted in as raw text, so a case can close the array itself and add further
        // top-level fields after it, as the sample_rate and metadata cases do.
        return R"({"version": "0.5.4", "architecture": "Linear", "config": )" + config + R"(, "weights": )" + weights + "}";
    };
    const auto floatResponse = [] (float middle)
    {
        return WavBytes().format (3, 1, 48000, 32)
            .data (ModelTestFiles::leFloat (0.5f) + ModelTestFiles::leFloat (middle) + ModelTestFiles::leFloat (0.1f))
            .bytes();
    };

    struct Case { const char* name; std::string bytes; const char* reason; };
    // 1e39 is valid JSON and fits a double, but it is beyond the largest float, about 3.4e38, and
    // would turn infinite on conversion.
    const Case models[] = {
        { "huge-weight.nam", linear (R"({"receptive_field": 1, "bias": false})", "[1e39]"),
          "Weight 0 of the model file (1e+39) is not a finite 32-bit number" },
        { "boolean-weight.nam", linear (R"({"receptive_field": 1, "bias": false})", "[true]"),
          "type must be number, but is boolean" },
        { "boolean-field.nam", linear (R"({"receptive_field": true, "bias": false})", "[0.5]"),
          "type must be number, but is boolean" },
        { "boolean-rate.nam", linear (R"({"receptive_field": 1, "bias": false})", R"([0.5], "sample_rate": false)"),
          "type must be number, but is boolean" },
        { "boolean-loudness.nam", linear (R"({"receptive_field": 1, "bias": false})", R"([0.5], "metadata": {"loudness": true})"),
          "type must be number, but is boolean" },
    };
    for (const auto& c : models)
    {
        whyNot = {};
        EXPECT_FALSE (stage.loadModel (modelFile (c.name, c.bytes), whyNot)) << c.name;
        EXPECT_TRUE (whyNot.contains (c.reason)) << c.name << ": " << whyNot;
    }

    const Case responses[] = {
        { "nan.wav", floatResponse (std::numeric_limits<float>::quiet_NaN()), "not finite" },
        { "infinity.wav", floatResponse (-std::numeric_limits<float>::infinity()), "not finite" },
    };
    for (const auto& c : responses)
    {
        whyNot = {};
        EXPECT_FALSE (stage.loadImpulseResponse (modelFile (c.name, c.bytes), whyNot)) << c.name;
        EXPECT_TRUE (whyNot.contains (c.reason)) << c.name << ": " << whyNot;
    }

    EXPECT_EQ (stage.getModelPath(), goodModel);
    EXPECT_EQ (stage.getIrPath(), goodResponse);
    // Exact equality is possible because the same constant through the same model and response
    // gives the same samples again.
    EXPECT_EQ (through (stage, 0.01f), before) << "the good model and response still play";
}

// A model whose output leaves the float range: nothing after it may turn
// NaN, and once a sane model plays again the chain sounds as it should.
TEST_F (ModelStageFiles, AnOverflowingModelLeavesTheChainFiniteAndRecovering)
{
    // The sine's peak of 0.5 becomes 5 after the input gain, and 5 x 3e38 is past the float limit
    // of about 3.4e38, so the model's output overflows.
    const auto loudModel = singleTapModel ("loud.nam", 3.0e38f);
    const auto saneModel = singleTapModel ("sane.nam", 0.1f);
    const auto response = unitImpulseFile ("one.wav", 48000);

    // ASSERT_TRUE returns without a value, so this lambda must return void and hand the processor
    // back through its parameter. Loading comes before prepare, so the model is in play from the
    // first block.
    const auto makeProcessor = [&] (std::unique_ptr<CorvaneProcessor>& processor, const juce::String& model)
    {
        processor = std::make_unique<CorvaneProcessor>();
        ASSERT_TRUE (processor->voicing().loadModel (model));
        ASSERT_TRUE (processor->voicing().loadImpulseResponse (response));
        TestSupport::prepare (*processor, 1, 2, 48000.0, 256);
        TestSupport::engageEveryStage (*processor);
    };
    // Plays a sine for the given time; returns the RMS of channel 0's last block.
    const auto play = [] (CorvaneProcessor& processor, int blocks, float amplitude)
    {
        // The result is -1 at the first sample that is not finite. An RMS is not negative, so
        // callers can tell the two apart, and ADD_FAILURE fails the test even where the result is
        // ignored.
        juce::MidiBuffer midi;
        double last = 0.0;
        for (int block = 0; block < blocks; ++block)
        {
            auto buffer = TestSupport::sine (2, 256, 196.0f, amplitude);
            processor.processBlock (buffer, midi);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                    {
                        ADD_FAILURE() << "block " << block << " channel " << channel << " sample " << i;
                        return -1.0;
                    }
            last = TestSupport::rms (buffer.getReadPointer (0), 256);
        }
        return last;
    };

    std::unique_ptr<CorvaneProcessor> processor, fresh;
    makeProcessor (processor, loudModel);
    makeProcessor (fresh, saneModel);
    ASSERT_GE (play (*processor, 100, 0.5f), 0.0);
    EXPECT_GT (processor->levelTap().lastPeak(), 0.0f) << "the meter shows the level, not 0";

    ASSERT_TRUE (processor->voicing().loadModel (saneModel));
    // 1000 blocks of 256 samples are about 5.3 seconds of silence, time for what the overflow left
    // in the chain to die away before the level is measured.
    play (*processor, 1000, 0.0f);
    const auto recovered = play (*processor, 200, 0.1f);
    // The processor that never overflowed gets the same 200 blocks and sets the level to reach.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (recovered), juce::Decibels::gainToDecibels (play (*fresh, 200, 0.1f)), 0.5);
}

// Saving the state reads the model's and the response's paths; it must
// never make a block miss the model. The model here plays silence, so a
// block that missed it would let the sine through.
TEST_F (ModelStageFiles, SavingTheStateNeverMakesABlockMissTheModel)
{
    CorvaneProcessor processor;
    // A tap of 0 silences the sine. Loading before prepare makes the model active from the first
    // block; otherwise the opening blocks would let the sine through and be counted.
    ASSERT_TRUE (processor.voicing().loadModel (singleTapModel ("silent.nam", 0.0f)));
    ASSERT_TRUE (processor.voicing().loadImpulseResponse (unitImpulseFile ("one.wav", 48000)));
    TestSupport::prepare (processor, 1, 2, 48000.0, 64);
    TestSupport::setParameter (processor, ParamIDs::bypass, 1.0f);
    TestSupport::setParameter (processor, ParamIDs::air, 0.0f);

    std::atomic<bool> saving { true };
    std::atomic<int> blocksWithSound { 0 }, blocksPlayed { 0 };
    std::thread audio ([&]
    {
        juce::MidiBuffer midi;
        while (saving.load())
        {
            auto buffer = TestSupport::sine (2, 64, 440.0f, 0.5f);
            processor.processBlock (buffer, midi);
            if (buffer.getMagnitude (0, 0, 64) > 1.0e-6f)
                ++blocksWithSound;
            ++blocksPlayed;
        }
    });

    // Goes on until there have been 3000 saves and 3000 blocks, since either thread may be the
    // slower one.
    for (int i = 0; i < 3000 || blocksPlayed.load() < 3000; ++i)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
    }
    // Must come before join: the audio loop ends only when it reads false, and join would
    // otherwise wait forever.
    saving = false;
    audio.join();
    EXPECT_EQ (blocksWithSound.load(), 0) << "of " << blocksPlayed.load() << " blocks";
}

// A load racing with prepareToPlay: whichever finishes last, the response
// that plays is the one built for the rate prepared last.
TEST_F (ModelStageFiles, ALoadRacingAPrepareEndsAtThePreparedRate)
{
    const auto model = singleTapModel ("tap.nam", 0.1f);
    const double rates[] { 44100.0, 96000.0 };

    // Five seconds: long enough to read that a prepare lands in the middle of a load.
    std::string samples;
    for (int i = 0; i < 240000; ++i)
        samples += ModelTestFiles::leFloat (std::sin (0.37f * static_cast<float> (i)) * std::exp (-0.001f * static_cast<float> (i)));
    const auto response = modelFile ("long.wav", WavBytes().format (3, 1, 48000, 32).data (samples).bytes());

    // What an impulse gives at each rate, with nothing racing.
    // After silence long enough for any crossfade to end.
    const auto impulseThrough = [] (ModelStage& stage)
    {
        std::vector<float> block (64, 0.0f);
        for (int silent = 0; silent < 250; ++silent)
        {
            stage.adoptPending();
            stage.process (block.data(), 64);
        }
        block[0] = 0.01f;
        stage.adoptPending();
        stage.process (block.data(), 64);
        return block;
    };
    std::map<double, std::vector<float>> expected;
    for (const auto rate : rates)
    {
        ModelStage reference;
        // The model is needed because a response alone is not applied: the impulse would pass
        // unchanged at both rates.
        ASSERT_TRUE (reference.loadModel (model, whyNot));
        reference.prepare (rate, 64);
        ASSERT_TRUE (reference.loadImpulseResponse (response, whyNot));
        expected[rate] = impulseThrough (reference);
    }
    // If both rates gave the same block, the comparisons below could not notice a response built
    // for the wrong rate.
    ASSERT_NE (expected[44100.0], expected[96000.0]);

    // Two names for the response, so that every round really loads.
    const juce::String names[] { response, modelFile ("long-copy.wav", WavBytes().format (3, 1, 48000, 32).data (samples).bytes()) };
    ModelStage stage;
    ASSERT_TRUE (stage.loadModel (model, whyNot));
    stage.prepare (rates[0], 64);
    for (int round = 0; round < 60; ++round)
    {
        // Even rounds use 96000 Hz and odd ones 44100 Hz. The stage starts at 44100 Hz, so every
        // round changes the rate.
        const auto rate = rates[round % 2 == 0 ? 1 : 0];
        std::thread loader ([&] { juce::String ignored; stage.loadImpulseResponse (names[round % 2], ignored); });
        // Moves the prepare to another point of the load each round: 0, 97, 194 and so on up to
        // 2910 microseconds in round 30, then on from 7 in round 31.
        std::this_thread::sleep_for (std::chrono::microseconds (round * 97 % 3000));
        stage.prepare (rate, 64);
        // Both calls must be over before the stage plays. The join also has to precede the ASSERT,
        // which leaves the test on failure: destroying a thread that is still joinable ends the
        // program.
        loader.join();
        ASSERT_EQ (impulseThrough (stage), expected[rate]) << "round " << round << " at " << rate << " Hz";
    }
}

// The model and the response hear nothing while the chain skips the stage
// (the "Acoustic" footswitch off), and what they heard before never plays
// after it.
TEST_F (ModelStageFiles, NothingHeardBeforeTheFootswitchWentOffReplaysAfterIt)
{
    // At the last sample the envelope is still exp(-4.1), about 0.017, so old sound left in the
    // stage would go on ringing for the whole 8192 samples.
    std::string decay;
    for (int i = 0; i < 8192; ++i)
        decay += ModelTestFiles::leFloat (std::exp (-0.0005f * static_cast<float> (i)) * std::sin (0.1f * static_cast<float> (i)));
    ModelStage stage;
    stage.prepare (48000.0, 64);
    ASSERT_TRUE (stage.loadModel (modelFile ("long.nam", linearModel (std::vector<float> (200, 0.01f), 200, false)), whyNot)) << whyNot;
    ASSERT_TRUE (stage.loadImpulseResponse (modelFile ("decay.wav", WavBytes().format (3, 1, 48000, 32).data (decay).bytes()), whyNot)) << whyNot;

    // 48000 is 750 x 64, so the loop below ends on a full block and does not read past the noise.
    auto noise = TestSupport::noise (48000, 0.5f, 5);
    for (size_t start = 0; start < noise.size(); start += 64)
    {
        stage.adoptPending();
        stage.process (noise.data() + start, 64);
    }
    for (int block = 0; block < 1500; ++block)
        stage.skip (64);

    float loudest = 0.0f;
    std::vector<float> silence (64);
    // 300 blocks are 19200 samples, more than the model's 200 taps and the response's 8192 samples
    // together, so anything kept from the noise would come out within them.
    for (int block = 0; block < 300; ++block)
    {
        std::fill (silence.begin(), silence.end(), 0.0f);
        stage.adoptPending();
        stage.process (silence.data(), 64);
        for (const auto sample : silence)
            loudest = std::max (loudest, std::abs (sample));
    }
    EXPECT_EQ (loudest, 0.0f);
}

// The response stays in memory: a new device rate rebuilds it after its
// file is gone.
TEST_F (ModelStageFiles, ARateChangeRebuildsTheResponseWithoutItsFile)
{
    ModelStage stage;
    stage.prepare (48000.0, 64);
    ASSERT_TRUE (stage.loadModel (singleTapModel ("tap.nam", 0.1f), whyNot));
    const auto response = unitImpulseFile ("one.wav", 44100);
    ASSERT_TRUE (stage.loadImpulseResponse (response, whyNot));
    // From here the stage can rebuild only from memory. getIrPath must go on naming the deleted
    // file, and the level must follow the gain for 44100 Hz, about 0.0041 in all.
    ASSERT_TRUE (juce::File (response).deleteFile());
    stage.prepare (44100.0, 64);

    EXPECT_EQ (stage.getIrPath(), response);
    EXPECT_FLOAT_EQ (through (stage, 0.01f), 0.03f * gainAt (44100.0));
}
