// tambrel-capture: the body image of one guitar, from a pickup and a
// microphone recorded at the same time, or fitted from the pickup alone to
// a built-in acoustic's long-term spectrum.

#include "CaptureOptions.h"
#include "ImageFile.h"
#include "OutputFile.h"
#include "RecordingFile.h"
#include "TerminalText.h"
#include "ToolError.h"
#include "ToolMain.h"
#include "ToolSettings.h"

#include "dsp/BodyCapture.h"
#include "capture/CaptureChain.h"
#include "app/AcousticReferences.h"
#include "app/CorvaneProcessor.h"

#include <iostream>
#include <vector>

namespace
{
// Printed as it stands. The default preset and the acoustics' names are written out by hand, so a
// change to CaptureOptions::defaultPreset or to the built-in acoustics needs the same change here.
constexpr auto helpText = R"(usage: tambrel-capture [--preset NAME] [--state FILE] [--set ID=VALUE ...] PICKUP.wav MIC.wav OUT.wav
       tambrel-capture --acoustic steel|nylon [--preset NAME] [--state FILE] [--set ID=VALUE ...] PICKUP.wav OUT.wav

Makes the body image of one guitar: the filter that turns its pickup, played
through Tambrel's chain, into a microphone in front of it. PICKUP and MIC are
two recordings of the same playing made at the same time (two tracks of one
take, ideally a minute or more of varied playing, neither clipped). OUT is
the image, a mono 32-bit float WAV file of 4096 taps at 48000 Hz, for
tambrel-render --body-ir or the app's voicing panel.

PICKUP is played through the chain at the given settings with the body image
off; the microphone is lined up with that by cross-correlation, the
transfer function between the two is averaged over many frames, smoothed to
1/6 octave (each frequency weighed by how well the two agree there and how
much the pickup holds), limited to +-18 dB with no boost below 60 Hz or
above 16 kHz, made minimum-phase and scaled to keep the chain's loudness.
The delay found and the coherence of the two recordings per octave band are
printed (1: they agree fully; low values mean noise, a moving microphone or
a room that dominates).

With --acoustic there is no microphone: the image is fitted from PICKUP
alone (20 to 60 s of varied playing serve best) so that the chain's output
of it takes on the chosen acoustic guitar's long-term spectrum, built into
the program. PICKUP is played through the chain as above and averaged over
many frames; the gain is the acoustic's spectrum over that average (both
levelled alike), smoothed, limited, shaped, made minimum-phase and scaled
just as a capture's. The image's level per octave band is printed.

PICKUP and MIC are WAV files as tambrel-render reads them (PCM of 8, 16, 24
or 32 bits or float of 32 or 64 bits, at 8000 to 768000 Hz). The chain plays
the first channel of PICKUP, and that channel is what is checked; the
channels of MIC are averaged. They are refused when their rates differ,
their lengths are more than 10 ms apart, or either (PICKUP's first channel)
is shorter than 3 s, not finite, silent (below -60 dBFS) or clipped (more
than 0.05 % of its samples at full scale); with --acoustic only PICKUP's
checks apply. An image that comes out as numbers that are not finite is
never written.

OUT replaces a file only once the image is complete, never a folder, pipe or
device; a character device such as /dev/null is written into. OUT must not
be PICKUP, MIC, the --state file or a file the state loads.

options:
  --acoustic NAME     fit without a microphone to the acoustic "steel" (a
                      steel-string guitar) or "nylon" (a nylon-string one);
                      the command line then names PICKUP.wav and OUT.wav
  --preset NAME       the factory preset to play PICKUP at: "Default Voss"
                      (the default unless --state is given), "Gentle Voss",
                      "Serenade Voss", "Gritty Voss" or "Dreaming Voss";
                      applied after --state and before the --set values
  --state FILE        restore a saved state (as the app or a host saves it)
                      first; a file that is not a Tambrel state, or one
                      naming a model, response or image that cannot be
                      loaded (and whose samples it does not carry), is
                      refused
  --set ID=VALUE      set a parameter to a plain value, as tambrel-render
                      --set does (repeatable; see tambrel-render
                      --list-params); bodyMix is 0 while PICKUP plays
  --help              show this text
  --version           show the version

exit status: 0 success, 1 a recording, the state or OUT cannot be used (not
             a readable WAV file, recordings the capture refuses, a state
             that cannot be read, OUT a folder, a pipe, in a missing folder
             or not writable), 2 bad arguments (including OUT naming PICKUP,
             MIC or the --state file, and an --acoustic other than "steel"
             or "nylon")
)";

