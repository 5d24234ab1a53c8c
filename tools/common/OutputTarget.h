#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <system_error>

// The tools write their results through a temporary file that then takes the
// output's place. That is only right for a path that names nothing yet or a
// regular file: renamed over a device, a pipe or a socket it would replace
// the node itself (for example /dev/null) with a plain file.
inline bool isReplaceableOutput (const juce::File& output)
{
    std::error_code error;
    const auto status = std::filesystem::status (std::filesystem::path (output.getFullPathName().toStdString()), error);
    return ! std::filesystem::exists (status) || std::filesystem::is_regular_file (status);
}
