#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// Every seed and every input that once broke a parser goes through its
// fuzz target again; a regression shows up as a crash or a sanitizer report.
void replay (const char* kind, void (*target) (const std::uint8_t*, std::size_t))
{
    const std::filesystem::path root (TAMBREL_FUZZ_DIR);
    int replayed = 0;
    for (const auto* folder : { "corpus", "regressions" })
        for (const auto& entry : std::filesystem::directory_iterator (root / folder / kind))
        {
            if (! entry.is_regular_file() || entry.path().filename().string().starts_with ("."))
                continue;
            std::ifstream file (entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
            SCOPED_TRACE (entry.path().string());
            target (bytes.data(), bytes.size());
            ++replayed;
        }
    EXPECT_GT (replayed, 0);
}
} // namespace

TEST (FuzzRegressions, WavFiles)
{
    testing::internal::CaptureStderr();
    replay ("wav", FuzzTargets::wavFile);
    testing::internal::GetCapturedStderr();
}

TEST (FuzzRegressions, ModelFiles)
{
    testing::internal::CaptureStderr();
    replay ("model", FuzzTargets::modelJson);
    testing::internal::GetCapturedStderr();
}

TEST (FuzzRegressions, SavedStates)
{
    testing::internal::CaptureStderr();
    replay ("state", FuzzTargets::savedState);
    testing::internal::GetCapturedStderr();
}

// A model file nested 100 000 levels deep (in its config or its metadata)
// overflowed the stack when the loader copied the values. The file is
// 200 KB, far beyond the seeds kept on disk: it is made here.
TEST (FuzzRegressions, DeeplyNestedModelFiles)
{
    constexpr size_t levels = 100000;
    const auto nested = std::string (levels, '[') + std::string (levels, ']');
    const std::string texts[] = {
        R"({"version": "0.5.4", "architecture": "Linear", "config": {"receptive_field": 1, "bias": false, "x": )" + nested
            + R"(}, "weights": [0.5]})",
        R"({"version": "0.5.4", "architecture": "Linear", "config": {"receptive_field": 1, "bias": false}, "weights": [0.5], )"
        R"("metadata": )" + nested + "}",
    };
    for (const auto& text : texts)
        FuzzTargets::modelJson (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
}
