#include "ModelTestFiles.h"
#include "RealtimeWatch.h"
#include "TestSupport.h"
#include "engine/ParamIDs.h"
#include "recorder/Recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

using TestSupport::setParameter;

namespace
{
struct Situation
{
    bool chainEngaged;
    bool recording;
};

// The block callback with everything that can run running: a Linear model
// and an 8192-tap impulse response, every stage of the chain, the capo and
// the tuner, and the recorder.
class RealtimeSafety : public ::testing::TestWithParam<Situation>
{
protected:
    void SetUp() override
    {
        std::vector<float> taps (256, 0.001f);
        taps[0] = 0.1f;
        const auto model = scratch.file ("model.nam").getFullPathName();
        ModelTestFiles::writeFile (model.toStdString(), ModelTestFiles::linearModel (taps, 256, false));

        std::string response;
        for (int i = 0; i < 10000; ++i)
            response += ModelTestFiles::leFloat (std::exp (-0.001f * static_cast<float> (i)));
        const auto ir = scratch.file ("ir.wav").getFullPathName();
        ModelTestFiles::writeFile (ir.toStdString(), ModelTestFiles::WavBytes().format (3, 1, 48000, 32).data (response).bytes());

        ASSERT_TRUE (processor.voicing().loadModel (model));
        ASSERT_TRUE (processor.voicing().loadImpulseResponse (ir));
        TestSupport::prepare (processor, 1, 2, 48000.0, 512);
        processor.recorder().setRecordingsFolder (scratch.path());

        TestSupport::engageEveryStage (processor);
        setParameter (processor, ParamIDs::bypass, GetParam().chainEngaged ? 1.0f : 0.0f);
        processor.tunerTap().enabled = true;
        if (GetParam().recording)
            processor.startRecording();
    }

    void TearDown() override { processor.recorder().stopRecording(); }

    void fill (juce::AudioBuffer<float>& buffer, int numSamples)
    {
        buffer.setSize (2, numSamples, false, false, true);
        buffer.clear();
        for (int i = 0; i < numSamples; ++i, ++phase)
            buffer.setSample (0, i, 0.3f * std::sin (0.05f * static_cast<float> (phase)));
    }

    TestSupport::ScratchFolder scratch;
    CorvaneProcessor processor;
    long long phase = 0;
};
} // namespace

TEST (RealtimeWatch, SeesAllocationsReleasesAndLocks)
{
    std::mutex mutex;
    {
        const ScopedRealtimeWatch watch;
        ::operator delete (::operator new (16));
        EXPECT_EQ (watch.allocations(), 1u);
        EXPECT_EQ (watch.releases(), 1u);
    }
    {
        const ScopedRealtimeWatch watch;
        void* volatile memory = std::malloc (16);
        std::free (memory);
        EXPECT_EQ (watch.allocations(), ScopedRealtimeWatch::countsLocks() ? 1u : 0u);
    }
    {
        const ScopedRealtimeWatch watch;
        { const std::lock_guard<std::mutex> lock (mutex); }
        EXPECT_EQ (watch.locks(), ScopedRealtimeWatch::countsLocks() ? 1u : 0u);
    }
}

// After prepareToPlay, with parameters moving between blocks and blocks up
// to the prepared size, a block allocates nothing and locks nothing but
// what recording needs: writerLock, and the writer's wake-up of its disk
// thread (the framework's event, which locks its own mutex to signal).
//
// A block longer than prepareToPlay announced grows buffers, and is left
// out here; the next test shows it, and that adopting a new model does not.
TEST_P (RealtimeSafety, BlocksNeitherAllocateNorWait)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    fill (buffer, 512);
    processor.processBlock (buffer, midi); // the model's first block

    for (int block = 0; block < 40; ++block)
    {
        setParameter (processor, ParamIDs::body, static_cast<float> (block % 5) / 4.0f);
        setParameter (processor, ParamIDs::eq1k, static_cast<float> (block % 17) - 8.0f);
        setParameter (processor, ParamIDs::capo, static_cast<float> (block % 3 - 1) * 5.0f);
        setParameter (processor, ParamIDs::air, block % 4 == 0 ? 0.0f : 0.7f);
        setParameter (processor, ParamIDs::capoQuality, (block / 7) % 2 == 1 ? 1.0f : 0.0f);
        fill (buffer, block % 2 == 0 ? 512 : 100);

        const ScopedRealtimeWatch watch;
        processor.processBlock (buffer, midi);
        ASSERT_EQ (watch.allocations(), 0u) << "block " << block;
        if (GetParam().recording)
            ASSERT_LE (watch.locks(), 2u) << "block " << block;
        else
            ASSERT_EQ (watch.locks(), 0u) << "block " << block;
    }

    EXPECT_GE (processor.tunerTap().analyses.load(), 2u) << "the tuner analysed on the way";
    EXPECT_EQ (processor.recorder().recordState.load(), GetParam().recording ? Recorder::recording : Recorder::stopped);
}

TEST_P (RealtimeSafety, OnlyOverlongBlocksAllocate)
{
    juce::AudioBuffer<float> buffer (2, 2048);
    juce::MidiBuffer midi;

    // A block four times longer than announced grows the buffers once...
    fill (buffer, 2048);
    processor.processBlock (buffer, midi);
    fill (buffer, 2048);
    {
        const ScopedRealtimeWatch watch;
        processor.processBlock (buffer, midi);
        EXPECT_EQ (watch.allocations(), 0u) << "...and the next one of that length does not";
    }

    // A model loaded while playing comes ready for the device; adopting it,
    // and retiring the one it replaces, neither allocates nor frees.
    ASSERT_TRUE (processor.voicing().loadModel (scratch.file ("model.nam").getFullPathName()));
    const ScopedRealtimeWatch watch;
    for (int block = 0; block < 4; ++block)
    {
        fill (buffer, 512);
        processor.processBlock (buffer, midi);
    }
    EXPECT_EQ (watch.allocations(), 0u);
    EXPECT_EQ (watch.releases(), 0u);
}

INSTANTIATE_TEST_SUITE_P (Paths, RealtimeSafety,
                          ::testing::Values (Situation { true, false }, Situation { true, true },
                                             Situation { false, false }, Situation { false, true }),
                          [] (const auto& situation)
                          {
                              return std::string (situation.param.chainEngaged ? "AcousticChain" : "PassThrough")
                                     + (situation.param.recording ? "Recording" : "");
                          });
