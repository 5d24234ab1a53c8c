#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The main function the command-line tools share: JUCE set up, the
// arguments as text, and every failure turned into a message on standard
// error ("tambrel-render: ...", a usage error pointing at --help) and the
// exit code scripts rely on. --version anywhere prints the tool's name and
// version and ends.
int runToolMain (const char* toolName, int argc, char* argv[], const std::function<int (const juce::StringArray&)>& run);
