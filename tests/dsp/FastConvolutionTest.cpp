/*
 * Holds a partitioned convolver to the output of a direct-form impulse response, after checking
 * the real FFT against its definition. The fixture writes decaying noise to a WAV file, loads it
 * as an ImpulseResponse and hands that object's taps to the convolver, so both sides work from the
 * same coefficients. The run helpers then stream an input through either one in chosen block sizes
 * and collect the output for comparison. Further tests cover latency, allocation and locking while
 * processing, and the state left after a reset.
 */
#include "ModelTestFiles.h"
#include "RealtimeWatch.h"
#include "SignalSupport.h"
#include "model/dsp/ImpulseResponse.h"
#include "dsp/PartitionedConvolver.h"
#include "dsp/RealFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

using dsp::ImpulseResponse;

namespace
{
// The partitioned convolver against the impulse response's direct form,
// which is the reference here.
class FastConvolution : public ::testing::Test
{
protected:
    // Decaying noise, as a body or cabinet response: about 0.1 s to -60 dB.
    std::string responseFile (size_t length)
    {
        // Seeding with the length makes a response of a given length the same on each run.
        std::mt19937 random (static_cast<unsigned> (length));
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        std::string body;
        // The envelope reaches one thousandth when 0.0014 * i = 6.91, at about sample 4934, which
        // is 0.103 s at 48 kHz.
        for (size_t i = 0; i < length; ++i)
            body += ModelTestFiles::leFloat (noise (random) * std::exp (-0.0014f * static_cast<float> (i)));
        // The length is part of the name, so responses of different lengths within one test do not
        // overwrite each other.
        const auto path = scratch.file ("ir-" + juce::String (length) + ".wav").getFullPathName().toStdString();
        ModelTestFiles::writeFile (path, ModelTestFiles::WavBytes().format (3, 1, 48000, 32).data (body).bytes());
        return path;
    }

    // The seed is fixed, so repeated calls give the same samples and failures can be reproduced.
    static std::vector<double> fullScaleNoise (size_t length)
    {
        std::mt19937 random (7);
        std::uniform_real_distribution<double> noise (-1.0, 1.0);
        std::vector<double> samples (length);
        for (auto& sample : samples)
            sample = noise (random);
        return samples;
    }

    // Plays the input in blocks of the sizes given, in turn.
    template <typename Play>
    static std::vector<double> run (const std::vector<double>& input, std::initializer_list<int> blockSizes, Play&& play)
    {
        std::vector<double> output;
        // The list must not be empty and its sizes must be positive: a size of 0 would leave start
        // where it is and the loop would not end.
        auto size = blockSizes.begin();
        for (size_t start = 0; start < input.size();)
        {
            // The last block is cut to what remains. With 30000 samples in blocks of 4096, seven
            // full blocks cover 28672 and the eighth has 1328.
            const auto frames = static_cast<int> (std::min (input.size() - start, static_cast<size_t> (*size)));
            play (input.data() + start, frames, output);
            start += static_cast<size_t> (frames);
            if (++size == blockSizes.end())
                size = blockSizes.begin();
        }
        return output;
    }

    static std::vector<double> run (ImpulseResponse& response, const std::vector<double>& input,
                                    std::initializer_list<int> blockSizes)
    {
        return run (input, blockSizes, [&] (const double* block, int frames, std::vector<double>& output)
        {
            const double* in[] { block };
            auto** out = response.process (in, 1, frames);
            // The block is copied out before the next process call, so the output does not depend
            // on how long the returned pointers stay valid.
            output.insert (output.end(), out[0], out[0] + frames);
        });
    }

    // The response's taps, first tap first, through the partitioned convolver.
    static std::vector<double> run (dsp::PartitionedConvolver& convolver, const std::vector<double>& input,
                                    std::initializer_list<int> blockSizes)
    {
        // Declared outside the lambda so that its storage is reused from block to block. The
        // convolver reads and writes this one buffer, so these runs also cover in-place
        // processing.
        std::vector<float> samples;
        return run (input, blockSizes, [&] (const double* block, int frames, std::vector<double>& output)
        {
            samples.assign (block, block + frames);
            convolver.process (samples.data(), samples.data(), frames);
            output.insert (output.end(), samples.begin(), samples.end());
        });
    }

