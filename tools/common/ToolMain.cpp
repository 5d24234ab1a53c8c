/*
 * Wraps a tool's run function in start-up, argument decoding and error reporting, so that the
 * function can simply return an exit code or throw. Requests for help or the version are answered
 * before it is called. Diagnostics go to standard error, which keeps them out of whatever a script
 * reads from standard output.
 */
#include "ToolMain.h"

#include "TerminalText.h"
#include "ToolCommandLine.h"
#include "ToolError.h"

#include "io/SignalCleanup.h"

#include <juce_events/juce_events.h>

#include <iostream>

int runToolMain (const ToolDescription& tool, int argc, char* argv[], const std::function<int (const juce::StringArray&)>& run)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // A tool owns its process: a signal that stops it takes its temporary
    // files with it.
    SignalCleanup::removeFilesOnSignals();

    juce::StringArray arguments;
    // Starts at 1 because argv[0] names the program itself.
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    if (ToolCommandLine::asksForHelp (arguments))
    {
        std::cout << tool.helpText;
        return 0;
    }
    if (ToolCommandLine::asksForVersion (arguments))
    {
        std::cout << tool.name << " " << TAMBREL_VERSION << "\n";
        return 0;
    }

    // ToolError derives from std::exception, so its handler must come first; otherwise the --help
    // hint and exit code 2 would be lost.
    try
    {
        return run (arguments);
    }
    catch (const ToolError& error)
    {
        std::cerr << tool.name << ": " << TerminalText::escape (error.what());
        if (error.isUsageError())
            std::cerr << " (see " << tool.name << " --help)";
        std::cerr << "\n";
        return error.exitCode();
    }
    catch (const std::exception& error)
    {
        std::cerr << tool.name << ": " << TerminalText::escape (error.what()) << "\n";
        return 1;
    }
}

void printToolMessage (const ToolDescription& tool, const char* kind, const juce::String& text)
{
    std::cerr << tool.name << ": " << kind << ": " << TerminalText::escape (text.toStdString()) << "\n";
}
