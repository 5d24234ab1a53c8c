/*
 * Checks how a mono WAV response becomes filter taps and how those taps filter audio. The fixture
 * writes small float files into a scratch folder, builds a response from the path and a target
 * rate, and pushes input through it block by block. Expected values come from gainAt, from
 * hand-worked curves or from a plain convolution. A response carries history from one process call
 * to the next, so a run that must start from silence needs a fresh object.
 */
#include "ModelTestFiles.h"
#include "SignalSupport.h"
#include "model/dsp/ImpulseResponse.h"
#include "dsp/ResampleCubic.h"

#include <gtest/gtest.h>

#include <cmath>

using dsp::ImpulseResponse;
using dsp::WavLoadResult;
using ModelTestFiles::WavBytes;

namespace
{
class ImpulseResponseFile : public ::testing::Test
{
protected:
    // A mono float response file at the given rate.
    std::string write (const std::vector<float>& response, std::int32_t sampleRate, const char* name = "ir.wav")
    {
        std::string body;
        for (const auto sample : response)
            body += ModelTestFiles::leFloat (sample);
        const auto path = scratch.file (name).getFullPathName().toStdString();
        ModelTestFiles::writeFile (path, WavBytes().format (3, 1, sampleRate, 32).data (body).bytes());
        return path;
    }

    static std::vector<double> run (ImpulseResponse& response, const std::vector<double>& input, int blockSize)
    {
        std::vector<double> output;
        for (size_t start = 0; start < input.size(); start += static_cast<size_t> (blockSize))
        {
            // The last block may be short: 48000 frames in blocks of 512 make 93 full blocks and
            // one of 384.
            const auto frames = static_cast<int> (std::min (input.size() - start, static_cast<size_t> (blockSize)));
            const double* in[] { input.data() + start };
            auto** out = response.process (in, 1, frames);
            // The block is copied out before the next process call, so nothing here relies on the
            // returned pointers lasting longer.
            output.insert (output.end(), out[0], out[0] + frames);
        }
        return output;
    }

    // The scale expected on the taps: -18 dB, raised as the rate falls, so 0.1259 at 48000 and
    // 0.1370 at 44100. It is narrowed to float like the taps, which lets tests compare for
    // equality.
    static float gainAt (double sampleRate)
    {
        return static_cast<float> (std::pow (10.0, -0.9) * 48000.0 / sampleRate);
    }

    TestSupport::ScratchFolder scratch;
};
} // namespace

TEST_F (ImpulseResponseFile, ThreeSampleResponseIsScaledAndReversed)
{
    for (const auto rate : { 48000, 44100 })
    {
        ImpulseResponse response (write ({ 1.0f, 0.0f, 0.0f }, rate), rate);
        ASSERT_TRUE (response.usable());
        const auto g = gainAt (rate);
        // Taps are stored last sample first, so the response's leading 1 ends up at the back.
        // Three taps need two earlier input samples.
        EXPECT_EQ (response.getTaps(), (std::vector<float> { 0.0f, 0.0f, g }));
        EXPECT_EQ (response.getHistoryRequired(), 2u);

        const auto output = run (response, { 1, 0, 0, 0, 0 }, 512);
        EXPECT_EQ (output, (std::vector<double> { g, 0, 0, 0, 0 }));
    }
}

TEST_F (ImpulseResponseFile, ResamplesToTheTargetRateAndCutsAt8192Taps)
{
    // Half a second at 44.1 kHz is about 24000 samples at 48 kHz, so the cut to 8192 applies at
    // both rates.
    std::vector<float> half (22050);
    for (size_t i = 0; i < half.size(); ++i)
        half[i] = std::exp (-0.001f * static_cast<float> (i));
    const auto path = write (half, 44100);

    ImpulseResponse at48k (path, 48000.0);
    EXPECT_EQ (at48k.getTaps().size(), 8192u);
    EXPECT_EQ (at48k.getHistoryRequired(), 8191u);
    EXPECT_FLOAT_EQ (at48k.getTaps().back(), gainAt (48000.0)) << "the first output falls on the response's first sample";
    // Reversed taps are counted back from the end: 0.1 s is tap 4800 at 48 kHz but file sample
    // 4410, where the decay has reached exp(-4.41).
    EXPECT_NEAR (at48k.getTaps()[8192 - 1 - 4800], gainAt (48000.0) * std::exp (-0.001f * 4410.0f), 1e-6f)
        << "0.1 s into the response";

    ImpulseResponse at44k (path, 44100.0);
    EXPECT_EQ (at44k.getResampledLength(), 22050u) << "no resampling at the file's rate";
    EXPECT_EQ (at44k.getTaps().size(), 8192u);
    EXPECT_EQ (at44k.getTaps().back(), gainAt (44100.0));

    // A tenth of a second at 44.1 kHz is a tenth of a second at 48 kHz.
    ImpulseResponse tenthAt48k (write (std::vector<float> (half.begin(), half.begin() + 4410), 44100, "tenth.wav"), 48000.0);
    EXPECT_NEAR (static_cast<double> (tenthAt48k.getResampledLength()), 4800.0, 1.0);
    EXPECT_EQ (tenthAt48k.getTaps().size(), tenthAt48k.getResampledLength());
}

