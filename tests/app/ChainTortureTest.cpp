#include "ModelTestFiles.h"
#include "TestSupport.h"
#include "engine/ChannelOps.h"
#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
enum class Input { silence, noise, square, dc, denormals, nonFinite, huge };

const char* nameOf (Input input)
{
    switch (input)
    {
        case Input::silence: return "silence";
        case Input::noise: return "full-scale noise";
        case Input::square: return "full-scale square";
        case Input::dc: return "DC";
        case Input::denormals: return "denormals";
        case Input::nonFinite: return "NaN and Inf";
        case Input::huge: return "noise with the largest floats";
    }
    return "?";
}

float sampleOf (Input input, long long index, double sampleRate, std::mt19937& random)
{
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    switch (input)
    {
        case Input::silence: return 0.0f;
        case Input::noise: return noise (random);
        case Input::square: return std::fmod (static_cast<double> (index) * 110.0 / sampleRate, 1.0) < 0.5 ? 1.0f : -1.0f;
        case Input::dc: return 1.0f;
        case Input::denormals: return (index % 2 == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::denorm_min() * 1000.0f;
        case Input::nonFinite:
        {
            const auto pick = random() % 8;
            if (pick == 0)
                return std::numeric_limits<float>::quiet_NaN();
            if (pick == 1)
                return std::numeric_limits<float>::infinity();
            if (pick == 2)
                return -std::numeric_limits<float>::infinity();
            return noise (random);
        }
        case Input::huge:
        {
            // Finite, but any gain above 1 takes them to infinity.
            const auto pick = random() % 64;
            if (pick < 2)
                return (pick == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::max();
            return noise (random);
        }
    }
    return 0.0f;
}

// A device: its rate, and the channels it gives the processor. With two
// inputs and one output the second input carries only NaN and infinity.
struct Device
{
    double rate = 48000.0;
    int inputs = 1;
    int outputs = 2;
};

// Every parameter at one of its ends, chosen afresh for every block, and
// every kind of input, at every device rate from 8 to 384 kHz and every
// block size: the chain must stay finite and bounded, fall silent after the
// input, and play normally again afterwards.
class ChainTorture : public ::testing::TestWithParam<Device>
{
protected:
    static void SetUpTestSuite()
    {
        scratch = std::make_unique<TestSupport::ScratchFolder>();

        // A 64-tap model without bias (a bias would be a constant output).
        std::vector<float> taps (64);
        for (size_t i = 0; i < taps.size(); ++i)
            taps[i] = 0.1f * std::exp (-0.1f * static_cast<float> (i)) * (i % 2 == 0 ? 1.0f : -1.0f);
        modelPath = scratch->file ("model.nam").getFullPathName();
        ModelTestFiles::writeFile (modelPath.toStdString(), ModelTestFiles::linearModel (taps, 64, false));

        // Half a second of decaying noise at 48 kHz: cut to 8192 taps.
        std::mt19937 random (5);
        std::normal_distribution<float> noise (0.0f, 0.3f);
        std::string body;
        for (int i = 0; i < 24000; ++i)
            body += ModelTestFiles::leFloat (noise (random) * std::exp (-0.0004f * static_cast<float> (i)));
        irPath = scratch->file ("ir.wav").getFullPathName();
        ModelTestFiles::writeFile (irPath.toStdString(),
                                   ModelTestFiles::WavBytes().format (3, 1, 48000, 32).data (body).bytes());
    }

    static void TearDownTestSuite() { scratch.reset(); }

    static std::unique_ptr<TestSupport::ScratchFolder> scratch;
    static juce::String modelPath, irPath;

    void makeProcessor (std::unique_ptr<CorvaneProcessor>& processor, int preparedBlockSize)
    {
        processor = std::make_unique<CorvaneProcessor>();
        ASSERT_TRUE (processor->voicing().loadModel (modelPath));
        ASSERT_TRUE (processor->voicing().loadImpulseResponse (irPath));
        TestSupport::prepare (*processor, GetParam().inputs, GetParam().outputs, GetParam().rate, preparedBlockSize);
        processor->tunerTap().enabled = true;
    }

    static void setAllToDefaults (CorvaneProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }

    static void jumpToEnds (CorvaneProcessor& processor, std::mt19937& random)
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (random() % 2 == 0 ? 0.0f : 1.0f);
    }

    // Plays numSamples in blocks; returns channel 0 and 1 of the output.
    // The limits allow for inputs up to inputPeak: held for a whole case,
    // since the capo and the reverb give back what came in before.
    std::vector<float> play (CorvaneProcessor& processor, long long numSamples, int blockSize, Input input,
                             bool jump, std::mt19937& random, bool& finiteAndBounded, float inputPeak = 1.0f)
    {
        const auto device = GetParam();
        const auto channels = std::max (device.inputs, device.outputs);
        std::vector<float> output;
        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer midi;
        // Soft clip keeps channel 0 within 1, and the global output trim
        // comes after it. The pass-through path has no clip: full scale
        // times the three gains at most, and the capo's interpolation may
        // overshoot a full-scale input somewhat.
        const auto largestGain = [&processor] (const char* id)
        { return juce::Decibels::decibelsToGain (processor.parameters.getParameter (id)->getNormalisableRange().end); };
        const auto chainLimit = largestGain (ParamIDs::globalOut) * 1.0001f;
        const auto passThroughLimit = 2.0f * inputPeak * largestGain (ParamIDs::globalIn)
                                      * largestGain (ParamIDs::inputGain) * largestGain (ParamIDs::outputGain);

        for (long long start = 0; start < numSamples; start += blockSize)
        {
            if (jump)
                jumpToEnds (processor, random);
            const auto frames = static_cast<int> (std::min<long long> (blockSize, numSamples - start));
            buffer.setSize (channels, frames, false, false, true);
            buffer.clear();
            for (int i = 0; i < frames; ++i)
                buffer.setSample (0, i, sampleOf (input, start + i, device.rate, random));
            if (device.inputs == 2 && device.outputs == 1)
                for (int i = 0; i < frames; ++i)
                    buffer.setSample (1, i, (start + i) % 2 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                                                  : std::numeric_limits<float>::infinity());

            processor.processBlock (buffer, midi);

            const auto chainEngaged = processor.parameters.getRawParameterValue (ParamIDs::bypass)->load() > 0.5f;
            const auto limit = chainEngaged ? chainLimit : passThroughLimit;
            for (int channel = 0; channel < device.outputs; ++channel)
                for (int i = 0; i < frames; ++i)
                {
                    const auto x = buffer.getSample (channel, i);
                    if (! std::isfinite (x) || std::abs (x) > limit)
                    {
                        if (finiteAndBounded)
                            ADD_FAILURE() << "sample " << start + i << " of channel " << channel << " is " << x
                                          << (chainEngaged ? " (acoustic chain)" : " (pass-through)");
                        finiteAndBounded = false;
                    }
                }
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + frames);
        }
        return output;
    }

    static double rmsOf (const std::vector<float>& samples, size_t from, size_t count)
    {
        return TestSupport::rms (samples.data() + from, static_cast<int> (count));
    }

    void torture (int preparedBlockSize, int blockSize)
    {
        const auto rate = GetParam().rate;
        const auto tenthSecond = static_cast<long long> (rate / 10);
        for (const auto input : { Input::silence, Input::noise, Input::square, Input::dc, Input::denormals,
                                  Input::nonFinite, Input::huge })
        {
            SCOPED_TRACE (testing::Message() << nameOf (input) << ", " << rate << " Hz, blocks of " << blockSize
                                             << " prepared for " << preparedBlockSize);
            std::mt19937 random (static_cast<unsigned> (blockSize) * 31u + static_cast<unsigned> (input));
            std::unique_ptr<CorvaneProcessor> processor;
            makeProcessor (processor, preparedBlockSize);
            bool fine = true;

            // The largest floats come in limited to the largest sample the chain takes.
            const auto inputPeak = input == Input::huge ? ChannelOps::sampleLimit : 1.0f;
            play (*processor, std::max<long long> (tenthSecond, 3LL * blockSize), blockSize, input, true, random, fine,
                  inputPeak);

            // Silence in, with the last settings held: the output falls
            // silent, or to a decaying tail. With every gain at its top a
            // filter's ringing can swell for a while as the compressor lets
            // go, and the soft clip flattens it; so the check is that it
            // falls well below its loudest within 4 s, or becomes inaudible:
            // below -80 dB before the global output trim. (The framework's
            // reverb settles into a limit cycle near -110 dB; a reverb
            // switched off keeps its tail for when it comes back.)
            const auto window = static_cast<size_t> (tenthSecond);
            const auto inaudible = 1.0e-4 * static_cast<double> (juce::Decibels::decibelsToGain (
                                                processor->parameters.getRawParameterValue (ParamIDs::globalOut)->load()));
            double loudest = 0.0, last = 0.0;
            auto decayed = false;
            for (int halfSeconds = 1; halfSeconds <= 8 && ! decayed; ++halfSeconds)
            {
                const auto tail = play (*processor, 5 * tenthSecond, blockSize, Input::silence, false, random, fine,
                                        inputPeak);
                for (size_t start = 0; start + window <= tail.size(); start += window)
                    loudest = std::max (loudest, rmsOf (tail, start, window));
                last = rmsOf (tail, tail.size() - window, window);
                decayed = last < std::max (inaudible, 0.5 * loudest);
            }
            EXPECT_TRUE (decayed) << "still sounding after 4 s of silence: " << last << " after " << loudest;

            // Normal playing afterwards sounds like a fresh processor. The
            // chain's filters keep their state while it is switched off, and
            // after the largest floats that state takes a few hundred
            // milliseconds to die away once the chain is back on: it settles
            // with the chain on.
            setAllToDefaults (*processor);
            if (input == Input::huge)
                processor->parameters.getParameter (ParamIDs::bypass)->setValueNotifyingHost (1.0f);
            play (*processor, 5 * tenthSecond, blockSize, Input::silence, false, random, fine, inputPeak);
            std::unique_ptr<CorvaneProcessor> fresh;
            makeProcessor (fresh, preparedBlockSize);
            fresh->parameters.getParameter (ParamIDs::bypass)->setValueNotifyingHost (1.0f);
            processor->parameters.getParameter (ParamIDs::bypass)->setValueNotifyingHost (1.0f);
            std::mt19937 same1 (1), same2 (1);
            const auto after = play (*processor, 2 * tenthSecond, blockSize, Input::noise, false, same1, fine);
            const auto expected = play (*fresh, 2 * tenthSecond, blockSize, Input::noise, false, same2, fine);
            const auto end = after.size() - window;
            const auto levelDb = juce::Decibels::gainToDecibels (rmsOf (after, end, window));
            EXPECT_NEAR (levelDb, juce::Decibels::gainToDecibels (rmsOf (expected, end, window)), 0.5)
                << "recovers to a fresh processor's level";

            if (HasFailure())
                return;
        }
    }
};

