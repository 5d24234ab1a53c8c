// tambrel-snapshot: paints the real editor offscreen into a PNG, without a display.
//
//   tambrel-snapshot [--size WxH] [--state FILE] [--home DIR] OUT.png

#include "engine/CorvaneProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>
#include <optional>

namespace
{
constexpr int exitOk = 0, exitFileError = 1, exitUsage = 2;

const char* const usage =
    "usage: tambrel-snapshot [--size WxH] [--state FILE] [--home DIR] OUT.png\n"
    "\n"
    "Builds Tambrel's processor and editor offscreen (no display needed), lays the\n"
    "editor out at the given size and writes what it paints to OUT.png.\n"
    "\n"
    "  --size WxH    editor size in pixels (default 1600x900; at least 800x500)\n"
    "  --state FILE  restore a saved state first (as the app or a host saves it)\n"
    "  --home DIR    use DIR as the home folder (default: a new temporary folder,\n"
    "                removed afterwards, so your own settings are never touched)\n"
    "\n"
    "Exit status: 0 written, 1 a file could not be read or written, 2 bad arguments.\n";

struct Options
{
    int width = 1600, height = 900;
    juce::String stateFile, home, output;
};

std::optional<Options> parse (const juce::StringArray& args, juce::String& error)
{
    Options options;
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        const auto needsValue = arg == "--size" || arg == "--state" || arg == "--home";
        if (needsValue && i + 1 >= args.size())
        {
            error = arg + " needs a value";
            return std::nullopt;
        }
        if (arg == "--size")
        {
            const auto value = args[++i];
            const auto w = value.upToFirstOccurrenceOf ("x", false, false);
            const auto h = value.fromFirstOccurrenceOf ("x", false, false);
            if (! w.containsOnly ("0123456789") || ! h.containsOnly ("0123456789") || w.isEmpty() || h.isEmpty()
                || w.length() > 5 || h.length() > 5)
            {
                error = "--size takes WIDTHxHEIGHT, for example 1600x900 (got \"" + value + "\")";
                return std::nullopt;
            }
            options.width = w.getIntValue();
            options.height = h.getIntValue();
            if (options.width < 800 || options.height < 500 || options.width > 8192 || options.height > 8192)
            {
                error = "--size must be between 800x500 and 8192x8192 (got " + value + ")";
                return std::nullopt;
            }
        }
        else if (arg == "--state")
            options.stateFile = args[++i];
        else if (arg == "--home")
            options.home = args[++i];
        else if (arg.startsWith ("-"))
        {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        else if (options.output.isEmpty())
            options.output = arg;
        else
        {
            error = "only one output file, please (got \"" + options.output + "\" and \"" + arg + "\")";
            return std::nullopt;
        }
    }
    if (options.output.isEmpty())
    {
        error = "no output file given";
        return std::nullopt;
    }
    return options;
}

// HOME (and the config folder under it) for the life of the object.
class HomeFolder
{
public:
    explicit HomeFolder (const juce::String& chosen)
    {
        if (chosen.isNotEmpty())
            folder = juce::File::getCurrentWorkingDirectory().getChildFile (chosen);
        else
        {
            folder = juce::File::createTempFile ("tambrel-snapshot-home");
            temporary = true;
        }
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }

    ~HomeFolder()
    {
        if (temporary)
            folder.deleteRecursively();
    }

private:
    juce::File folder;
    bool temporary = false;
};

int snapshot (const Options& options)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    CorvaneProcessor processor;

    if (options.stateFile.isNotEmpty())
    {
        juce::MemoryBlock state;
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (options.stateFile);
        if (! file.existsAsFile() || ! file.loadFileAsData (state))
        {
            std::cerr << "tambrel-snapshot: cannot read the state file " << file.getFullPathName() << "\n";
            return exitFileError;
        }
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->setSize (options.width, options.height);
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    editor.reset();

    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (options.output);
    juce::MemoryOutputStream png;
    if (! juce::PNGImageFormat().writeImageToStream (image, png) || ! out.replaceWithData (png.getData(), png.getDataSize()))
    {
        std::cerr << "tambrel-snapshot: cannot write " << out.getFullPathName() << "\n";
        return exitFileError;
    }
    std::cout << out.getFullPathName() << " (" << image.getWidth() << "x" << image.getHeight() << ")\n";
    return exitOk;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.contains ("--help") || args.contains ("-h"))
    {
        std::cout << usage;
        return exitOk;
    }

    juce::String error;
    const auto options = parse (args, error);
    if (! options)
    {
        std::cerr << "tambrel-snapshot: " << error << "\n\n" << usage;
        return exitUsage;
    }

    const HomeFolder home (options->home);
    return snapshot (*options);
}
