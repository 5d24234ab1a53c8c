#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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
