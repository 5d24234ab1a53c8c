#include "ModelTestFiles.h"
#include "TestSupport.h"
#include "engine/ModelStage.h"
#include "engine/ParamIDs.h"

#include <gtest/gtest.h>


using ModelTestFiles::linearModel;
using ModelTestFiles::WavBytes;

namespace
{
class ModelStageFiles : public ::testing::Test
{
protected:
    juce::String modelFile (const char* name, const std::string& json)
    {
        const auto file = scratch.file (name);
        ModelTestFiles::writeFile (file.getFullPathName().toStdString(), json);
        return file.getFullPathName();
    }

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

    // One block of a constant through the stage; returns the first sample.
    static float through (ModelStage& stage, float value, int numSamples = 64)
    {
        std::vector<float> block (static_cast<size_t> (numSamples), value);
        stage.adoptPending();
        stage.process (block.data(), numSamples);
        return block.back();
    }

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

TEST_F (ModelStageFiles, ImpulseResponseAloneIsNeverApplied)
{
    ModelStage stage;
    stage.prepare (48000.0, 64);
    ASSERT_TRUE (stage.loadImpulseResponse (unitImpulseFile ("one.wav", 48000), whyNot)) << whyNot;
    EXPECT_EQ (through (stage, 0.25f), 0.25f);
    EXPECT_TRUE (stage.hasActiveIr());
}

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
        whyNot = {};
        EXPECT_FALSE (stage.loadModel (modelFile (c.name, c.json), whyNot)) << c.name;
        EXPECT_TRUE (whyNot.contains (c.reason)) << c.name << ": " << whyNot;
    }
    EXPECT_FALSE (stage.loadModel (scratch.file ("missing.nam").getFullPathName(), whyNot));
    EXPECT_EQ (whyNot, "Config file doesn't exist!");

    testing::internal::CaptureStderr();
    EXPECT_FALSE (stage.loadImpulseResponse (modelFile ("stereo.wav", WavBytes().format (1, 2, 48000, 16).data ("abcd").bytes()), whyNot));
    EXPECT_EQ (whyNot, "NotMono");
    EXPECT_FALSE (stage.loadImpulseResponse (modelFile ("empty.wav", WavBytes().format (1, 1, 48000, 16).data ("").bytes()), whyNot));
    EXPECT_EQ (whyNot, "the file holds no samples");
    testing::internal::GetCapturedStderr();

    EXPECT_EQ (stage.getModelPath(), good);
    EXPECT_EQ (stage.getIrPath(), "");
    EXPECT_FLOAT_EQ (through (stage, 0.01f), 0.03f) << "the good model still plays, without a response";
}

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
    ASSERT_TRUE (original.loadModel (modelPath));
    ASSERT_TRUE (original.loadImpulseResponse (irPath));
    juce::MemoryBlock state;
    original.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("namModel"), modelPath);
    EXPECT_EQ (xml->getStringAttribute ("irFile"), irPath);

    CorvaneProcessor restored;
    restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (restored.getModelPath(), modelPath);
    EXPECT_EQ (restored.getIrPath(), irPath);

    // Played in the chain: the single tap 0.1 with x10 in and x3 out, then
    // the unit response at -18 dB.
    const auto levelWith = [] (CorvaneProcessor& processor)
    {
        TestSupport::prepare (processor, 1, 2);
        TestSupport::setParameter (processor, ParamIDs::bypass, 1.0f);
        auto block = TestSupport::sine (2, 512, 200.0f, 0.001f);
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        return TestSupport::rms (block.getReadPointer (0, 256), 256);
    };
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
        for (int i = 0; i < 200; ++i)
        {
            EXPECT_TRUE (processor.loadModel (models[i % 2]));
            EXPECT_TRUE (processor.loadImpulseResponse (response));
        }
    }
    EXPECT_EQ (processor.getModelPath(), models[1]);
}
