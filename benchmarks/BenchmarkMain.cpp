// Runs the benchmarks and, after them, prints the impulse response's
// real-time factors side by side: Tambrel's stage, the direct form and the
// framework's convolution on the same response.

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
                if (const auto counter = run.counters.find ("rtf"); counter != run.counters.end())
                    rtf[run.benchmark_name()] = counter->second.value;
    }

    // One table of the impulse response's real-time factors: the stage,
    // the direct form and the framework's convolution on the same taps.
    void printRatios() const
    {
        const auto rtfOf = [this] (const std::string& name) -> std::string
        {
            const auto found = rtf.find (name);
            return found != rtf.end() ? juce::String (found->second, 4).toStdString() : "-";
        };

        std::cout << "\nimpulse response, 8192 taps, rtf:    stage     direct    juce::dsp::Convolution\n";
        for (const auto* rate : { "48000", "192000" })
            for (const auto* block : { "64", "512" })
            {
                const auto args = std::string ("/") + rate + "/" + block;
                std::cout << "  " << rate << " Hz, blocks of " << block << (std::string (block) == "64" ? " " : "")
                          << (std::string (rate) == "48000" ? " " : "") << "       "
                          << rtfOf ("impulseResponseStage" + args) << "    " << rtfOf ("impulseResponseDirectForm" + args)
                          << "    " << rtfOf ("juceConvolution" + args) << "\n";
            }
    }

private:
    std::map<std::string, double> rtf;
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
