/*
 * Checks nam::Linear, a convolution of the input with the weights plus an optional bias, for its
 * output, its handling of unequal channel counts and its independence from block sizes. Models
 * come from JSON through the loader or straight from the constructor, and run() feeds them a
 * signal cut into blocks.
 */
#include "ModelTestFiles.h"
#include "model/nam/Linear.h"
#include "model/nam/ModelLoader.h"

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<nam::DSP> linearFromJson (const std::string& text)
{
    nam::ModelFileData data;
    return nam::loadModelJson (nlohmann::json::parse (text), data);
}

// Runs blocks of the given lengths through one channel.
std::vector<double> run (nam::DSP& model, const std::vector<double>& input, const std::vector<int>& blocks)
{
    // The block lengths must not add up to more than the input, or the pointers run past both
    // vectors. A smaller sum leaves zeros at the end.
    std::vector<double> output (input.size());
    size_t start = 0;
    for (const auto length : blocks)
    {
        const double* in[] { input.data() + start };
        double* out[] { output.data() + start };
        model.process (in, out, length);
        start += static_cast<size_t> (length);
    }
    return output;
}
} // namespace

TEST (Linear, ImpulseGivesTheTapsThenTheBias)
{
    // Three taps followed by the bias 0.1, so the first output is 0.5 + 0.1 = 0.6. After three
    // samples the impulse has left the receptive field and the bias alone remains.
    const auto model = linearFromJson (ModelTestFiles::linearModel ({ 0.5f, 0.25f, 0.125f, 0.1f }, 3, true));
    const auto output = run (*model, { 1, 0, 0, 0, 0 }, { 5 });

    const double expected[] { 0.6, 0.35, 0.225, 0.1, 0.1 };
    for (size_t i = 0; i < output.size(); ++i)
        EXPECT_NEAR (output[i], expected[i], 1e-7) << i;
}

TEST (Linear, ChannelsWithoutAPartnerAreIgnoredOrSilent)
{
    const std::vector<float> weights { 2.0f };

    nam::Linear twoInOneOut (2, 1, 1, false, weights, -1.0);
    std::vector<double> left { 1, 2, 3 }, right { 7, 7, 7 }, out (3);
    const double* in2[] { left.data(), right.data() };
    double* out1[] { out.data() };
    twoInOneOut.process (in2, out1, 3);
    EXPECT_EQ (out, (std::vector<double> { 2, 4, 6 }));
    // With a receptive field of 1 the first sample is at index 1, behind one zero of history.
    EXPECT_EQ (twoInOneOut.getInputBuffer (1)[1], 7.0f) << "channel 1 is buffered";

    nam::Linear oneInTwoOut (1, 2, 1, false, weights, -1.0);
    std::vector<double> first (3, -1.0), second (3, -1.0);
    const double* in1[] { left.data() };
    double* out2[] { first.data(), second.data() };
    oneInTwoOut.process (in1, out2, 3);
    EXPECT_EQ (first, (std::vector<double> { 2, 4, 6 }));
    // Filled with -1 before, so the silent channel has to be written.
    EXPECT_EQ (second, (std::vector<double> (3, 0.0)));
}

TEST (Linear, BlocksJoinSeamlessly)
{
    std::vector<float> weights (256);
    for (size_t i = 0; i < weights.size(); ++i)
        weights[i] = 1.0f / static_cast<float> (i + 1);
    std::vector<double> input (1000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = std::sin (0.01 * static_cast<double> (i * i));

    // A first block of 500 sizes the buffers for every later block here.
    nam::Linear whole (1, 1, 256, false, weights, -1.0);
    nam::Linear pieces (1, 1, 256, false, weights, -1.0);
    const auto expected = run (whole, input, { 500, 500 });
    const auto actual = run (pieces, input, { 500, 100, 7, 200, 193 });
    // Exact equality: where the signal is cut must not change even the rounding.
    EXPECT_EQ (actual, expected);

    // And the result is the convolution.
    for (size_t n = 600; n < 610; ++n)
    {
        double sum = 0.0;
        for (size_t j = 0; j < weights.size(); ++j)
            sum += static_cast<double> (weights[j]) * static_cast<double> (static_cast<float> (input[n - j]));
        EXPECT_NEAR (actual[n], sum, 1e-4) << n;
    }
}
