// tambrel-snapshot: paints the real editor offscreen into a PNG, without a display.
//
//   tambrel-snapshot [--size WxH] [--state FILE] [--preset NAME] [--set ID=VALUE ...] [--home DIR]
//                    [--show presets|settings|voicing|capture] [--tuner FREQ,NOTE,CENTS] [--recording]
//                    [--capture | --capture-fit steel|nylon] OUT.png

#include "ToolCommandLine.h"
#include "ToolError.h"
#include "ToolMain.h"
#include "ToolSettings.h"

#include "editor/CorvaneEditor.h"
#include "app/CorvaneProcessor.h"
#include "app/OfflineRunner.h"
#include "capture/CaptureSession.h"
#include "io/SafeOutputFile.h"
#include "recorder/Recorder.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace
{
// The numbers here are typed by hand: the 1600x900 default also stands in Options and the 800x500
// minimum in parseSize, so change them together.
constexpr auto helpText =
    "usage: tambrel-snapshot [--size WxH] [--state FILE] [--preset NAME] [--set ID=VALUE ...] [--home DIR]\n"
    "                        [--show presets|settings|voicing|capture] [--tuner FREQ,NOTE,CENTS] [--recording]\n"
    "                        [--capture | --capture-fit steel|nylon] OUT.png\n"
    "\n"
    "Builds Tambrel's processor and editor offscreen (no display needed), lays the\n"
    "editor out at the given size and writes what it paints to OUT.png.\n"
    "\n"
    "  --size WxH    editor size in pixels (default 1600x900; at least 800x500)\n"
    "  --state FILE  restore a saved state first (as the app or a host saves it);\n"
    "                a file that is not a Tambrel state, or one naming a model,\n"
    "                response or image that cannot be loaded, is refused\n"
    "  --preset NAME apply a factory preset after --state and before the --set\n"
    "                values: \"Default Voss\", \"Gentle Voss\", \"Serenade Voss\",\n"
    "                \"Gritty Voss\" or \"Dreaming Voss\"\n"
    "  --set ID=VALUE\n"
    "                set a parameter to a plain value, as tambrel-render --set\n"
    "                does (repeatable; see tambrel-render --list-params)\n"
    "  --home DIR    use DIR as the home folder (default: a new temporary folder,\n"
    "                removed afterwards, so your own settings are never touched)\n"
    "  --show presets|settings|voicing|capture\n"
    "                open the presets sidebar, the audio settings overlay, the\n"
    "                voicing panel (body image, model and impulse response; it\n"
    "                lists the WAV files in .config/Corvane/Images under the home)\n"
    "                or the capture panel\n"
    "  --tuner FREQ,NOTE,CENTS\n"
    "                switch the tuner on showing that reading, e.g. 440,69,0 (A4)\n"
    "  --recording   play a few seconds of plucked strings into a running\n"
    "                recording (in the home folder), so the recorder panel shows\n"
    "                its recording state, time and level history\n"
    "  --capture     open the capture panel and run a 10 s capture of plucked\n"
    "                strings (input 1) and the same through a body-like colour\n"
    "                (input 2), so the panel shows a finished image; the image\n"
    "                is saved into the Images folder under the home\n"
    "  --capture-fit steel|nylon\n"
    "                the same without a microphone: the capture panel fits an\n"
    "                image to a steel-string or nylon-string acoustic from the\n"
    "                plucked strings on input 1 alone (a one-input device) and\n"
    "                saves it\n"
    "  --help        show this text\n"
    "  --version     show the version\n"
    "\n"
    "Exit status: 0 written, 1 a file could not be read or written (the --state\n"
    "file among them), 2 bad arguments.\n";

constexpr ToolDescription tool { "tambrel-snapshot", helpText };

// Never returns, so callers go straight on after it. parseSize, for example, converts its digits
// right after the check without an else.
[[noreturn]] void usageError (const juce::String& message)
{
    throw ToolError (ToolError::Kind::usage, message);
}

// Throws instead of exiting, so unwinding destroys the locals of snapshot() and run(), among them
// the HomeFolder that deletes a temporary home.
[[noreturn]] void fileError (const juce::String& message)
{
    throw ToolError (ToolError::Kind::io, message);
}

// Filled by parse() and read-only afterwards. An empty string means the option was not given, and
// the initial values are what a plain run uses.
struct Options
{
    int width = 1600, height = 900;
    juce::String stateFile, preset, home, output, show;
    std::vector<ParameterSetting> settings;
    bool tuner = false, recording = false, capture = false;
    // With capture: the acoustic the image is fitted to, or the microphone.
    CaptureSession::Source captureSource = CaptureSession::Source::microphone;
    float tunerFrequency = 0.0f, tunerCents = 0.0f;
    int tunerNote = -1;
};

// Returns false for a bad reading and leaves the message to the caller. The fields are written
// before the range check, so they mean nothing after a false.
bool parseTuner (const juce::String& value, Options& options)
{
    // Empty tokens are kept, so "440,,0" still gives three parts and is caught by the isEmpty()
    // test below, while "440,69" fails here on its count.
    const auto parts = juce::StringArray::fromTokens (value, ",", "");
    if (parts.size() != 3)
        return false;
    // getFloatValue() and getIntValue() turn text without a number into 0 and report nothing, so
    // letters must be refused before converting. This also rules out exponents such as 4e2.
    for (const auto& part : parts)
        if (part.trim().isEmpty() || ! part.trim().containsOnly ("0123456789.-+"))
            return false;
    options.tunerFrequency = parts[0].getFloatValue();
    options.tunerNote = parts[1].getIntValue();
    options.tunerCents = parts[2].getFloatValue();
    // A long enough run of digits passes the character test yet overflows a float to infinity,
    // hence isfinite(). Note -1, the initial value in Options, is accepted too.
    return std::isfinite (options.tunerFrequency) && std::isfinite (options.tunerCents)
           && options.tunerNote >= -1 && options.tunerNote <= 127;
}

void parseSize (const juce::String& value, Options& options)
{
    // Without an "x" the width takes the whole text and the height is empty, which is refused
    // below. "800x600x2" leaves "600x2" as the height, which fails the digits test.
    const auto w = value.upToFirstOccurrenceOf ("x", false, false);
    const auto h = value.fromFirstOccurrenceOf ("x", false, false);
    // containsOnly() is true for an empty string, so emptiness needs its own test. At most five
    // digits, 99999, keeps getIntValue() well inside an int.
    if (! w.containsOnly ("0123456789") || ! h.containsOnly ("0123456789") || w.isEmpty() || h.isEmpty()
        || w.length() > 5 || h.length() > 5)
        usageError ("--size takes WIDTHxHEIGHT, for example 1600x900 (got \"" + value + "\")");
    options.width = w.getIntValue();
    options.height = h.getIntValue();
    // Both limits are inclusive: 800x500 and 8192x8192 pass, 799x500 does not.
    if (options.width < 800 || options.height < 500 || options.width > 8192 || options.height > 8192)
        usageError ("--size must be between 800x500 and 8192x8192 (got " + value + ")");
}

// The callbacks write into the local options by reference while commandLine.parse() runs. The
// state file, preset and parameter settings have no callback here and are copied from its result
// instead.
Options parse (const juce::StringArray& arguments)
{
    Options options;
    ToolCommandLine commandLine ({ "OUT.png" });
    commandLine.addOption ("--size", [&] (const juce::String& value) { parseSize (value, options); });
    commandLine.addPathOption ("--home", [&] (const juce::String& path) { options.home = path; });
    commandLine.addOption ("--show", [&] (const juce::String& panel)
    {
        if (panel != "presets" && panel != "settings" && panel != "voicing" && panel != "capture")
            usageError ("--show takes presets, settings, voicing or capture (got \"" + panel + "\")");
        options.show = panel;
    });
    commandLine.addOption ("--tuner", [&] (const juce::String& reading)
    {
        options.tuner = true;
        if (! parseTuner (reading, options))
            usageError ("--tuner takes FREQUENCY,NOTE,CENTS, for example 440,69,0 (got \"" + reading + "\")");
    });
    commandLine.addFlag ("--recording", [&] { options.recording = true; });
    commandLine.addFlag ("--capture", [&] { options.capture = true; });
    // Implies --capture. Plain --capture leaves the source alone, so giving both options fits the
    // acoustic in either order.
    commandLine.addOption ("--capture-fit", [&] (const juce::String& acoustic)
    {
        if (acoustic != "steel" && acoustic != "nylon")
            usageError ("--capture-fit takes steel or nylon (got \"" + acoustic + "\")");
        options.capture = true;
        // The test above let through just two words, so anything but "steel" is "nylon" here. A
        // third acoustic needs both places changed.
        options.captureSource = acoustic == "steel" ? CaptureSession::Source::steelAcoustic : CaptureSession::Source::nylonAcoustic;
    });

    const auto parsed = commandLine.parse (arguments);
    options.stateFile = parsed.stateFile;
    options.preset = parsed.preset;
    options.settings = parsed.settings;
    options.output = parsed.files[0];
    return options;
}

// HOME (and the config folder under it) for the life of the object.
class HomeFolder
{
public:
    // Changes the environment of the whole process, so it has to be built before anything looks up
    // the home folder; run() creates it ahead of the processor. The old values are not put back.
    explicit HomeFolder (const juce::String& chosen)
    {
        // getChildFile() accepts an absolute path as it is and resolves a relative one against the
        // working directory.
        if (chosen.isNotEmpty())
            folder = juce::File::getCurrentWorkingDirectory().getChildFile (chosen);
        else
        {
            // createTempFile() just picks an unused name and creates nothing; the directory is
            // made below.
            folder = juce::File::createTempFile ("tambrel-snapshot-home");
            temporary = true;
        }
        folder.createDirectory();
        // Asks whether the directory exists rather than whether it was created now, so a --home
        // folder that was already there counts as usable.
        usable = folder.isDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        // Set as well as HOME, because an XDG_CONFIG_HOME inherited from the user's session would
        // otherwise still point at the real settings.
        setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }

    // Deletes just the folder made here; one chosen with --home stays, with what the run wrote
    // into it. By then snapshot() has returned, so its processor and editor are gone.
    ~HomeFolder()
    {
        if (temporary)
            folder.deleteRecursively();
    }

    bool isUsable() const noexcept { return usable; }
    juce::String path() const { return folder.getFullPathName(); }

private:
    juce::File folder;
    bool temporary = false, usable = false;
};

// The device the pictures pretend to play through.
void prepareAsADevice (OfflineRunner& runner, int inputChannels)
{
    // The 48000 here must equal the rate constants in playIntoARecording() and captureATake(),
    // which turn seconds and pitches into frames with it; otherwise the notes and lengths would be
    // off. 512 likewise matches blockSize.
    if (! runner.prepare ({ 48000.0, 512, inputChannels, 2 }))
        throw std::runtime_error ("the processor refuses " + std::to_string (inputChannels) + " input channel(s)");
}

// A few seconds of plucked chords, played block by block into a running
// recording, so the level history and the time have something to show.
void playIntoARecording (CorvaneProcessor& processor, OfflineRunner& runner)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    prepareAsADevice (runner, 1);
    processor.startRecording();

    // A fixed seed gives the same noise in each run, so pictures can be compared.
    juce::Random random (7);
    // Start times in seconds, which must stay ascending: the loop below keeps the last one already
    // passed. At t = 2.0 that is 1.5, so sinceStrum is 0.5.
    const double strums[] = { 0.0, 0.9, 1.5, 2.4, 3.1, 3.6, 4.4 };
    // In cycles, and kept outside the lambda so the sines run on smoothly from one block to the
    // next.
    double phase[6] = {};
    const double strings[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63 };
    const auto pluck = [&] (juce::AudioBuffer<float>& block, juce::int64 start, int numFrames)
    {
        auto* samples = block.getWritePointer (0);
        for (int i = 0; i < numFrames; ++i)
        {
            const auto t = static_cast<double> (start + i) / rate;
            double sinceStrum = 1.0e9;
            for (const auto strum : strums)
                if (t >= strum)
                    sinceStrum = t - strum;
            double value = 0.0;
            for (size_t s = 0; s < 6; ++s)
            {
                phase[s] += strings[s] / rate;
                value += std::sin (2.0 * juce::MathConstants<double>::pi * phase[s]);
            }
            // Six sines add up to 6 at most, so the peak is about 0.48 and does not clip. After
            // 0.9 s the decay has brought a strum down to about a tenth, exp(-2.25).
            samples[i] = static_cast<float> (0.08 * value * std::exp (-2.5 * sinceStrum)
                                             + 0.002 * (random.nextDouble() - 0.5));
        }
    };
    // Five seconds in whole blocks; the recording goes on into the picture.
    constexpr auto wholeBlocks = (static_cast<juce::int64> (5.0 * rate) + blockSize - 1) / blockSize;
    // 240000 frames do not divide by 512, so they are rounded up to 469 blocks, 240128 frames.
    // snapshot() stops the recording once the picture is taken.
    runner.play (wholeBlocks * blockSize, pluck, {}, OfflineRunner::Latency::asPlayed);
}

