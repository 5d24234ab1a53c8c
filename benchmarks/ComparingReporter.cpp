/*
 * Passes runs on to the console reporter and keeps their "rtf" counters by benchmark name, for two
 * tables printed afterwards. ReportRuns fills the maps during the run, so the print methods have
 * to come after it. They rebuild each benchmark's name from its function and arguments and look it
 * up, and a name with no value shows as a dash.
 */
#include "ComparingReporter.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <iomanip>
#include <ostream>

void ComparingReporter::ReportRuns (const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns (runs);
    for (const auto& run : runs)
    {
        const auto counter = run.counters.find ("rtf");
        if (counter == run.counters.end())
            continue;

        // Repetitions share one name, so the last one overwrites the others here. The median is
        // stored under run_name, which lacks the "_median" suffix that benchmark_name() would add,
        // so both maps answer to the same key.
        if (run.run_type == Run::RT_Iteration)
            rtf[run.benchmark_name()] = counter->second.value;
        else if (run.aggregate_name == "median")
            medianRtf[run.run_name.str()] = counter->second.value;
    }
}

std::optional<double> ComparingReporter::find (const std::string& name) const
{
    // The median goes first, because with repetitions the other map holds just the last of them.
    if (const auto median = medianRtf.find (name); median != medianRtf.end())
        return median->second;
    if (const auto single = rtf.find (name); single != rtf.end())
        return single->second;
    return std::nullopt;
}

std::string ComparingReporter::rtfOf (const std::string& name) const
{
    const auto value = find (name);
    return value ? juce::String (*value, 4).toStdString() : "-";
}

std::string ComparingReporter::microsecondsPerBlockOf (const std::string& name, int blockSize) const
{
    // The capo and chain benchmarks run at 48 kHz.
    const auto value = find (name);
    // The factor times the block's duration: 0.03 at 64 samples is 0.03 * 1333.33 = 40 us.
    return value ? juce::String (*value * 1.0e6 * blockSize / 48000.0, 2).toStdString() : "-";
}

bool ComparingReporter::ranAnyStartingWith (const std::string& prefix) const
{
    // Searching backwards from position 0 can match only at the start. Both maps are searched
    // because a run that reports aggregates only fills just the medians.
    const auto startsWith = [&prefix] (const auto& entry) { return entry.first.rfind (prefix, 0) == 0; };
    return std::any_of (rtf.begin(), rtf.end(), startsWith) || std::any_of (medianRtf.begin(), medianRtf.end(), startsWith);
}

void ComparingReporter::printResponseTable (std::ostream& out) const
{
    if (! (ranAnyStartingWith ("impulseResponse") || ranAnyStartingWith ("juceConvolution")))
        return;

    out << "\nimpulse response, 8192 taps, rtf:    stage     direct    juce::dsp::Convolution\n";
    for (const auto* rate : { "48000", "192000" })
        for (const auto* block : { "64", "512" })
        {
            // Gives the library's own form of the arguments, such as "/48000/64".
            const auto args = std::string ("/") + rate + "/" + block;
            out << "  " << rate << " Hz, blocks of " << block << (std::string (block) == "64" ? " " : "")
                << (std::string (rate) == "48000" ? " " : "") << "       " << rtfOf ("impulseResponseStage" + args)
                << "    " << rtfOf ("impulseResponseDirectForm" + args) << "    " << rtfOf ("juceConvolution" + args)
                << "\n";
        }
}

void ComparingReporter::printCapoTable (std::ostream& out) const
{
    if (! (ranAnyStartingWith ("capo") || ranAnyStartingWith ("fullChain")))
        return;

    // The width holds for one output only, so it is set again for each cell.
    const auto column = [&out] (const std::string& text) { out << std::setw (14) << text; };

    out << "\ncapo at +5 semitones, 48 kHz:    time-domain       quality    full chain    full chain\n"
        << "                                                             (time-domain)     (quality)\n";
    for (const auto block : { 64, 512 })
    {
        const auto args = "/" + std::to_string (block);
        out << "  blocks of " << std::setw (3) << block << ", rtf          ";
        for (const auto* name : { "capo", "capoQuality", "fullChainPath", "fullChainQualityCapoPath" })
            column (rtfOf (name + args));
        out << "\n  blocks of " << std::setw (3) << block << ", us per block ";
        for (const auto* name : { "capo", "capoQuality", "fullChainPath", "fullChainQualityCapoPath" })
            column (microsecondsPerBlockOf (name + args, block));
        out << "\n";
    }
}
