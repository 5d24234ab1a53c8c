#pragma once

#include <cstddef>
#include <cstdint>

// The bodies of the fuzz targets. The fuzzers call them with generated
// inputs; the test suite replays every input that once broke them.
namespace FuzzTargets
{
// Reads the bytes as a WAV file and, when that succeeds, builds an impulse
// response from them and convolves a block with it.
void wavFile (const std::uint8_t* data, std::size_t size);

// Loads the bytes as a model file's JSON text and, when a model results,
// runs two blocks through it.
void modelJson (const std::uint8_t* data, std::size_t size);
// Restores the bytes as a saved state into a processor, then plays a block
// through it and aborts if a parameter left its range or the output is not
// finite. Needs the framework initialised.
void savedState (const std::uint8_t* data, std::size_t size);
} // namespace FuzzTargets
