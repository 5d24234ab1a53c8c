// tambrel-render: re-amps a recorded DI track through Tambrel, offline.

#include "OfflineRenderer.h"
#include "ParameterCommandLine.h"
#include "RenderOptions.h"

#include "engine/CorvaneProcessor.h"
#include "ui/FactoryPresets.h"

#include <cmath>
#include <iostream>

namespace
{
constexpr auto helpText = R"(usage: tambrel-render [options] INPUT.wav OUTPUT.wav

Runs Tambrel's sound chain over a recorded guitar track (a DI recording),
block by block, exactly as the audio device would, and writes the result as
a 32-bit float WAV file with the input's sample rate and length.

options:
  --set ID=VALUE      set a parameter to a plain value, e.g. --set inputGain=6
                      or --set bypass=true (repeatable; see --list-params)
  --model FILE        load a neural model file (.nam) into the chain
  --ir FILE           load an impulse response (mono WAV) to follow the model;
                      it is only heard together with a model
  --state FILE        restore a saved state before the --set values
  --preset NAME       apply a factory preset after --state and before the
                      --set values: "Default Voss", "Gentle Voss",
                      "Serenade Voss", "Gritty Voss" or "Dreaming Voss"
  --save-state FILE   write the state after rendering
  --block N           block size in samples (default 512)
  --in-channels N     input channels, 1 or 2 (default 1); a mono file feeds
                      channel 0, a second channel is silence unless the file
                      has two
  --out-channels N    output channels, 1 or 2 (default 2)
  --record DIR        record the output as the app's recorder does, into a
                      24-bit WAV file in DIR (created when missing), and print
                      the file's path (needs --block 16384 or less)
  --tuner             switch the tuner on and print a line for every window
                      it analyses: "TIME_S FREQUENCY_HZ NOTE CENTS", the time
                      at the end of the window, the frequency (0 for none),
                      the MIDI note (A4 = 69; -1 for none) and the cents
                      (needs --block 4096 or less)
  --list-params       print every parameter: index, identifier, name, type,
                      min, max, step, default, unit (tab-separated)
  --help              show this text

Note that the parameter "bypass" engages the acoustic chain when true; with
it false the guitar passes through with its gains only.

exit status: 0 success, 1 a file could not be read or written,
             2 bad arguments
)";

juce::File resolve (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// The tuner is on from the first sample and analyses back-to-back windows,
// so the n-th reading belongs to the window ending at sample n * 4096.
void printTunerReadings (CorvaneProcessor& processor, OfflineRenderer& renderer)
{
    processor.tunerEnabled = true;
    renderer.afterEachBlock = [&processor, printed = 0u] (juce::int64) mutable
    {
        const auto analyses = processor.tunerAnalyses.load();
        if (analyses == printed)
            return;

        printed = analyses;
        // Rounded here so that a reading a hair below zero prints as 0.00.
        const auto cents = std::round (processor.tunerCents.load() * 100.0f) / 100.0f + 0.0f;
        const auto windowEnd = static_cast<double> (analyses) * Tuner::windowSize / processor.getSampleRate();
        std::cout << juce::String (windowEnd, 6) << " " << juce::String (processor.tunerFrequency.load(), 3) << " "
                  << processor.tunerNote.load() << " " << juce::String (cents == 0.0f ? 0.0f : cents, 2) << "\n";
    };
}

// Starts the recorder before the first block and waits before every block
// until the recorder has room for it: offline rendering outruns the disk.
// releaseResources completes the file after the last block.
void recordInto (const juce::File& folder, CorvaneProcessor& processor, OfflineRenderer& renderer)
{
    if (! folder.isDirectory() && ! folder.createDirectory())
        throw RenderError (RenderError::Kind::io, "cannot create the recordings folder " + folder.getFullPathName());
    processor.setRecordingsFolder (folder);

    renderer.beforeEachBlock = [&processor] (juce::int64 samplesDone)
    {
        if (samplesDone == 0)
        {
            processor.startRecording();
            if (processor.recorder.recordState.load() != Recorder::recording)
                throw RenderError (RenderError::Kind::io, "cannot record into " + processor.getRecordingsFolder().getFullPathName());
        }
        if (! processor.recorder.waitForRoom (processor.getBlockSize(), 30000))
            throw RenderError (RenderError::Kind::io, "the recording fell behind: the disk is too slow");
    };
    renderer.afterLastBlock = [&processor]
    {
        std::cout << processor.recorder.getRecordingFile().getFullPathName() << "\n";
    };
}

// The files are loaded after a restored state (which may name others) and
// before the parameters are set.
void loadModelFiles (CorvaneProcessor& processor, const RenderOptions& options)
{
    juce::String whyNot;
    if (options.modelFile.isNotEmpty()
        && ! processor.loadModel (resolve (options.modelFile).getFullPathName(), whyNot))
        throw RenderError (RenderError::Kind::io, "cannot load the model " + options.modelFile + ": " + whyNot);

    if (options.irFile.isNotEmpty()
        && ! processor.loadImpulseResponse (resolve (options.irFile).getFullPathName(), whyNot))
        throw RenderError (RenderError::Kind::io, "cannot load the impulse response " + options.irFile + ": " + whyNot);

    if (options.irFile.isNotEmpty() && processor.getModelPath().isEmpty())
        std::cerr << "tambrel-render: note: the impulse response is only applied after a model (--model)\n";
}

int run (const juce::StringArray& arguments)
{
    const auto options = RenderOptions::parse (arguments);
    if (options.showHelp)
    {
        std::cout << helpText;
        return 0;
    }

    CorvaneProcessor processor;
    if (options.listParameters)
    {
        std::cout << ParameterCommandLine::listParameters (processor);
        return 0;
    }

    OfflineRenderer renderer (processor);
    if (options.stateFile.isNotEmpty() && ! renderer.restoreState (resolve (options.stateFile)))
        std::cerr << "tambrel-render: warning: " << options.stateFile
                  << " is not a Tambrel state; it was ignored\n";

    loadModelFiles (processor, options);

    if (options.preset.isNotEmpty())
        FactoryPresets::apply (options.preset, processor.parameters);
    for (const auto& setting : options.settings)
        ParameterCommandLine::apply (processor, setting);

    if (options.tuner)
        printTunerReadings (processor, renderer);
    if (options.recordFolder.isNotEmpty())
        recordInto (resolve (options.recordFolder), processor, renderer);

    renderer.render (resolve (options.inputFile), resolve (options.outputFile),
                     options.blockSize, options.inputChannels, options.outputChannels);

    if (options.saveStateFile.isNotEmpty())
        renderer.saveState (resolve (options.saveStateFile));

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    try
    {
        return run (arguments);
    }
    catch (const RenderError& error)
    {
        std::cerr << "tambrel-render: " << error.what();
        if (error.isUsageError())
            std::cerr << " (see tambrel-render --help)";
        std::cerr << "\n";
        return error.exitCode();
    }
    catch (const std::exception& error)
    {
        std::cerr << "tambrel-render: " << error.what() << "\n";
        return 1;
    }
}
