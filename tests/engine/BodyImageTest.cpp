#include "ModelTestFiles.h"
#include "app/BuiltInFiles.h"
#include "RealtimeWatch.h"
#include "TestSupport.h"
#include "engine/BodyImage.h"
#include "dsp/GuitarLoudness.h"
#include "io/WavReader.h"
#include "engine/ParamIDs.h"
#include "io/StateSamples.h"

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

    // The built-in image, written as the processor writes it.
    juce::String builtInImage()
    {
        using BuiltInFiles::Item;
        EXPECT_TRUE (BuiltInFiles::write (scratch.path(), Item::steelImage).wasOk());
        return BuiltInFiles::fileIn (scratch.path(), Item::steelImage).getFullPathName();
    }

    static std::vector<float> sine (size_t length, float frequencyHz = 110.0f, float amplitude = 0.5f)
    {
        std::vector<float> samples (length);
        for (size_t n = 0; n < length; ++n)
            samples[n] = amplitude * std::sin (2.0f * juce::MathConstants<float>::pi * frequencyHz * static_cast<float> (n) / 48000.0f);
        return samples;
    }

    // The largest sample-to-sample step in [from, to).
    static float largestStep (const std::vector<float>& samples, size_t from, size_t to)
    {
        float largest = 0.0f;
        for (auto n = std::max<size_t> (from, 1); n < to; ++n)
            largest = std::max (largest, std::abs (samples[n] - samples[n - 1]));
        return largest;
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

    // Past the new image's warm-up and crossfade.
    ASSERT_TRUE (stage.loadImage (imageFile ("body.wav", resonance()), whyNot)) << whyNot;
    std::vector<float> impulse (9000, 0.0f);
    impulse[6000] = 1.0f;
    const auto response = run (stage, impulse, 100.0f, 64);
    for (size_t i = 0; i < 6000; ++i)
        ASSERT_NEAR (response[i], 0.0f, 1e-6f) << i;
    const auto image = resonance();
    const auto gain = response[6000] / image[0];
    EXPECT_GT (gain, 0.0f);
    for (size_t k = 0; k < image.size(); k += 97)
        EXPECT_NEAR (response[6000 + k], gain * image[k], 1e-5f) << k;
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
        { "stereo", writeBytes ("stereo.wav", ModelTestFiles::WavBytes().format (1, 2, 48000, 16).data ("abcd").bytes()), "it is not a mono file" },
        { "empty", writeBytes ("empty.wav", ModelTestFiles::WavBytes().format (1, 1, 48000, 16).data ("").bytes()), "no samples" },
        { "NaN", imageFile ("nan.wav", { 1.0f, std::numeric_limits<float>::quiet_NaN() }), "not finite" },
        { "silent", imageFile ("silent.wav", std::vector<float> (100, 0.0f)), "silent" },
        // Refused for what they are, not as silent or empty.
        { "3e38", imageFile ("huge.wav", { 3.0e38f, 0.0f }), "far beyond full scale" },
        { "negative rate", writeBytes ("negative-rate.wav", ModelTestFiles::WavBytes().format (3, 1, -65536, 32)
                                                                  .data (ModelTestFiles::leFloat (1.0f)).bytes()),
          "sample rate of 4294901760 Hz is outside 8000 to 768000 Hz" },
        { "zero rate", writeBytes ("zero-rate.wav", ModelTestFiles::WavBytes().format (3, 1, 0, 32).data (ModelTestFiles::leFloat (1.0f)).bytes()),
          "sample rate of 0 Hz is outside" },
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

// Playing neither allocates, frees nor locks, through image swaps (their
// crossfades and the retiring of the old image), mix changes and blocks
// of every size.
TEST_F (BodyImageFiles, ProcessingNeitherAllocatesNorFreesNorLocks)
{
    BodyImage stage;
    stage.prepare (48000.0, 256);
    const juce::String images[] { imageFile ("a.wav", resonance()), imageFile ("b.wav", { 1.0f, 0.5f }), builtInImage() };
    auto block = noise (256);

    for (int swap = 0; swap < 12; ++swap)
    {
        ASSERT_TRUE (stage.loadImage (images[swap % 3], whyNot)) << whyNot;
        const ScopedRealtimeWatch watch;
        for (int round = 0; round < 20; ++round)
            for (const auto frames : { 256, 1, 17, 64, 200 })
            {
                stage.adoptPending();
                stage.process (block.data(), frames, static_cast<float> ((round * 37 + swap * 11) % 101));
            }
        stage.skip (256);
        ASSERT_EQ (watch.allocations(), 0u) << "swap " << swap;
        ASSERT_EQ (watch.releases(), 0u) << "swap " << swap;
        ASSERT_EQ (watch.locks(), 0u) << "swap " << swap;
    }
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
    EXPECT_TRUE (builtIn.voicing().getBodyImagePath().isEmpty()) << "the built-in image plays";
    ASSERT_TRUE (other.voicing().loadBodyImage (imageFile ("body.wav", resonance()), whyNot)) << whyNot;
    ASSERT_TRUE (unit.voicing().loadBodyImage (imageFile ("unit.wav", { 1.0f }), whyNot)) << whyNot;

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
            EXPECT_TRUE (processor.voicing().loadBodyImage (images[i % 2], whyNot)) << whyNot;
            if (i == 10)
                processor.getStateInformation (stateWithA);
            if (i % 7 == 0)
                processor.setStateInformation (stateWithA.getData(), static_cast<int> (stateWithA.getSize()));
        }
    }
    EXPECT_EQ (processor.voicing().getBodyImagePath(), images[1]);

    CorvaneProcessor restored;
    restored.setStateInformation (stateWithA.getData(), static_cast<int> (stateWithA.getSize()));
    EXPECT_EQ (restored.voicing().getBodyImagePath(), images[0]);

    // The state carries the image's samples: a missing file still plays.
    ASSERT_TRUE (juce::File (images[0]).deleteFile());
    CorvaneProcessor elsewhere;
    elsewhere.setStateInformation (stateWithA.getData(), static_cast<int> (stateWithA.getSize()));
    EXPECT_EQ (elsewhere.voicing().getBodyImagePath(), images[0]);

    // Without them (a state from before they travelled), a missing image
    // falls back to the built-in one.
    auto xml = juce::AudioProcessor::getXmlFromBinary (stateWithA.getData(), static_cast<int> (stateWithA.getSize()));
    ASSERT_NE (xml, nullptr);
    StateSamples::removeAll (*xml);
    juce::MemoryBlock withoutSamples;
    juce::AudioProcessor::copyXmlToBinary (*xml, withoutSamples);
    restored.setStateInformation (withoutSamples.getData(), static_cast<int> (withoutSamples.getSize()));
    EXPECT_TRUE (restored.voicing().getBodyImagePath().isEmpty()) << "a missing image falls back to the built-in one";
}

