#pragma once

#include <string>
#include <vector>

namespace dsp
{
enum class WavLoadResult
{
    Success = 0,
    OpenFailed = 1,
    NotRiff = 2,
    NotWave = 3,
    InvalidFile = 5,
    UnsupportedALaw = 6,
    UnsupportedMuLaw = 7,
    UnsupportedFormat = 8,
    UnsupportedBitDepth = 9,
    NotMono = 10,
    NotLoaded = 11   // never returned by loadWav: a response whose file was not read yet
};

// Why a file was refused, in the words the program says it in ("it is not
// a mono file"), to the player and on the command line alike; empty for
// Success.
const char* reasonFor (WavLoadResult result);

// Reads a mono RIFF/WAVE file, or its 64-bit form RF64 (PCM 16/24/32-bit,
// IEEE float 32-bit, plain or extensible), into floats and reports its
// sample rate; its chunks are found by dsp::WavChunks. Problems are
// returned as a result code and, for most, described in a line on the
// standard error stream; the outputs are then not to be used. Chunks after
// the data chunk are never read. A data chunk whose size claims more than
// the file holds yields the whole samples present.
WavLoadResult loadWav (const std::string& path, std::vector<float>& samples, double& sampleRate);
} // namespace dsp
