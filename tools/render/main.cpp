// tambrel-render: re-amps a recorded DI track through Tambrel, offline.

#include "OfflineRenderer.h"
#include "OutputFile.h"
#include "ParameterAutomation.h"
#include "ParameterCommandLine.h"
#include "RenderOptions.h"
#include "ToolError.h"
#include "ToolMain.h"
#include "ToolSettings.h"
#include "WavInputFile.h"

#include "app/CorvaneProcessor.h"
#include "engine/BodyImage.h"
#include "recorder/Recorder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

namespace
{
// A raw string, so line breaks and indentation appear in the output as they stand here. It repeats
// values that the code holds elsewhere, and these must change together: the default block of 512,
// the limits 16384 and 4096 for --record and --tuner in RenderOptions, and the depths that
// WavInputFile decodes.
constexpr auto helpText = R"(usage: tambrel-render [options] INPUT.wav OUTPUT.wav

Runs Tambrel's sound chain over a recorded guitar track (a DI recording),
block by block, exactly as the audio device would, and writes the result as
a 32-bit float WAV file with the input's sample rate and length.

INPUT is a mono or stereo WAV file: PCM of 8, 16, 24 or 32 bits or float of
32 or 64 bits, at 8000 to 768000 Hz. A file cut short is read as far as it
goes, with a warning. OUTPUT (and the --save-state file) replace a file only
once complete and synced to the disk, never a folder, pipe or device; a link
stays a link and the file it names is written; a character device such as
/dev/null is written into. No file the render reads may be one it writes.

options:
  --set ID=VALUE      set a parameter to a plain value, e.g. --set inputGain=6
                      or --set bypass=true (repeatable; see --list-params);
                      decimal numbers only, whole ones for capo; a value
                      between a parameter's steps is rounded, with a note
  --at SECONDS ID=VALUE
                      set a parameter as --set does, from that time of INPUT
                      on, e.g. --at 12.5 bodyMix=0 (repeatable): the value
                      takes effect at the start of the block that holds the
                      time, as a host's automation would; --at 0 is the first
                      block, after --state, --preset and --set. Changes at the
                      same time apply in the order given; a time that is
                      negative or at or past the end of INPUT is refused
  --model FILE        load a neural model file (.nam) into the chain
  --ir FILE           load an impulse response (mono WAV) to follow the model;
                      it is only heard together with a model
  --body-ir FILE      load a body image (mono WAV) instead of the built-in
                      one; --set bodyMix=PERCENT sets how much is heard
  --body-image NAME   play a built-in body image: steel (a steel-string
                      guitar, the default) or nylon (a nylon-string one)
  --state FILE        restore a saved state (as the app or a host saves it)
                      before the --set values; a file that is not a
                      Tambrel state, or one naming a model, response or
                      body image that cannot be loaded (and whose samples
                      it does not carry), stops the render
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
                      the file's path (needs --block 16384 or less); when the
                      disk fills up the recording keeps what was written
                      and the exit status is 1
  --tuner             switch the tuner on and print a line for every window
                      it analyses: "TIME_S FREQUENCY_HZ NOTE CENTS", the time
                      at the end of the window, the frequency (0 for none),
                      the MIDI note (A4 = 69; -1 for none) and the cents
                      (needs --block 4096 or less)
  --list-params       print every parameter: index, identifier, name, type,
                      min, max, step, default, unit (tab-separated)
  --help              show this text
  --version           show the version

Note that the parameter "bypass" engages the acoustic chain when true; with
it false the guitar passes through with its gains and the capo only.

exit status: 0 success, 1 a file could not be read or written (the input
             is not a readable WAV file, a model, response or state cannot
             be read, also one a state names, the --state file is not a
             Tambrel state, an output cannot be written
             and synced to the disk, the recording failed),
             2 bad arguments (including an output that names a file the
             render reads)
)";

