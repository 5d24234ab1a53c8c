#include "ModelTestFiles.h"
#include "RealtimeWatch.h"
#include "TestSupport.h"
#include "engine/BodyImage.h"
#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class BodyImageFiles : public ::testing::Test
{
protected:
    // A mono float image file at 48 kHz.
    juce::String imageFile (const char* name, const std::vector<float>& image)
    {
        std::string body;
        for (const auto sample : image)
            body += ModelTestFiles::leFloat (sample);
        return writeBytes (name, ModelTestFiles::WavBytes().format (3, 1, 48000, 32).data (body).bytes());
    }

    juce::String writeBytes (const char* name, const std::string& bytes)
    {
        const auto file = scratch.file (name);
        ModelTestFiles::writeFile (file.getFullPathName().toStdString(), bytes);
        return file.getFullPathName();
    }

    // A body-like image: a decaying 150 Hz resonance over a click.
    static std::vector<float> resonance()
    {
        std::vector<float> image (2400);
        for (size_t n = 0; n < image.size(); ++n)
            image[n] = (n == 0 ? 1.0f : 0.0f)
                       + 0.3f * std::exp (-0.002f * static_cast<float> (n)) * std::sin (0.0196f * static_cast<float> (n));
        return image;
    }

    static std::vector<float> noise (size_t length)
    {
        return TestSupport::noise (length, 0.5f, 3);
    }

    // The stage over a signal in blocks.
    static std::vector<float> run (BodyImage& stage, std::vector<float> signal, float mix, int blockSize)
    {
        for (size_t start = 0; start < signal.size(); start += static_cast<size_t> (blockSize))
        {
            stage.adoptPending();
            stage.process (signal.data() + start, static_cast<int> (std::min<size_t> (blockSize, signal.size() - start)), mix);
        }
        return signal;
    }

    TestSupport::ScratchFolder scratch;
    juce::String whyNot;
};
} // namespace

TEST_F (BodyImageFiles, NoMixLeavesTheSignalUntouched)
{
    BodyImage stage;
    stage.prepare (48000.0, 64);
    ASSERT_TRUE (stage.loadImage (imageFile ("body.wav", resonance()), whyNot)) << whyNot;
    const auto input = noise (4000);
    EXPECT_EQ (run (stage, input, 0.0f, 64), input);
    EXPECT_TRUE (stage.hasActiveImage());
}

// A unit impulse image at full mix gives the signal back; an impulse
// through any image comes out from the very sample it went in.
TEST_F (BodyImageFiles, FullMixOfAUnitImageIsTransparentAndNothingIsLate)
{
    BodyImage stage;
    stage.prepare (48000.0, 64);
    ASSERT_TRUE (stage.loadImage (imageFile ("unit.wav", { 1.0f }), whyNot)) << whyNot;
    const auto input = noise (4000);
    const auto output = run (stage, input, 100.0f, 64);
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (output[i], input[i], 1e-6f) << i;

    ASSERT_TRUE (stage.loadImage (imageFile ("body.wav", resonance()), whyNot)) << whyNot;
    std::vector<float> impulse (4000, 0.0f);
    impulse[700] = 1.0f;
    const auto response = run (stage, impulse, 100.0f, 64);
    for (size_t i = 0; i < 700; ++i)
        ASSERT_NEAR (response[i], 0.0f, 1e-6f) << i;
    const auto image = resonance();
    const auto gain = response[700] / image[0];
    EXPECT_GT (gain, 0.0f);
    for (size_t k = 0; k < image.size(); k += 97)
        EXPECT_NEAR (response[700 + k], gain * image[k], 1e-5f) << k;
}

// Loudness-matched: a guitar-like (pink-ish) signal keeps its level at
// every mix while the colour changes.
TEST_F (BodyImageFiles, TheMixChangesTheColourNotTheLevel)
{
    BodyImage stage;
    stage.prepare (48000.0, 512);
    ASSERT_TRUE (stage.loadImage (imageFile ("body.wav", resonance()), whyNot)) << whyNot;

    // Brown-ish noise leaning towards the low strings, as a guitar does.
    auto signal = noise (48000);
    float state = 0.0f;
    for (auto& sample : signal)
        sample = state = 0.97f * state + 0.2f * sample;
    const auto level = TestSupport::rms (signal.data() + 24000, 24000);
    const auto wet = run (stage, signal, 100.0f, 512);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (TestSupport::rms (wet.data() + 24000, 24000) / level), 0.0, 3.0);
}

