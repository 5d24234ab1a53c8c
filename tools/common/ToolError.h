#pragma once

#include <juce_core/juce_core.h>

#include <stdexcept>

// A failure a command-line tool reports with a message and an exit code
// that scripts can rely on: 2 for bad arguments, 1 for files that cannot be
// read or written.
class ToolError : public std::runtime_error
{
public:
    enum class Kind { usage, io };

    ToolError (Kind errorKind, const juce::String& message)
        : std::runtime_error (message.toStdString()), kind (errorKind) {}

    int exitCode() const noexcept { return kind == Kind::usage ? 2 : 1; }
    bool isUsageError() const noexcept { return kind == Kind::usage; }

private:
    Kind kind;
};