    // The response keeps its taps last first, while the convolver takes them first tap first,
    // hence the reverse iterators. A tailPhase of 0 keeps the second stage in step with the first.
    static void setResponse (dsp::PartitionedConvolver& convolver, const ImpulseResponse& response, int tailPhase = 0)
    {
        const std::vector<float> natural (response.getTaps().rbegin(), response.getTaps().rend());
        convolver.setResponse (natural.data(), natural.size(), tailPhase);
    }

    TestSupport::ScratchFolder scratch;
};
} // namespace

TEST (RealFFT, MatchesTheDefinitionAndInvertsExactly)
{
    for (const auto order : { 2, 4, 7, 11 })
    {
        dsp::RealFFT transform (order);
        const auto size = transform.size();
        std::vector<float> signal (static_cast<size_t> (size));
        std::mt19937 random (static_cast<unsigned> (order));
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        for (auto& sample : signal)
            sample = noise (random);

        // The size of im is read from re, so re has to be declared before it.
        std::vector<float> re (static_cast<size_t> (transform.numBins())), im (re.size()), back (signal.size());
        transform.forward (signal.data(), re.data(), im.data());
        // Only about ten bins are compared, as each costs a full sum over the signal. With 65 bins
        // the step is 7; with 5 bins the division gives 0, and the max keeps the loop moving.
        for (int k = 0; k < transform.numBins(); k += std::max (1, transform.numBins() / 9))
        {
            std::complex<double> expected;
            for (int n = 0; n < size; ++n)
                expected += static_cast<double> (signal[static_cast<size_t> (n)])
                            * std::polar (1.0, -2.0 * std::numbers::pi * k * n / size);
            // The tolerance grows with the size because a bin sums that many terms, and float
            // rounding grows with them.
            EXPECT_NEAR (re[static_cast<size_t> (k)], expected.real(), 1e-4 * size) << "bin " << k << " of " << size;
            EXPECT_NEAR (im[static_cast<size_t> (k)], expected.imag(), 1e-4 * size) << "bin " << k << " of " << size;
        }

        transform.inverse (re.data(), im.data(), back.data());
        for (size_t n = 0; n < signal.size(); ++n)
            ASSERT_NEAR (back[n], signal[n], 1e-5f) << n << " of " << size;
    }
}

// Every response length (a single tap, short, exactly the cut, longer than
// the cut), at three device rates, in blocks of every size and of changing
// sizes, with the second stage in step with the first or half a partition
// ahead: the same output as the direct form.
TEST_F (FastConvolution, EqualsTheDirectFormForEveryResponseRateAndBlockSize)
{
    const auto input = fullScaleNoise (30000);
    for (const size_t length : { 1u, 100u, 8192u, 20000u })
    {
        const auto path = responseFile (length);
        for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        {
            ImpulseResponse direct (path, rate);
            ASSERT_TRUE (direct.usable());
            // Computed once per length and rate, then used as the reference for each block pattern
            // and tail phase below.
            const auto expected = run (direct, input, { 512 });

            for (const auto played : { std::initializer_list<int> { 1 }, { 17 }, { 64 }, { 512 }, { 4096 },
                                       { 256, 256, 64, 1, 1000, 255, 17 } })
            for (const auto phase : { 0, dsp::PartitionedConvolver::tailPartition / 2 })
            {
                // Only the first size of a pattern is printed, so the mixed pattern appears as
                // blocks of 256.
                SCOPED_TRACE (testing::Message() << length << " samples at " << rate << " Hz, blocks of " << *played.begin()
                                                 << ", tail phase " << phase);
                // A new convolver for each combination, so no history carries over from the
                // previous one.
                dsp::PartitionedConvolver fast;
                setResponse (fast, direct, phase);
                const auto output = run (fast, input, played);
                ASSERT_EQ (output.size(), expected.size());
                double worst = 0.0;
                size_t where = 0;
                // Only the largest error is kept, so a mismatch gives one failure with its
                // position instead of thousands.
                for (size_t i = 0; i < output.size(); ++i)
                    if (const auto error = std::abs (output[i] - expected[i]); error > worst)
                        worst = error, where = i;
                EXPECT_LT (worst, 1e-5) << "at sample " << where;
            }
        }
    }
}

