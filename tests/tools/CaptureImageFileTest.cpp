#include "ImageFile.h"

#include "ModelTestFiles.h"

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