// Going from rate 1 to rate 2 steps by half a sample, beginning at the second input. The last
// value lies midway between 3 and 4 with outer neighbours 2 and 4, which gives (-2 + 27 + 36 - 4)
// / 16 = 3.5625.
TEST_F (ImpulseResponseFile, CubicResamplerFollowsTheCatmullRomCurve)
{
    std::vector<float> out;
    dsp::resampleCubic ({ 0.0f, 1.0f, 2.0f, 3.0f, 4.0f }, 1.0, 2.0, 0.0, out);
    // A line stays a line, until the last step, where the sample after the
    // end repeats the last one.
    EXPECT_EQ (out, (std::vector<float> { 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5625f }));
    EXPECT_THROW (dsp::resampleCubic ({ 1.0f }, 1.0, 2.0, -1.0, out), std::runtime_error);
}

TEST_F (ImpulseResponseFile, BlockSizeDoesNotChangeTheResult)
{
    std::vector<float> decay (9000);
    for (size_t i = 0; i < decay.size(); ++i)
        decay[i] = std::exp (-0.0005f * static_cast<float> (i)) * (i % 7 == 0 ? 1.0f : -0.3f);
    const auto path = write (decay, 48000);

    std::vector<double> input (48000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = std::sin (0.003 * static_cast<double> (i * i % 100000));

    // Two objects, because history left by the first run would leak into the second.
    ImpulseResponse small (path, 48000.0), large (path, 48000.0);
    const auto a = run (small, input, 64);
    const auto b = run (large, input, 512);
    // Ten times the 8191 earlier samples that 8192 taps need.
    EXPECT_EQ (large.getHistoryLength(), 81910u);
    ASSERT_EQ (a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR (a[i], b[i], 1e-5) << i;

    // Against a plain convolution with the first 8192 samples.
    const auto g = gainAt (48000.0);
    // At 100 the input so far is shorter than the response, 8191 is the first output that uses the
    // full 8192 taps, and 20000 lies well past the cut.
    for (const size_t n : { 100u, 8191u, 20000u })
    {
        double expected = 0.0;
        for (size_t j = 0; j < 8192 && j <= n; ++j)
            expected += static_cast<double> (g * decay[j]) * static_cast<double> (static_cast<float> (input[n - j]));
        EXPECT_NEAR (b[n], expected, 1e-4) << n;
    }
}

TEST_F (ImpulseResponseFile, EveryChannelCarriesChannelZero)
{
    ImpulseResponse response (write ({ 1.0f, 0.5f }, 48000), 48000.0);
    // The fives on the right would show up in the output if that channel were mixed in.
    std::vector<double> left { 1, 0, 0 }, right { 5, 5, 5 };
    const double* in[] { left.data(), right.data() };
    auto** out = response.process (in, 2, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (out[0][i], out[1][i]);
    EXPECT_FLOAT_EQ (static_cast<float> (out[0][1]), 0.5f * gainAt (48000.0));
}

TEST_F (ImpulseResponseFile, UnreadableOrEmptyFilesLeaveNoTaps)
{
    const auto stereo = scratch.file ("stereo.wav").getFullPathName().toStdString();
    // Eight bytes are two whole frames of 16-bit stereo, so the channel count is what gets
    // refused.
    ModelTestFiles::writeFile (stereo, WavBytes().format (1, 2, 48000, 16).data (std::string (8, '\0')).bytes());
    testing::internal::CaptureStderr();
    const ImpulseResponse notMono (stereo, 48000.0);
    const ImpulseResponse missing (scratch.file ("missing.wav").getFullPathName().toStdString(), 48000.0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ (notMono.getWavState(), WavLoadResult::NotMono);
    EXPECT_EQ (missing.getWavState(), WavLoadResult::OpenFailed);

    // A well-formed file with an empty data chunk loads with Success, so the WAV state alone does
    // not tell whether there are taps; usable() does.
    const ImpulseResponse empty (write ({}, 48000), 48000.0);
    EXPECT_EQ (empty.getWavState(), WavLoadResult::Success);
    for (const auto* response : { &notMono, &missing, &empty })
    {
        EXPECT_FALSE (response->usable());
        EXPECT_TRUE (response->getTaps().empty());
    }
}
