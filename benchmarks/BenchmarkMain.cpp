// Runs the benchmarks and, after them, prints how Tambrel's direct
// impulse-response convolution compares with the framework's FFT
// convolution on the same response.

#include "TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>

namespace
{
class ComparingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void printRatios() const
    {
        for (const auto* block : { "64", "512" })
        {
            const auto ours = seconds.find (std::string ("impulseResponse8192/") + block);
            const auto theirs = seconds.find (std::string ("juceConvolution8192/") + block);
            if (ours != seconds.end() && theirs != seconds.end())
                std::cout << "impulse response, 8192 taps, blocks of " << block << ": direct / juce::dsp::Convolution = "
                          << ours->second / theirs->second << "\n";
        }
    }

private:
    std::map<std::string, double> seconds;
};
} // namespace

int main (int argc, char** argv)
{
    // The processor may write its first-run files: keep them out of the real home.
    const TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