// An impulse comes out as the scaled response from the very sample it went
// in: no latency, whatever the block size.
TEST_F (FastConvolution, AnImpulseGivesTheResponseFromTheSameSample)
{
    const auto path = responseFile (8192);
    for (const auto blockSize : { 1, 64, 512 })
    {
        const ImpulseResponse response (path, 48000.0);
        dsp::PartitionedConvolver fast;
        setResponse (fast, response);
        std::vector<double> input (20000, 0.0);
        // Sample 1237 is a multiple of neither 64 nor 512, so with those sizes the impulse falls
        // inside a block: 1237 = 2 * 512 + 213.
        input[1237] = 1.0;
        const auto output = run (fast, input, { blockSize });

        const auto& taps = response.getTaps();
        for (size_t i = 0; i < 1237; ++i)
            ASSERT_NEAR (output[i], 0.0, 1e-7) << "before the impulse, sample " << i;
        // Taps are stored last first, so the response's sample k is taps[size - 1 - k], expected k
        // samples after the impulse.
        for (size_t k = 0; k < taps.size(); ++k)
            ASSERT_NEAR (output[1237 + k], taps[taps.size() - 1 - k], 1e-6) << "tap " << k << ", blocks of " << blockSize;
        for (size_t i = 1237 + taps.size(); i < output.size(); ++i)
            ASSERT_NEAR (output[i], 0.0, 1e-6) << "after the response, sample " << i;
    }
}

// Processing neither allocates nor locks, for blocks of any size,
// including ones that cross partition boundaries.
TEST_F (FastConvolution, ProcessingNeitherAllocatesNorLocks)
{
    const ImpulseResponse response (responseFile (8192), 48000.0);
    dsp::PartitionedConvolver fast;
    setResponse (fast, response);
    std::vector<float> block (8192, 0.25f);

    // Created after the response, convolver and buffer are set up, since their construction may
    // allocate and only processing is under test.
    const ScopedRealtimeWatch watch;
    // A round feeds 9398 frames, so block starts shift from round to round. The largest size
    // equals the buffer's length; a larger one in the list would need a longer buffer.
    for (int round = 0; round < 100; ++round)
        for (const auto frames : { 512, 1, 17, 64, 100, 512, 8192 })
            fast.process (block.data(), block.data(), frames);
    EXPECT_EQ (watch.allocations(), 0u);
    EXPECT_EQ (watch.locks(), 0u);
}

// A reset in the middle of playing: from then on the output is exactly what
// a fresh convolution makes of the same input, in both stages, whatever
// was played before.
TEST_F (FastConvolution, AResetForgetsEverythingBeforeIt)
{
    const ImpulseResponse response (responseFile (20000), 96000.0);
    const auto input = fullScaleNoise (40000);
    const std::vector<double> later (input.begin() + 17000, input.end());
    for (const auto phase : { 0, dsp::PartitionedConvolver::tailPartition / 2 })
    {
        dsp::PartitionedConvolver played, fresh;
        setResponse (played, response, phase);
        setResponse (fresh, response, phase);
        // The output is dropped, as this run only fills the convolver's history. The 17000 samples
        // do not divide evenly into 100 and 37, so the last block is a short one of 12.
        run (played, std::vector<double> (input.begin(), input.begin() + 17000), { 100, 37 });
        // The response is not set again afterwards, so reset has to clear the history and keep the
        // response.
        played.reset();
        const auto afterReset = run (played, later, { 64, 5, 300 });
        // Same input and same block sizes as the run after the reset, which leaves the earlier
        // playing as the only difference between the two convolvers.
        const auto expected = run (fresh, later, { 64, 5, 300 });
        for (size_t i = 0; i < later.size(); ++i)
            ASSERT_NEAR (afterReset[i], expected[i], 1e-6) << "sample " << i << ", tail phase " << phase;
    }
}
