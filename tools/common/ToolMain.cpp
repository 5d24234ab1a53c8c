#include "ToolMain.h"

#include "ToolError.h"
#include "TerminalText.h"

#include "io/SignalCleanup.h"

#include <juce_events/juce_events.h>

#include <iostream>

int runToolMain (const char* toolName, int argc, char* argv[], const std::function<int (const juce::StringArray&)>& run)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // A tool owns its process: a signal that stops it takes its temporary
    // files with it.
    SignalCleanup::removeFilesOnSignals();

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    if (arguments.contains ("--version"))
    {
        std::cout << toolName << " " << TAMBREL_VERSION << "\n";
        return 0;
    }

    try
    {
        return run (arguments);
    }
    catch (const ToolError& error)
    {
        std::cerr << toolName << ": " << TerminalText::escape (error.what());
        if (error.isUsageError())
            std::cerr << " (see " << toolName << " --help)";
        std::cerr << "\n";
        return error.exitCode();
    }
    catch (const std::exception& error)
    {
        std::cerr << toolName << ": " << TerminalText::escape (error.what()) << "\n";
        return 1;
    }
}
