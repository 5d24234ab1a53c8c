#include "ImageFile.h"

#include "ModelTestFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// The byte layout the design scripts write too (fmt, fact, data), checked
// against a file assembled field by field.
TEST (CaptureImageFile, IsAMonoFloatWavWithAFactChunk)
{
    using namespace ModelTestFiles;
    const std::vector<float> samples { 1.0f, -0.5f, 0.25f };
    const auto expected = WavBytes().format (3, 1, 48000, 32).fact (3)
                              .data (leFloat (1.0f) + leFloat (-0.5f) + leFloat (0.25f)).bytes();
    const auto bytes = ImageFile::wavBytes (samples, 48000);
    EXPECT_EQ (std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()), expected);
}

// OUT's temporary file is made beside it, exclusively: a link planted at its
// name (were the name guessed) is never followed, so the capture cannot be
// made to write through it into another file.
TEST (CaptureImageFile, ALinkPlantedBesideOutIsNeverFollowed)
{
    const TestSupport::ScratchFolder scratch;
    const auto victim = scratch.file ("victim.wav"), out = scratch.file ("out.wav");
    ASSERT_TRUE (victim.replaceWithText ("precious"));
    ASSERT_TRUE (out.replaceWithText ("an earlier image"));
    ASSERT_TRUE (victim.createSymbolicLink (scratch.file (".tambrel-guessed.tmp"), true));

    auto calls = SafeOutputFile::SystemCalls::real();
    int names = 0;
    calls.temporaryName = [&names] { return std::string (++names == 1 ? ".tambrel-guessed.tmp" : ".tambrel-next.tmp"); };
    OutputFile output (out, "OUT", calls);
    ImageFile::write (output, { 1.0f, -0.5f }, 48000);
    output.commit();

    EXPECT_EQ (victim.loadFileAsString(), "precious");
    EXPECT_TRUE (scratch.file (".tambrel-guessed.tmp").isSymbolicLink());
    juce::MemoryBlock written;
    ASSERT_TRUE (out.loadFileAsData (written));
    EXPECT_EQ (written, ImageFile::wavBytes ({ 1.0f, -0.5f }, 48000));
    EXPECT_FALSE (scratch.file (".tambrel-next.tmp").exists());
}