juce::File resolve (const juce::String& path)
{
    // An absolute path comes through unchanged; a relative one is taken from the folder the tool
    // was started in.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

constexpr ToolDescription tool { "tambrel-capture", helpText };

void printNote (const char* kind, const juce::String& text)
{
    printToolMessage (tool, kind, text);
}

// For mistakes in the arguments, which the help lists under exit status 2.
[[noreturn]] void usageError (const juce::String& message)
{
    throw ToolError (ToolError::Kind::usage, message);
}

// For recordings, states and outputs that cannot be used, exit status 1 in the help. Callers rely
// on it not returning: fitted() dereferences its reference right after such a check.
[[noreturn]] void unusable (const juce::String& message)
{
    throw ToolError (ToolError::Kind::io, message);
}

// Nothing the user owns is overwritten by mistake: OUT never names a file
// the capture reads, however it is named (another path, a link).
void refuseWritingWhatIsRead (const juce::File& output, const CaptureOptions& options)
{
    // Empty paths are skipped: there is no microphone with --acoustic and often no state, and an
    // empty path would resolve to the working folder.
    for (const auto& [path, what] : { std::pair { options.pickupFile, "one of the recordings" },
                                      std::pair { options.microphoneFile, "one of the recordings" },
                                      std::pair { options.stateFile, "the --state file" } })
        if (path.isNotEmpty() && OutputFile::isSameFile (output, resolve (path)))
            usageError ("OUT.wav must not be " + juce::String (what) + ": " + path);
}

void refuseWritingWhatTheStateLoads (const juce::File& output, const CorvaneProcessor& processor)
{
    // These paths are known only once the state has been restored, so this check cannot join the
    // one on the arguments. Anything that is not an absolute path is passed over, as juce::File
    // needs one.
    for (const auto& [path, what] : { std::pair { processor.voicing().getModelPath(), "the model file" },
                                      std::pair { processor.voicing().getIrPath(), "the impulse response file" },
                                      std::pair { processor.voicing().getBodyImagePath(), "the body image file" } })
        if (juce::File::isAbsolutePath (path) && OutputFile::isSameFile (output, juce::File (path)))
            usageError ("OUT.wav must not be " + juce::String (what) + " the state loads: " + path);
}

// The settings PICKUP is played at: the state, the preset, the --set values.
void applySettings (CorvaneProcessor& processor, const CaptureOptions& options)
{
    // The order decides which setting wins: the preset goes over the state, and the --set values
    // over both. With a state and no --preset, presetToApply() is empty and the state's own
    // settings stay.
    if (options.stateFile.isNotEmpty())
        ToolSettings::restoreState (processor, options.stateFile);
    for (const auto& note : ToolSettings::applyPresetAndSettings (processor, options.presetToApply(), options.settings))
        printNote ("note", note);
}

BodyCapture::Recording readRecording (const juce::String& path, RecordingFile::Role role)
{
    juce::String warning;
    auto recording = RecordingFile::read (resolve (path), role, warning);
    // A warning does not stop the capture: a file cut short is used as far as it could be read,
    // and the later checks decide whether that is enough.
    if (warning.isNotEmpty())
        printNote ("warning", warning);
    return recording;
}

// Plays the pickup through the processor as it is set up at this moment, so applySettings() must
// have run before.
std::vector<float> chainOutputOf (CorvaneProcessor& processor, const BodyCapture::Recording& pickup)
{
    std::vector<float> chainOutput;
    if (const auto played = CaptureChain::render (processor, pickup.samples, pickup.sampleRate, chainOutput); played.failed())
        unusable (played.getErrorMessage());
    return chainOutput;
}

BodyCapture::Outcome captured (CorvaneProcessor& processor, const CaptureOptions& options)
{
    auto pickup = readRecording (options.pickupFile, RecordingFile::Role::pickup);
    auto microphone = readRecording (options.microphoneFile, RecordingFile::Role::microphone);
    // Checked before the chain plays anything, so unsuitable recordings are refused without the
    // long render.
    if (const auto checked = BodyCapture::checkRecordings (pickup, microphone); checked.failed())
        unusable (checked.getErrorMessage());

    auto chainOutput = chainOutputOf (processor, pickup);
    // Frees the pickup's samples, which are not needed again; a minute at 48000 Hz takes about
    // 11.5 MB. The sample rate stays in `pickup` for the design below.
    pickup.samples = {};

    // The recordings may differ in length by up to 10 ms, so both are cut to the shorter: 480480
    // and 480000 samples both become 480000. Cutting at the end keeps their starts, and so the
    // delay between them, as recorded.
    const auto length = std::min (chainOutput.size(), microphone.samples.size());
    chainOutput.resize (length);
    microphone.samples.resize (length);
    // One rate serves for both signals, because recordings with different rates were refused
    // above.
    return BodyCapture::designImage (chainOutput, microphone.samples, pickup.sampleRate);
}

// The same path as captured() without a microphone: one recording is checked, played through the
// chain and compared with a stored spectrum. There is no second signal to line up or cut to
// length.
BodyCapture::Outcome fitted (CorvaneProcessor& processor, const CaptureOptions& options)
{
    auto pickup = readRecording (options.pickupFile, RecordingFile::Role::pickup);
    if (const auto checked = BodyCapture::checkRecording (pickup); checked.failed())
        unusable (checked.getErrorMessage());

    const auto* reference = AcousticReferences::find (options.acoustic);
    if (reference == nullptr)
        unusable ("the " + options.acoustic + " acoustic's reference spectrum cannot be read: "
                  + AcousticReferences::problemWith (options.acoustic));
    const auto chainOutput = chainOutputOf (processor, pickup);
    pickup.samples = {};
    return BodyCapture::fitImage (chainOutput, pickup.sampleRate, *reference);
}

int run (const juce::StringArray& arguments)
{
    const auto options = CaptureOptions::parse (arguments);

    const auto outputFile = resolve (options.outputFile);
    // Needs nothing but the arguments, so it comes before the processor is built and any state is
    // loaded.
    refuseWritingWhatIsRead (outputFile, options);

    CorvaneProcessor processor;
    // A problem with the built-in files is reported but does not end the run.
    if (const auto problem = processor.voicing().getBuiltInFilesProblem(); problem.isNotEmpty())
        printNote ("warning", problem);
    // Must come before the next check, which asks the processor which files the state brought in.
    applySettings (processor, options);
    refuseWritingWhatTheStateLoads (outputFile, processor);

    // Checked, and its temporary file made, before the long work.
    OutputFile output (outputFile, "OUT");

    const auto outcome = options.acoustic.isNotEmpty() ? fitted (processor, options) : captured (processor, options);
    // Throwing here leaves the output uncommitted, so a failed design does not replace an existing
    // OUT.
    if (outcome.result.failed())
        unusable (outcome.result.getErrorMessage());

    // The image has its own fixed rate, whatever the rate of the recordings. The same constant
    // goes into the file and the closing message, so the two agree.
    constexpr auto imageRate = static_cast<int> (BodyCapture::imageSampleRate);
    // Throws when the write fails, so commit() is reached only with all the bytes written.
    ImageFile::write (output, outcome.image, imageRate);
    output.commit();

    // The results are printed after the commit, so a run that could not write its image does not
    // claim one.
    if (options.acoustic.isNotEmpty())
        std::cout << "fitted the chain's output of PICKUP to the " << options.acoustic << " acoustic's long-term spectrum\n";
    for (const auto& line : outcome.report.describe())
        std::cout << line << "\n";
    // Shows the name as it was typed, not the resolved path, escaped because it goes to a
    // terminal.
    std::cout << "wrote " << TerminalText::escape (options.outputFile.toStdString()) << ": " << outcome.image.size()
              << " taps at " << imageRate << " Hz\n";
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // `run` reports failure by throwing ToolError and catches nothing itself; turning that into a
    // message and an exit status is left to runToolMain().
    return runToolMain (tool, argc, argv, run);
}
