// tambrel-capture: the body image of one guitar, from a pickup and a
// microphone recorded at the same time.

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
#include "app/CorvaneProcessor.h"

#include <iostream>
#include <vector>

namespace
{
constexpr auto helpText = R"(usage: tambrel-capture [--preset NAME] [--state FILE] [--set ID=VALUE ...] PICKUP.wav MIC.wav OUT.wav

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

PICKUP and MIC are WAV files as tambrel-render reads them (PCM of 8, 16, 24
or 32 bits or float of 32 or 64 bits, at 8000 to 768000 Hz). The chain plays
the first channel of PICKUP, and that channel is what is checked; the
channels of MIC are averaged. They are refused when their rates differ,
their lengths are more than 10 ms apart, or either (PICKUP's first channel)
is shorter than 3 s, not finite, silent (below -60 dBFS) or clipped (more
than 0.05 % of its samples at full scale). An image that comes out as
numbers that are not finite is never written.

OUT replaces a file only once the image is complete, never a folder, pipe or
device; a character device such as /dev/null is written into. OUT must not
be PICKUP, MIC, the --state file or a file the state loads.

options:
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
             MIC or the --state file)
)";

juce::File resolve (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

constexpr ToolDescription tool { "tambrel-capture", helpText };

void printNote (const char* kind, const juce::String& text)
{
    printToolMessage (tool, kind, text);
}

[[noreturn]] void usageError (const juce::String& message)
{
    throw ToolError (ToolError::Kind::usage, message);
}

[[noreturn]] void unusable (const juce::String& message)
{
    throw ToolError (ToolError::Kind::io, message);
}

// Nothing the user owns is overwritten by mistake: OUT never names a file
// the capture reads, however it is named (another path, a link).
void refuseWritingWhatIsRead (const juce::File& output, const CaptureOptions& options)
{
    for (const auto& [path, what] : { std::pair { options.pickupFile, "one of the recordings" },
                                      std::pair { options.microphoneFile, "one of the recordings" },
                                      std::pair { options.stateFile, "the --state file" } })
        if (path.isNotEmpty() && OutputFile::isSameFile (output, resolve (path)))
            usageError ("OUT.wav must not be " + juce::String (what) + ": " + path);
}

void refuseWritingWhatTheStateLoads (const juce::File& output, const CorvaneProcessor& processor)
{
    for (const auto& [path, what] : { std::pair { processor.voicing().getModelPath(), "the model file" },
                                      std::pair { processor.voicing().getIrPath(), "the impulse response file" },
                                      std::pair { processor.voicing().getBodyImagePath(), "the body image file" } })
        if (juce::File::isAbsolutePath (path) && OutputFile::isSameFile (output, juce::File (path)))
            usageError ("OUT.wav must not be " + juce::String (what) + " the state loads: " + path);
}

// The settings PICKUP is played at: the state, the preset, the --set values.
void applySettings (CorvaneProcessor& processor, const CaptureOptions& options)
{
    if (options.stateFile.isNotEmpty())
        ToolSettings::restoreState (processor, options.stateFile);
    for (const auto& note : ToolSettings::applyPresetAndSettings (processor, options.presetToApply(), options.settings))
        printNote ("note", note);
}

BodyCapture::Recording readRecording (const juce::String& path, RecordingFile::Role role)
{
    juce::String warning;
    auto recording = RecordingFile::read (resolve (path), role, warning);
    if (warning.isNotEmpty())
        printNote ("warning", warning);
    return recording;
}

int run (const juce::StringArray& arguments)
{
    const auto options = CaptureOptions::parse (arguments);

    const auto outputFile = resolve (options.outputFile);
    refuseWritingWhatIsRead (outputFile, options);

    CorvaneProcessor processor;
    if (const auto problem = processor.voicing().getBuiltInFilesProblem(); problem.isNotEmpty())
        printNote ("warning", problem);
    applySettings (processor, options);
    refuseWritingWhatTheStateLoads (outputFile, processor);

    // Checked, and its temporary file made, before the long work.
    OutputFile output (outputFile, "OUT");

    auto pickup = readRecording (options.pickupFile, RecordingFile::Role::pickup);
    auto microphone = readRecording (options.microphoneFile, RecordingFile::Role::microphone);
    if (const auto checked = BodyCapture::checkRecordings (pickup, microphone); checked.failed())
        unusable (checked.getErrorMessage());

    std::vector<float> chainOutput;
    if (const auto played = CaptureChain::render (processor, pickup.samples, pickup.sampleRate, chainOutput); played.failed())
        unusable (played.getErrorMessage());
    pickup.samples = {};

    const auto length = std::min (chainOutput.size(), microphone.samples.size());
    chainOutput.resize (length);
    microphone.samples.resize (length);
    const auto outcome = BodyCapture::designImage (chainOutput, microphone.samples, pickup.sampleRate);
    if (outcome.result.failed())
        unusable (outcome.result.getErrorMessage());

    constexpr auto imageRate = static_cast<int> (BodyCapture::imageSampleRate);
    ImageFile::write (output, outcome.image, imageRate);
    output.commit();

    for (const auto& line : outcome.report.describe())
        std::cout << line << "\n";
    std::cout << "wrote " << TerminalText::escape (options.outputFile.toStdString()) << ": " << outcome.image.size()
              << " taps at " << imageRate << " Hz\n";
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    return runToolMain (tool, argc, argv, run);
}
