// libFuzzer entry: model files' JSON text for the model loader.
#include "FuzzTargets.h"

#include <iostream>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    std::cerr.rdbuf (nullptr); // the version policy warns on stderr
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzTargets::modelJson (data, size);
    return 0;
}