// Plucked strings on input 1 and, for a capture with a microphone, on input
// 2 the same 3 ms later through a body-like colour (a low resonance, a
// scooped middle, some air), played block by block (the runner prepared for
// the inputs the take records) into a capture in the editor's capture
// panel; true once the panel shows the saved image.
bool captureATake (OfflineRunner& runner, CorvaneEditor& editor, CaptureSession::Source source)
{
    constexpr double rate = 48000.0;
    const auto withMicrophone = source == CaptureSession::Source::microphone;
    auto& panel = editor.getCapturePanel();
    editor.showCapture();
    // Source and length are set before record() so that they apply to this take.
    panel.setSource (source);
    panel.setLengthSeconds (10.0);
    panel.record();

    juce::IIRFilter colour[3];
    // The last argument is a linear gain at the centre frequency: 2.8 lifts by about 9 dB, 0.45
    // cuts by about 7 dB and 1.8 lifts by about 5 dB.
    colour[0].setCoefficients (juce::IIRCoefficients::makePeakFilter (rate, 105.0, 1.4, 2.8f));
    colour[1].setCoefficients (juce::IIRCoefficients::makePeakFilter (rate, 2400.0, 0.9, 0.45f));
    colour[2].setCoefficients (juce::IIRCoefficients::makePeakFilter (rate, 7000.0, 0.7, 1.8f));
    // 144 samples at 48 kHz, starting as zeros, so the microphone carries no strings for the first
    // 3 ms.
    std::vector<float> delayLine (static_cast<size_t> (0.003 * rate), 0.0f);
    size_t delayIndex = 0;

    juce::Random random (11);
    // Note numbers in which 69 is 440 Hz. One is plucked every 0.35 s, so the 18 last 6.3 s and
    // then start over.
    const int notes[] = { 40, 47, 52, 55, 59, 64, 45, 52, 57, 60, 64, 69, 43, 50, 55, 59, 62, 67 };
    // strings[s] and positions[s] belong together, so entries must be added to and removed from
    // both vectors at once.
    std::vector<std::vector<float>> strings;
    std::vector<size_t> positions;
    const auto pluckEvery = static_cast<int> (0.35 * rate);
    const auto playBothInputs = [&] (juce::AudioBuffer<float>& block, juce::int64 blockStart, int numFrames)
    {
        // Narrowing is fine for this length: 12 s is 576000 frames.
        const auto start = static_cast<int> (blockStart);
        for (int i = 0; i < numFrames; ++i)
        {
            if ((start + i) % pluckEvery == 0)
            {
                // Karplus-Strong: a burst of noise a period long, averaged round and round.
                const auto note = notes[static_cast<size_t> ((start + i) / pluckEvery) % std::size (notes)];
                // The period is cut to whole samples: note 69 gives 109 instead of 109.09, note 40
                // gives 582, so pitches come out slightly sharp.
                const auto period = static_cast<size_t> (rate / (440.0 * std::pow (2.0, (note - 69) / 12.0)));
                std::vector<float> line (period);
                for (auto& sample : line)
                    sample = random.nextFloat() * 2.0f - 1.0f;
                strings.push_back (std::move (line));
                positions.push_back (0);
            }
            float pickup = 0.0005f * (random.nextFloat() - 0.5f);
            for (size_t s = 0; s < strings.size(); ++s)
            {
                auto& line = strings[s];
                const auto here = positions[s] % line.size(), next = (positions[s] + 1) % line.size();
                pickup += 0.12f * line[here];
                // The two weights sum to 0.997, so the string loses a little on each round and
                // dies away. Above 0.5 each, it could grow without end.
                line[here] = 0.4985f * (line[here] + line[next]);
                ++positions[s];
            }
            float microphone = pickup;
            for (auto& filter : colour)
                microphone = filter.processSingleSampleRaw (microphone);
            // The swap is the delay: it stores the newest coloured sample and takes out the one
            // stored 144 frames earlier. The index must advance after it, once per frame.
            std::swap (delayLine[delayIndex], microphone);
            delayIndex = (delayIndex + 1) % delayLine.size();
            block.setSample (0, i, pickup);
            // With a fitted acoustic the runner is prepared for one input, so there is no channel
            // 1 to write.
            if (withMicrophone)
                block.setSample (1, i, 0.5f * microphone + 0.0005f * (random.nextFloat() - 0.5f));
        }
        // Limits the work per frame by dropping the oldest string. Plucks are 16800 frames apart,
        // far more than a block, so the ninth string arrives 2.8 s after the first, which has
        // faded by then.
        while (strings.size() > 8)
        {
            strings.erase (strings.begin());
            positions.erase (positions.begin());
        }
    };
    // Both hooks hold a reference to the editor's panel and stay set after this function returns,
    // so the runner must not play again once the editor is gone.
    runner.beforeEachBlock = [&panel] (juce::int64) { return panel.getSession().getPhase() == CaptureSession::Phase::recording; };
    runner.afterEachBlock = [&panel] (juce::int64) { panel.poll(); };
    // Two seconds longer than the take that was asked for, as an upper bound.
    runner.play (static_cast<juce::int64> (12.0 * rate), playBothInputs, {}, OfflineRunner::Latency::asPlayed);

    // Waits 30 s at most, 600 times 50 ms, and stops as soon as the phase changes. The phase is
    // read again after each poll().
    for (int waited = 0; waited < 600 && panel.getSession().getPhase() == CaptureSession::Phase::computing; ++waited)
    {
        juce::Thread::sleep (50);
        panel.poll();
    }
    // Covers a failed computation as well as one still running when the wait ends; the caller then
    // reports the panel's message.
    if (panel.getSession().getPhase() != CaptureSession::Phase::finished)
        return false;
    panel.save();
    return true;
}