std::unique_ptr<TestSupport::ScratchFolder> ChainTorture::scratch;
juce::String ChainTorture::modelPath;
juce::String ChainTorture::irPath;
} // namespace

TEST_P (ChainTorture, SingleSampleBlocks) { torture (1, 1); }
TEST_P (ChainTorture, OddBlocks) { torture (17, 17); }
TEST_P (ChainTorture, SmallBlocks) { torture (64, 64); }
TEST_P (ChainTorture, UsualBlocks) { torture (512, 512); }
TEST_P (ChainTorture, LargeBlocks) { torture (4096, 4096); }
TEST_P (ChainTorture, BlocksLongerThanPrepared) { torture (64, 1000); }

INSTANTIATE_TEST_SUITE_P (DeviceRates, ChainTorture,
                          ::testing::Values (Device { 8000.0 }, Device { 11025.0 }, Device { 22050.0 }, Device { 24000.0 },
                                             Device { 44100.0 }, Device { 48000.0 }, Device { 96000.0 },
                                             Device { 192000.0 }, Device { 352800.0 }, Device { 384000.0 },
                                             Device { 48000.0, 2, 1 }),
                          [] (const auto& device)
                          {
                              return std::to_string (static_cast<int> (device.param.rate)) + "Hz_"
                                     + std::to_string (device.param.inputs) + "in_"
                                     + std::to_string (device.param.outputs) + "out";
                          });