// What the image heard before a silence never sounds after it: neither
// when the mix went to 0 % meanwhile nor when the chain skipped the stage
// (the "Acoustic" footswitch off).
TEST_F (BodyImageFiles, NothingHeardBeforeASilenceReplaysAfterIt)
{
    for (const auto skipped : { false, true })
    {
        SCOPED_TRACE (skipped ? "stage skipped" : "mix at 0 %");
        BodyImage stage;
        stage.prepare (48000.0, 64);
        ASSERT_TRUE (stage.loadImage (builtInImage(), whyNot)) << whyNot;

        auto noisy = noise (48000);
        for (size_t start = 0; start < noisy.size(); start += 64)
        {
            stage.adoptPending();
            stage.process (noisy.data() + start, 64, 100.0f);
        }
        std::vector<float> silence (64, 0.0f);
        for (int block = 0; block < 2 * 750; ++block)
        {
            std::fill (silence.begin(), silence.end(), 0.0f);
            if (skipped)
                stage.skip (64);
            else
                stage.process (silence.data(), 64, 0.0f);
        }

        float loudest = 0.0f;
        for (int block = 0; block < 750; ++block)
        {
            std::fill (silence.begin(), silence.end(), 0.0f);
            stage.process (silence.data(), 64, 100.0f);
            for (const auto sample : silence)
                loudest = std::max (loudest, std::abs (sample));
        }
        EXPECT_EQ (loudest, 0.0f);
    }
}

