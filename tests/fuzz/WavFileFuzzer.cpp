// libFuzzer entry: WAV files for the impulse-response reader.
#include "FuzzTargets.h"

#include <iostream>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    std::cerr.rdbuf (nullptr); // the reader explains every refusal on stderr
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzTargets::wavFile (data, size);
    return 0;
}