int snapshot (const Options& options)
{
    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (options.output);
    // Checked, and its temporary file made, before the picture is taken. A
    // picture is a file: a device is refused too.
    SafeOutputFile output (out);
    if (! output.isOpen() || output.writesStraightToDevice())
        fileError ("cannot write " + out.getFullPathName() + ": "
                   + (output.isOpen() ? juce::String ("it is a device") : output.getOpenResult().getErrorMessage()));

    CorvaneProcessor processor { &CorvaneEditor::create };
    // State, then preset, then single values: each later step overrides what the earlier ones set.
    if (options.stateFile.isNotEmpty())
        ToolSettings::restoreState (processor, options.stateFile);
    for (const auto& note : ToolSettings::applyPresetAndSettings (processor, options.preset, options.settings))
        printToolMessage (tool, "note", note);

    OfflineRunner runner (processor);
    if (options.recording)
        playIntoARecording (processor, runner);
    else if (options.capture)
        prepareAsADevice (runner, options.captureSource == CaptureSession::Source::microphone ? 2 : 1);

    // createEditorIfNeeded() hands ownership to the caller. Declared after the processor and
    // runner, the editor is also destroyed before them if something below throws.
    std::unique_ptr<CorvaneEditor> editor (dynamic_cast<CorvaneEditor*> (processor.createEditorIfNeeded()));
    editor->setSize (options.width, options.height);

    if (options.tuner)
    {
        editor->switchTunerOn();
        processor.tunerTap().frequency = options.tunerFrequency;
        processor.tunerTap().note = options.tunerNote;
        processor.tunerTap().cents = options.tunerCents;
    }
    // parse() has already limited the names, so an empty string is what falls through, opening no
    // panel. With --capture, captureATake() opens the capture panel after this.
    if (options.show == "presets")
        editor->showPresets();
    else if (options.show == "settings")
        editor->showSettings();
    else if (options.show == "voicing")
        editor->showVoicing();
    else if (options.show == "capture")
        editor->showCapture();
    if (options.capture && ! captureATake (runner, *editor, options.captureSource))
        fileError ("the capture gave no image: " + editor->getCapturePanel().getMessage());

    // Paint once so the recorder knows its screen width, then let the timer
    // run for a second, as it would on screen, and take the picture.
    editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    // The calls follow one another without sleeping, so the run does not take that second itself.
    for (int tick = 0; tick < 15; ++tick)
        editor->refreshFromProcessor();
    // At scale 1.0 one editor unit becomes one pixel, so the PNG has the size given with --size.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    // JUCE wants an editor deleted before its processor. The image owns its pixels and stays valid
    // without it.
    editor.reset();
    // Comes after the picture, which has to show the recording still running. It is called with or
    // without --recording.
    processor.recorder().stopRecording();

    // Encoded in memory first, so a failure in the encoder is reported before a byte goes to the
    // output.
    juce::MemoryOutputStream png;
    if (! juce::PNGImageFormat().writeImageToStream (image, png))
        fileError ("cannot make a PNG of the picture");
    output.createStream()->write (png.getData(), png.getDataSize());
    if (const auto written = output.commit(); written.failed())
        fileError ("cannot write " + out.getFullPathName() + ": " + written.getErrorMessage());
    // Printed after the commit, so this line on standard output means the picture was written.
    std::cout << out.getFullPathName() << " (" << image.getWidth() << "x" << image.getHeight() << ")\n";
    return 0;
}

// Arguments are parsed first, so a usage error leaves no folder behind. The home must outlive
// snapshot(), whose processor and editor work inside it.
int run (const juce::StringArray& arguments)
{
    const auto options = parse (arguments);
    const HomeFolder home (options.home);
    if (! home.isUsable())
        fileError ("cannot use " + home.path() + " as the home folder");
    return snapshot (options);
}
} // namespace

int main (int argc, char* argv[])
{
    return runToolMain (tool, argc, argv, run);
}