// The file a path names; none for a built-in image's name.
juce::File fileNamed (const juce::String& path)
{
    // juce::File expects an absolute path, so another kind of name must not reach its constructor.
    // The empty File returned instead is passed over by refuseWritingWhatIsRead.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

juce::File resolve (const juce::String& path)
{
    // getChildFile returns an absolute path unchanged and resolves a relative one, so both forms
    // can be given on the command line.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

constexpr ToolDescription tool { "tambrel-render", helpText };

void printWarning (const juce::String& text)
{
    printToolMessage (tool, "warning", text);
}

void printNote (const juce::String& text)
{
    printToolMessage (tool, "note", text);
}

[[noreturn]] void usageError (const juce::String& message)
{
    throw ToolError (ToolError::Kind::usage, message);
}

// A file the render reads or writes, with the name the user knows it by.
struct NamedFile
{
    juce::File file;
    juce::String name;
};

// No file the render reads may be one it writes, and the two written
// files must differ (a device such as /dev/null may take both).
void refuseWritingWhatIsRead (const std::vector<NamedFile>& readFiles, const std::vector<NamedFile>& writtenFiles)
{
    // An empty File stands for something the render does not read, such as a --state that was not
    // given, and is skipped. Every written file is compared with every file read, and the message
    // names both by their roles.
    for (const auto& written : writtenFiles)
        for (const auto& read : readFiles)
            if (read.file != juce::File() && OutputFile::isSameFile (written.file, read.file))
                usageError (written.name + " must not be the " + read.name + " file, which the render reads: "
                            + read.file.getFullPathName());

    const auto isCharacterDevice = [] (const juce::File& file)
    {
        // With the error_code overload, a path that does not exist yet, as is usual for an output,
        // answers false and does not throw.
        std::error_code error;
        return std::filesystem::is_character_file (std::filesystem::path (file.getFullPathName().toStdString()), error);
    };
    // There are two entries only when --save-state was given; OUTPUT alone has nothing to clash
    // with.
    if (writtenFiles.size() == 2 && OutputFile::isSameFile (writtenFiles[0].file, writtenFiles[1].file)
        && ! isCharacterDevice (writtenFiles[0].file))
        usageError (writtenFiles[0].name + " and " + writtenFiles[1].name + " must be different files");
}

// The tuner is on from the first sample and analyses back-to-back windows,
// so the n-th reading belongs to the window ending at input sample n times
// the window's length (4096, times the decimation factor above 96 kHz).
void printTunerReadings (CorvaneProcessor& processor, OfflineRenderer& renderer)
{
    // Has to be called before the render starts, or the count of windows would not begin at the
    // first input sample.
    processor.tunerTap().enabled = true;
    // The lambda carries its own count of readings printed, hence mutable. It holds the processor
    // by reference, so the processor must outlive the renderer's use of the hook.
    renderer.afterEachBlock = [&processor, printed = 0u] (juce::int64) mutable
    {
        // The count is compared after each block, and one line is printed when it has moved. With
        // blocks of 512 and windows of 4096 samples that is every eighth block. Two windows
        // completed in one block would yield a single line, which is why RenderOptions limits the
        // block size for --tuner.
        const auto analyses = processor.tunerTap().analyses.load();
        if (analyses == printed)
            return;

        printed = analyses;
        // Rounded here so that a reading a hair below zero prints as 0.00.
        const auto cents = std::round (processor.tunerTap().cents.load() * 100.0f) / 100.0f + 0.0f;
        // The time follows from the count, not from the block's position, so it does not depend on
        // --block. The third window of 4096 samples at 48000 Hz ends at 3 * 4096 / 48000 = 0.256
        // s.
        const auto windowEnd = static_cast<double> (analyses) * processor.tunerWindowLength() / processor.getSampleRate();
        // A negative zero compares equal to 0.0f and is replaced by it, so the text cannot become
        // "-0.00".
        std::cout << juce::String (windowEnd, 6) << " " << juce::String (processor.tunerTap().frequency.load(), 3) << " "
                  << processor.tunerTap().note.load() << " " << juce::String (cents == 0.0f ? 0.0f : cents, 2) << "\n";
    };
}

// Starts the recorder before the first block and waits before every block
// until the recorder has room for it: offline rendering outruns the disk.
// releaseResources completes the file after the last block.
void recordInto (const juce::File& folder, CorvaneProcessor& processor, OfflineRenderer& renderer)
{
    // Tested on its own so that a plain file at that path gets a clearer message than a failed
    // attempt to create the folder.
    if (folder.exists() && ! folder.isDirectory())
        throw ToolError (ToolError::Kind::io, "the recordings folder is not a folder: " + folder.getFullPathName());
    if (! folder.isDirectory() && ! folder.createDirectory())
        throw ToolError (ToolError::Kind::io, "cannot create the recordings folder " + folder.getFullPathName());
    processor.recorder().setRecordingsFolder (folder);

    // Nothing is recorded yet: the hook runs inside renderer.render, and samplesDone is 0 on its
    // first call. Errors thrown in it therefore surface from the render, before any output is
    // committed.
    renderer.beforeEachBlock = [&processor] (juce::int64 samplesDone)
    {
        if (samplesDone == 0)
        {
            processor.startRecording();
            // The outcome of startRecording is read from the recorder's state, so that a take that
            // did not start stops the render at its first block.
            if (processor.recorder().recordState.load() != Recorder::recording)
                throw ToolError (ToolError::Kind::io, "cannot record into " + processor.recorder().getRecordingsFolder().getFullPathName());
        }
        // Asked before the first block too, and for the processor's full block size, even if the
        // last block turns out shorter.
        if (! processor.recorder().waitForRoom (processor.getBlockSize(), 30000))
            throw ToolError (ToolError::Kind::io, "the recording fell behind: the disk is too slow");
    };
    renderer.afterLastBlock = [&processor]
    {
        std::cout << processor.recorder().getRecordingFile().getFullPathName() << "\n";
    };
}

// A recording onto a full disk keeps what reached it; the render reports it.
void checkRecording (const CorvaneProcessor& processor)
{
    const auto& recorder = processor.recorder();
    // A failed write does not stop the render while it runs; it is looked up here once the render
    // is over.
    if (! recorder.hasWriteFailed())
        return;

    const auto take = recorder.getRecordingFile();
    // The message is chosen by reading the take back. If no reader can be made for it, this text
    // stays; otherwise the length comes from the file itself, so 96000 samples at 48000 Hz are
    // reported as 2.00 s.
    juce::String kept = "; nothing could be written";
    if (const std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (
            take.createInputStream().release(), true));
        reader != nullptr && reader->sampleRate > 0.0)
        kept = "; it holds the first " + juce::String (static_cast<double> (reader->lengthInSamples) / reader->sampleRate, 2)
               + " s, all that reached the disk";
    throw ToolError (ToolError::Kind::io, "the recording " + take.getFullPathName() + " stopped short: "
                                                  + recorder.getWriteFailure() + kept);
}

// The files are loaded after a restored state (which may name others) and
// before the parameters are set.
void loadModelFiles (CorvaneProcessor& processor, const RenderOptions& options)
{
    // The load functions fill this in when they fail, and the message passes it on. The first
    // failure throws, so later files are not tried.
    juce::String whyNot;
    if (options.modelFile.isNotEmpty()
        && ! processor.voicing().loadModel (resolve (options.modelFile).getFullPathName(), whyNot))
        throw ToolError (ToolError::Kind::io, "cannot load the model " + options.modelFile + ": " + whyNot);

    if (options.irFile.isNotEmpty()
        && ! processor.voicing().loadImpulseResponse (resolve (options.irFile).getFullPathName(), whyNot))
        throw ToolError (ToolError::Kind::io, "cannot load the impulse response " + options.irFile + ": " + whyNot);

    // This and the built-in image below set the same thing. RenderOptions::parse refuses the two
    // options together, so at most one of these loads runs.
    if (options.bodyImageFile.isNotEmpty()
        && ! processor.voicing().loadBodyImage (resolve (options.bodyImageFile).getFullPathName(), whyNot))
        throw ToolError (ToolError::Kind::io, "cannot load the body image " + options.bodyImageFile + ": " + whyNot);

    // RenderOptions::parse has accepted steel and nylon only, so whatever is not nylon here is
    // steel.
    if (options.builtInImage.isNotEmpty()
        && ! processor.voicing().loadBodyImage (options.builtInImage == "nylon" ? BodyImage::nylonImage : "", whyNot))
        throw ToolError (ToolError::Kind::io, "cannot load the built-in body image " + options.builtInImage + ": " + whyNot);

    // The processor is asked, not options.modelFile, because a restored state may have brought a
    // model of its own. It has to come after the loads above for that reason.
    if (options.irFile.isNotEmpty() && processor.voicing().getModelPath().isEmpty())
        printNote ("the impulse response is only applied after a model (--model)");
}

// The --at changes take effect before the block that holds their time, after
// the recorder (when recording) has made room for that block.
void automateParameters (ParameterAutomation& automation, OfflineRenderer& renderer, int blockSize)
{
    // With no --at changes, the hook that recordInto may have set stays in place untouched.
    if (automation.isEmpty())
        return;

    // The earlier hook is moved into the new one, so this must be called after recordInto; the
    // other way round, recordInto would overwrite the automation. The automation is held by
    // reference and has to live until the render ends.
    renderer.beforeEachBlock = [earlierHook = std::move (renderer.beforeEachBlock), &automation,
                                blockSize] (juce::int64 samplesDone)
    {
        // Empty unless --record was given.
        if (earlierHook)
            earlierHook (samplesDone);
        // Passes the first sample after the coming block. With blocks of 512 and 1024 samples done
        // the bound is 1536, so a change due at sample 1500 is made before the block that starts
        // at 1024.
        automation.applyBefore (samplesDone + blockSize);
    };
}

void applySettings (CorvaneProcessor& processor, const RenderOptions& options)
{
    for (const auto& note : ToolSettings::applyPresetAndSettings (processor, options.preset, options.settings))
        printNote (note);
}

// The order of the steps carries the rules: arguments, input, state, model files, settings and
// automation are all dealt with before an output is opened, so a mistake in any of them leaves
// existing files alone. Outputs are committed only after the whole render. Failures leave as
// exceptions, and 0 is returned on success.
int run (const juce::StringArray& arguments)
{
    const auto options = RenderOptions::parse (arguments);
    CorvaneProcessor processor;
    // Must come before the file names are used, because --list-params is accepted without them and
    // they may be empty.
    if (options.listParameters)
    {
        std::cout << ParameterCommandLine::listParameters (processor);
        return 0;
    }

    // Only a warning: the render goes on without the files concerned.
    if (const auto problem = processor.voicing().getBuiltInFilesProblem(); problem.isNotEmpty())
        printWarning (problem);

    const auto inputFile = resolve (options.inputFile), outputFile = resolve (options.outputFile);
    // Compared before the input is opened, so this mistake is reported first even if the file is
    // not a readable WAV.
    if (OutputFile::isSameFile (inputFile, outputFile))
        usageError ("OUTPUT must not be the INPUT file");

    WavInputFile input (inputFile);
    if (input.isTruncated())
        printWarning (options.inputFile + " is truncated: its data chunk declares " + juce::String (input.getDeclaredFrames())
                      + " frames, the file holds " + juce::String (input.getLengthInFrames()) + "; rendering those");

    // Restored first, so that the files, the preset and the --set values given on the command line
    // override what the state holds.
    if (options.stateFile.isNotEmpty())
        ToolSettings::restoreState (processor, options.stateFile);

    loadModelFiles (processor, options);
    applySettings (processor, options);

    // Checked against the input's length before anything is written.
    ParameterAutomation automation (processor, options.changes, input.getSampleRate(), input.getLengthInFrames());
    for (const auto& note : automation.getNotes())
        printNote (note);

    // Every written file is checked, and its temporary file created, before
    // anything is written.
    std::vector<NamedFile> written { { outputFile, "OUTPUT" } };
    if (options.saveStateFile.isNotEmpty())
        written.push_back ({ resolve (options.saveStateFile), "--save-state file" });
    // Called after the state and the files are loaded, since the paths asked of the processor then
    // include those a restored state has named. Those are files the user may not have typed, yet
    // overwriting them would lose them all the same.
    refuseWritingWhatIsRead ({ { inputFile, "INPUT" },
                               { options.stateFile.isNotEmpty() ? resolve (options.stateFile) : juce::File(), "--state" },
                               { juce::File (processor.voicing().getModelPath()), "model" },
                               { juce::File (processor.voicing().getIrPath()), "impulse response" },
                               { fileNamed (processor.voicing().getBodyImagePath()), "body image" } },
                             written);

    OutputFile output (outputFile, "OUTPUT");
    // Stays empty without --save-state, and the later steps test it for that. When it is filled,
    // written has a second entry, so index 1 exists.
    std::optional<OutputFile> stateOutput;
    if (options.saveStateFile.isNotEmpty())
        stateOutput.emplace (written[1].file, "the state file");

    // Declared after the processor and the automation, and so destroyed before them; the hooks set
    // below refer to both.
    OfflineRenderer renderer (processor);
    if (options.tuner)
        printTunerReadings (processor, renderer);
    if (options.recordFolder.isNotEmpty())
        recordInto (resolve (options.recordFolder), processor, renderer);
    // Comes after recordInto because it wraps the hook set there.
    automateParameters (automation, renderer, options.blockSize);

    renderer.render (input, output, options.blockSize, options.inputChannels, options.outputChannels);
    // Written once rendering is done, when the --at changes have been applied.
    if (stateOutput)
        ToolSettings::saveState (processor, *stateOutput);

    // Both files are complete by now. An exception from the render or from saving the state leaves
    // this function before either commit, so neither output is put in place.
    output.commit();
    if (stateOutput)
        stateOutput->commit();

    // Comes after the commits on purpose: when the recording stopped short, OUTPUT and the state
    // file are still delivered, and the error thrown here reports the failure.
    checkRecording (processor);
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // run signals failure by throwing, so turning an error into a message and an exit status is
    // left to runToolMain.
    return runToolMain (tool, argc, argv, run);
}
