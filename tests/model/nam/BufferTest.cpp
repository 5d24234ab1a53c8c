/*
 * Checks the input history that nam::Buffer keeps for its models, and the defaults of nam::DSP
 * beneath it. Recorder stores input and computes nothing, and feed() sends it rising ramps, so a
 * sample's value tells which block and frame it came from. The tests then look at the buffer's
 * size, contents and offset directly.
 */
#include "model/nam/Buffer.h"

#include <gtest/gtest.h>

namespace
{
// A buffer that only fills its inputs, so its bookkeeping can be watched.
class Recorder : public nam::Buffer
{
public:
    Recorder() : Buffer (1, 1, 8, 48000.0) {}

    void process (const double* const* input, double* const*, int numFrames) override
    {
        // The block is stored at the current offset, and only then does the offset move behind it.
        // The output is left untouched.
        fillInputBuffers (input, numFrames);
        advanceInputOffset (numFrames);
    }
};

void feed (nam::DSP& model, double firstValue, int numFrames)
{
    std::vector<double> input (static_cast<size_t> (numFrames)), output (static_cast<size_t> (numFrames));
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = firstValue + static_cast<double> (i);
    const double* in[] { input.data() };
    double* out[] { output.data() };
    model.process (in, out, numFrames);
}
} // namespace

TEST (NamBuffer, GrowsToAPowerOfTwoForThirtyTwoBlocks)
{
    Recorder buffer;
    EXPECT_EQ (buffer.getInputBuffer (0).size(), 256u);
    // The offset starts at 8, the receptive field, so the first block already has 8 zeros of
    // history in front of it.
    EXPECT_EQ (buffer.getInputOffset(), 8);

    feed (buffer, 1.0, 64);
    const auto& samples = buffer.getInputBuffer (0);
    // 2056 samples are needed, and the next power of two is 4096.
    ASSERT_EQ (samples.size(), 4096u) << "8 + 32 x 64 = 2056";
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (samples[i], 0.0f);
    // The ramp 1 to 64 lies at 8 to 71, so index 8 holds 1 and index 71 holds 64.
    for (size_t i = 8; i < 72; ++i)
        EXPECT_EQ (samples[i], static_cast<float> (i - 7));
    EXPECT_EQ (samples[72], 0.0f);
    EXPECT_EQ (buffer.getInputOffset(), 72);
}

TEST (NamBuffer, RewindsTheReceptiveFieldToTheStart)
{
    Recorder buffer;
    feed (buffer, 0.0, 64);                // 4096 samples, offset 72
    for (int block = 0; block < 62; ++block)
        feed (buffer, 1000.0 * (block + 1), 64);
    ASSERT_EQ (buffer.getInputOffset(), 72 + 62 * 64);  // 4040: the next block would end beyond 4096

    // 4040 + 64 = 4104 is past 4096, so the last 8 samples move to the front and the block goes in
    // behind them. The block before ran from 62000 to 62063, which leaves 62056 to 62063 as
    // history.
    feed (buffer, 5000000.0, 64);
    const auto& samples = buffer.getInputBuffer (0);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (samples[i], static_cast<float> (62000.0 + 56.0 + static_cast<double> (i))) << "the last 8 samples before";
    EXPECT_EQ (samples[8], 5000000.0f);
    EXPECT_EQ (buffer.getInputOffset(), 8 + 64);
}

TEST (NamDsp, WarmUpResetAndDefaultProcess)
{
    nam::DSP model (2, 3, 44100.0);
    model.warmUp();
    EXPECT_EQ (model.getMaxBlockSize(), 4096);

    model.reset (44100.0, 256);
    EXPECT_EQ (model.getHostSampleRate(), 44100.0);
    EXPECT_TRUE (model.hasHostRate());
    EXPECT_EQ (model.getMaxBlockSize(), 256);
    EXPECT_EQ (model.getExpectedSampleRate(), 44100.0);

    // The outputs start at 9, so the zeros in z prove that the channel without an input is written
    // and not skipped.
    std::vector<double> a { 1, 2 }, b { 3, 4 }, x (2, 9.0), y (2, 9.0), z (2, 9.0);
    const double* in[] { a.data(), b.data() };
    double* out[] { x.data(), y.data(), z.data() };
    model.process (in, out, 2);
    EXPECT_EQ (x, a);
    EXPECT_EQ (y, b);
    EXPECT_EQ (z, (std::vector<double> { 0, 0 }));

    for (const auto& [inputs, outputs] : { std::pair { 1, 0 }, std::pair { 0, 1 }, std::pair { -1, 1 } })
    {
        try
        {
            nam::DSP invalid (inputs, outputs, 48000.0);
            FAIL() << inputs << " in, " << outputs << " out";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ (error.what(), "Channel counts must be positive");
        }
    }
}
