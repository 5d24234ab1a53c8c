#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// A command-line tool: its name and the text --help shows.
struct ToolDescription
{
    const char* name;
    const char* helpText;
};

// The main function every command-line tool shares: JUCE set up, the
// arguments as text, --help or --version answered (as ToolCommandLine
// reads them: anywhere on the line), and every failure turned into one
// line on standard error ("tambrel-render: ...", a usage error pointing at
// --help) and the exit code scripts rely on (ToolError's; 1 for any other).
int runToolMain (const ToolDescription& tool, int argc, char* argv[], const std::function<int (const juce::StringArray&)>& run);

// A line beside the tool's result on standard error, escaped for the
// terminal: "tambrel-render: warning: ..." for kind "warning".
void printToolMessage (const ToolDescription& tool, const char* kind, const juce::String& text);
