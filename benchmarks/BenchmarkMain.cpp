// Runs the benchmarks and, after them, prints tables that set related ones
// side by side: the impulse response's real-time factors (Tambrel's stage,
// the direct form and the framework's convolution on the same response)
// and the capo's two modes. With --block-timing it instead times every
// block of the chain at each rate, tuner off and on, and prints that table.

#include "BlockTimingTable.h"
#include "ComparingReporter.h"
#include "TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>

namespace
{
bool asksForBlockTiming (int argc, char** argv)
{
    return argc == 2 && std::strcmp (argv[1], "--block-timing") == 0;
}

bool asksForHelp (int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp (argv[i], "--help") == 0)
            return true;
    return false;
}
} // namespace

int main (int argc, char** argv)
{
    // The processor may write its first-run files: keep them out of the real home.
    const TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (asksForBlockTiming (argc, argv))
    {
        printBlockTimingTable (std::cout);
        return 0;
    }

    // The library prints its own flags and exits; this mode is ours.
    if (asksForHelp (argc, argv))
        std::cout << argv[0] << " --block-timing\n"
                  << "          times every 64-sample block of the chain at each supported rate, tuner off\n"
                  << "          and on, and prints the table (under half a minute); no other flags\n\n";

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printResponseTable (std::cout);
    reporter.printCapoTable (std::cout);
    benchmark::Shutdown();
    return 0;
}
