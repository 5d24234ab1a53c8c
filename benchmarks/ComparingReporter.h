#pragma once

#include <benchmark/benchmark.h>

#include <iosfwd>
#include <map>
#include <optional>
#include <string>

// The console reporter, keeping every benchmark's real-time factor so that
// the tables after the run can set related benchmarks side by side. With
// --benchmark_repetitions the tables take the median of the repetitions.
class ComparingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override;

    // The impulse response's real-time factors: the stage, the direct form
    // and the framework's convolution on the same taps. Each table is left
    // out when none of its benchmarks ran.
    void printResponseTable (std::ostream& out) const;

    // The capo alone and the whole chain with either of the capo's modes,
    // as real-time factors and as microseconds per block at 48 kHz.
    void printCapoTable (std::ostream& out) const;

private:
    std::optional<double> find (const std::string& name) const;
    bool ranAnyStartingWith (const std::string& prefix) const;
    std::string rtfOf (const std::string& name) const;
    std::string microsecondsPerBlockOf (const std::string& name, int blockSize) const;

    std::map<std::string, double> rtf, medianRtf;
};
