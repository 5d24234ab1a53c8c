// What a processor costs before its first block, in milliseconds: its
// construction (the built-in files decoded, the steel-string image designed
// at 48 kHz, the model read) and its prepareToPlay at 44.1 kHz (every stage
// made for the rate, the image designed for it). "alone" has no other
// processor in the process to share with, as a tool or a host's first
// instance; "beside_another" has one made (and prepared) already, as a
// host's second instance.

#include "app/CorvaneProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

namespace
{
constexpr double preparedRate = 44100.0;
constexpr int blockSize = 512;

enum class Company { alone, besideAnother };

void prepare (CorvaneProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (preparedRate, blockSize);
    processor.prepareToPlay (preparedRate, blockSize);
}

std::unique_ptr<CorvaneProcessor> companyFor (Company company, bool prepared)
{
    if (company == Company::alone)
        return nullptr;
    auto other = std::make_unique<CorvaneProcessor>();
    if (prepared)
        prepare (*other);
    return other;
}

template <typename Step>
double secondsOf (Step&& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

// Only the construction is timed, not the destruction after it.
void construction (benchmark::State& state, Company company)
{
    const auto other = companyFor (company, false);
    for (auto _ : state)
    {
        std::optional<CorvaneProcessor> processor;
        state.SetIterationTime (secondsOf ([&] { processor.emplace(); }));
    }
}

void prepareToPlay (benchmark::State& state, Company company)
{
    const auto other = companyFor (company, true);
    for (auto _ : state)
    {
        std::optional<CorvaneProcessor> processor;
        processor.emplace();
        state.SetIterationTime (secondsOf ([&] { prepare (*processor); }));
    }
}
} // namespace

BENCHMARK_CAPTURE (construction, alone, Company::alone)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (construction, beside_another, Company::besideAnother)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (prepareToPlay, alone, Company::alone)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (prepareToPlay, beside_another, Company::besideAnother)->UseManualTime()->Unit (benchmark::kMillisecond);