TEST_F (BodyImageFiles, ABadFileChangesNothing)
{
    BodyImage stage;
    stage.prepare (48000.0, 64);
    const auto good = imageFile ("body.wav", resonance());
    ASSERT_TRUE (stage.loadImage (good, whyNot));
    const auto input = noise (2000);

    struct Case { const char* name; juce::String path; const char* reason; };
    const Case cases[] = {
        { "missing", scratch.file ("missing.wav").getFullPathName(), "does not exist" },
        { "folder", scratch.path().getFullPathName(), "not a regular file" },
        { "stereo", writeBytes ("stereo.wav", ModelTestFiles::WavBytes().format (1, 2, 48000, 16).data ("abcd").bytes()), "NotMono" },
        { "empty", writeBytes ("empty.wav", ModelTestFiles::WavBytes().format (1, 1, 48000, 16).data ("").bytes()), "no samples" },
        { "NaN", imageFile ("nan.wav", { 1.0f, std::numeric_limits<float>::quiet_NaN() }), "not finite" },
        { "silent", imageFile ("silent.wav", std::vector<float> (100, 0.0f)), "silent" },
    };
    testing::internal::CaptureStderr();
    for (const auto& c : cases)
    {
        whyNot = {};
        EXPECT_FALSE (stage.loadImage (c.path, whyNot)) << c.name;
        EXPECT_TRUE (whyNot.contains (c.reason)) << c.name << ": " << whyNot;
    }
    testing::internal::GetCapturedStderr();

    EXPECT_EQ (stage.getImagePath(), good);
    BodyImage fresh;
    fresh.prepare (48000.0, 64);
    ASSERT_TRUE (fresh.loadImage (good, whyNot));
    const auto output = run (stage, input, 50.0f, 64);
    EXPECT_EQ (output, run (fresh, input, 50.0f, 64)) << "the good image still plays";
    EXPECT_NE (output, input);
}

TEST_F (BodyImageFiles, ProcessingNeitherAllocatesNorLocks)
{
    BodyImage stage;
    stage.prepare (48000.0, 256);
    ASSERT_TRUE (stage.loadImage (imageFile ("body.wav", resonance()), whyNot));
    stage.adoptPending();
    auto block = noise (256);

    const ScopedRealtimeWatch watch;
    for (int round = 0; round < 50; ++round)
        for (const auto frames : { 256, 1, 17, 64, 200 })
        {
            stage.adoptPending();
            stage.process (block.data(), frames, 60.0f);
        }
    EXPECT_EQ (watch.allocations(), 0u);
    EXPECT_EQ (watch.locks(), 0u);
}

namespace
{
// The chain engaged at its defaults, with the mix given; a second of noise
// in blocks of 256.
std::vector<float> playChain (CorvaneProcessor& processor, float mixPercent)
{
    TestSupport::prepare (processor, 1, 2, 48000.0, 256);
    TestSupport::setParameter (processor, ParamIDs::bypass, 1.0f);
    TestSupport::setParameter (processor, ParamIDs::bodyMix, mixPercent);
    const auto input = TestSupport::noise (188 * 256, 0.3f, 11);
    std::vector<float> output;
    juce::MidiBuffer midi;
    for (size_t start = 0; start < input.size(); start += 256)
    {
        juce::AudioBuffer<float> block (2, 256);
        block.clear();
        block.copyFrom (0, 0, input.data() + start, 256);
        processor.processBlock (block, midi);
        output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + 256);
    }
    return output;
}
} // namespace

TEST_F (BodyImageFiles, InTheChainNoMixIsUntouchedAndAUnitImageIsTransparent)
{
    CorvaneProcessor builtIn, other, unit;
    EXPECT_TRUE (builtIn.getBodyImagePath().isEmpty()) << "the built-in image plays";
    ASSERT_TRUE (other.loadBodyImage (imageFile ("body.wav", resonance()), whyNot)) << whyNot;
    ASSERT_TRUE (unit.loadBodyImage (imageFile ("unit.wav", { 1.0f }), whyNot)) << whyNot;

    const auto reference = playChain (builtIn, 0.0f);
    EXPECT_EQ (playChain (other, 0.0f), reference) << "at 0 % no image makes any difference";

    const auto throughUnit = playChain (unit, 100.0f);
    for (size_t i = 0; i < reference.size(); ++i)
        ASSERT_NEAR (throughUnit[i], reference[i], 1e-5f) << i;

    CorvaneProcessor full;
    EXPECT_NE (playChain (full, 100.0f), reference) << "the built-in image colours the sound";
}

// Images loaded, replaced and restored from states while another thread
// plays blocks; the state names the user's image, and a state naming a
// file that is gone plays the built-in image.
TEST_F (BodyImageFiles, LoadingAndRestoringWhilePlaying)
{
    CorvaneProcessor processor;
    TestSupport::prepare (processor, 1, 2, 48000.0, 128);
    TestSupport::setParameter (processor, ParamIDs::bypass, 1.0f);
    TestSupport::setParameter (processor, ParamIDs::bodyMix, 70.0f);
    const juce::String images[] { imageFile ("a.wav", resonance()), imageFile ("b.wav", { 1.0f, 0.5f }) };

    juce::MemoryBlock stateWithA;
    {
        const TestSupport::PlayingThread audio (processor, 128);
        for (int i = 0; i < 40; ++i)
        {
            EXPECT_TRUE (processor.loadBodyImage (images[i % 2], whyNot)) << whyNot;
            if (i == 10)
                processor.getStateInformation (stateWithA);
            if (i % 7 == 0)
                processor.setStateInformation (stateWithA.getData(), static_cast<int> (stateWithA.getSize()));
        }
    }
    EXPECT_EQ (processor.getBodyImagePath(), images[1]);

    CorvaneProcessor restored;
    restored.setStateInformation (stateWithA.getData(), static_cast<int> (stateWithA.getSize()));
    EXPECT_EQ (restored.getBodyImagePath(), images[0]);

    ASSERT_TRUE (juce::File (images[0]).deleteFile());
    restored.setStateInformation (stateWithA.getData(), static_cast<int> (stateWithA.getSize()));
    EXPECT_TRUE (restored.getBodyImagePath().isEmpty()) << "a missing image falls back to the built-in one";
}