// A steady sine through a change of image or of mix: no step larger than
// the waveform's own (the new image crossfades in, the mix ramps).
TEST_F (BodyImageFiles, SwapsAndMixChangesNeverClick)
{
    const auto steel = builtInImage();
    const auto copy = imageFile ("copy.wav", [&]
    {
        std::vector<float> samples;
        double rate = 0.0;
        dsp::loadWav (steel.toStdString(), samples, rate);
        return samples;
    }());
    const auto other = imageFile ("resonance.wav", resonance());

    struct Case
    {
        const char* name;
        float mixBefore, mixAfter;
        juce::String imageAfter;
    };
    const Case cases[] {
        { "the same image again, from another file", 100.0f, 100.0f, copy },
        { "another image", 100.0f, 100.0f, other },
        { "mix 30 -> 31 %", 30.0f, 31.0f, {} },
        { "mix 31 -> 100 %", 31.0f, 100.0f, {} },
        { "mix 100 -> 0 %", 100.0f, 0.0f, {} },
        { "mix 0 -> 100 %", 0.0f, 100.0f, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BodyImage stage;
        stage.prepare (48000.0, 64);
        ASSERT_TRUE (stage.loadImage (steel, whyNot)) << whyNot;

        auto signal = sine (48000);
        const size_t change = 24000;
        for (size_t start = 0; start < signal.size(); start += 64)
        {
            if (start == change && c.imageAfter.isNotEmpty())
            {
                ASSERT_TRUE (stage.loadImage (c.imageAfter, whyNot)) << whyNot;
            }
            stage.adoptPending();
            stage.process (signal.data() + start, 64, start < change ? c.mixBefore : c.mixAfter);
        }

        const auto steady = std::max (largestStep (signal, change - 4800, change), largestStep (signal, 43200, 48000));
        EXPECT_LE (largestStep (signal, change, 43200), 1.05f * steady);
    }
}

// By the stage's own loudness measure every mix is as loud as the dry
// signal, within 0.3 dB.
TEST_F (BodyImageFiles, EveryMixKeepsTheLoudness)
{
    const auto image = builtInImage();
    for (int percent = 0; percent <= 100; percent += 5)
    {
        BodyImage stage;
        ASSERT_TRUE (stage.loadImage (image, whyNot)) << whyNot;
        stage.prepare (48000.0, 512);
        std::vector<float> response (16384, 0.0f);
        response[0] = 1.0f;
        for (size_t start = 0; start < response.size(); start += 512)
        {
            stage.adoptPending();
            stage.process (response.data() + start, 512, static_cast<float> (percent));
        }
        EXPECT_NEAR (10.0 * std::log10 (GuitarLoudness::powerGain (response, 48000.0)), 0.0, 0.3) << percent << " %";
    }
}

// The image stays in memory: a new rate rebuilds it when its file is gone,
// and an image longer than 0.25 s is cut there, at every rate.
TEST_F (BodyImageFiles, ARateChangeNeedsNoFileAndImagesLastAQuarterSecond)
{
    std::vector<float> long0_4s (19200);
    for (size_t n = 0; n < long0_4s.size(); ++n)
        long0_4s[n] = (n == 0 ? 1.0f : 0.0f) + 0.2f * std::exp (-0.0002f * static_cast<float> (n)) * std::sin (0.05f * static_cast<float> (n));
    const auto path = imageFile ("long.wav", long0_4s);

    for (const auto rate : { 44100.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        BodyImage stage;
        stage.prepare (48000.0, 256);
        ASSERT_TRUE (stage.loadImage (path, whyNot)) << whyNot;
        ASSERT_TRUE (juce::File (path).deleteFile());
        stage.prepare (rate, 256);
        ASSERT_TRUE (stage.hasActiveImage());
        EXPECT_EQ (stage.getImagePath(), path);

        // The impulse response of the wet part lasts 0.25 s at the new rate.
        const auto length = static_cast<size_t> (0.3 * rate);
        std::vector<float> response (std::max<size_t> (length, 1), 0.0f);
        response[0] = 1.0f;
        for (size_t start = 0; start < length; start += 256)
        {
            stage.adoptPending();
            stage.process (response.data() + start, static_cast<int> (std::min<size_t> (256, length - start)), 100.0f);
        }
        const auto quarter = static_cast<size_t> (std::ceil (0.25 * rate));
        EXPECT_GT (std::abs (response[quarter / 2]), 0.0f);
        for (auto n = quarter; n < length; ++n)
            ASSERT_NEAR (response[n], 0.0f, 1.0e-6f) << n;
        imageFile ("long.wav", long0_4s);
    }
}

// A host recalling the state it saved (or a --state render) does not
// reload the image that is playing: the output goes on as if nothing
// happened. A state naming the built-in nylon-string image plays it.
TEST_F (BodyImageFiles, RecallingTheStateLeavesThePlayingImageAlone)
{
    const auto play = [] (CorvaneProcessor& processor, bool recallAtHalf)
    {
        TestSupport::prepare (processor, 1, 2, 48000.0, 64);
        TestSupport::setParameter (processor, ParamIDs::bypass, 1.0f);
        TestSupport::setParameter (processor, ParamIDs::bodyMix, 100.0f);
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        std::vector<float> output;
        juce::MidiBuffer midi;
        for (int block = 0; block < 400; ++block)
        {
            if (block == 200 && recallAtHalf)
                processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
            auto buffer = TestSupport::sine (2, 64, 110.0f, 0.5f);
            processor.processBlock (buffer, midi);
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 64);
        }
        return output;
    };

    const auto image = imageFile ("body.wav", resonance());
    CorvaneProcessor plain, recalled;
    ASSERT_TRUE (plain.voicing().loadBodyImage (image, whyNot)) << whyNot;
    ASSERT_TRUE (recalled.voicing().loadBodyImage (image, whyNot)) << whyNot;
    EXPECT_EQ (play (recalled, true), play (plain, false));

    juce::MemoryBlock state;
    CorvaneProcessor nylon;
    ASSERT_TRUE (nylon.voicing().loadBodyImage (BodyImage::nylonImage, whyNot)) << whyNot;
    nylon.getStateInformation (state);
    CorvaneProcessor restored;
    restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (restored.voicing().getBodyImagePath(), BodyImage::nylonImage);
}

// An image loaded before the stage was ever prepared (a state a host restores
// first) plays, once prepared, as one loaded into a prepared stage plays once
// that has come in: level correction and all.
TEST_F (BodyImageFiles, AnImageLoadedBeforeTheFirstPreparePlaysAsOneLoadedAfter)
{
    const auto file = imageFile ("body.wav", resonance());
    const auto input = noise (24000);
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        BodyImage first, after;
        ASSERT_TRUE (first.loadImage (file, whyNot)) << whyNot;
        first.prepare (rate, 64);
        after.prepare (rate, 64);
        ASSERT_TRUE (after.loadImage (file, whyNot)) << whyNot;
        const auto played = run (first, input, 50.0f, 64), reference = run (after, input, 50.0f, 64);

        // Past the image's length and the crossfade that brings it in.
        const auto settled = static_cast<std::ptrdiff_t> (std::ceil ((0.05 + 2.0 * ConvolutionSlot::crossfadeSeconds) * rate));
        EXPECT_TRUE (std::equal (played.begin() + settled, played.end(), reference.begin() + settled));
    }
}
