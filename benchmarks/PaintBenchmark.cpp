// What the window's painting costs the message thread, on the software
// renderer at 1600 x 900. A "tick" case runs one tick of the editor's 66 ms
// timer (what it copies from the audio side) and then paints exactly the
// areas that tick asked to repaint, as the window would before the next
// tick. The "core" counter is the share of one core at 15.15 ticks a second
// (seconds per tick / 0.066): 0.01 is 1 % of a core. The argument is the
// display's scale, 1 or 2 physical pixels per logical pixel.

#include "editor/CorvaneEditor.h"
#include "app/CorvaneProcessor.h"
#include "recorder/Recorder.h"

#include "OffscreenWindow.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
constexpr double tickSeconds = 0.066;
constexpr int width = 1600, height = 900;
// 48 kHz in blocks of 512: the audio thread writes about six block peaks a tick.
constexpr int blocksPerTick = 6;

void reportCoreShare (benchmark::State& state)
{
    state.counters["core"] = benchmark::Counter (tickSeconds, benchmark::Counter::kIsIterationInvariantRate
                                                                  | benchmark::Counter::kInvert);
}

// The processor and its editor in an offscreen window at 1600 x 900, painted
// once as a window is when it opens.
class Pedalboard
{
public:
    explicit Pedalboard (float scale)
        : displayScale (scale), editor (dynamic_cast<CorvaneEditor*> (processor.createEditorIfNeeded()))
    {
        editor->setSize (width, height);
        window = std::make_unique<OffscreenWindow> (*editor);
        image = window->makeImage (displayScale);
        window->paintEverything (image, displayScale);
    }

    ~Pedalboard()
    {
        window.reset();
        processor.editorBeingDeleted (editor.get());
    }

    // What the audio thread publishes between two ticks while a guitar plays:
    // block peaks, and a tuner reading of a string drifting around A2.
    void playOneTick()
    {
        for (int block = 0; block < blocksPerTick; ++block)
        {
            const auto count = static_cast<unsigned int> (processor.levelTap().written());
            processor.levelTap().publishPeak (0.05f + 0.45f * std::abs (std::sin (0.37f * static_cast<float> (count))));
        }
        ++ticks;
        processor.tunerTap().frequency = 110.0f;
        processor.tunerTap().note = 45;
        processor.tunerTap().cents = 9.0f * std::sin (0.21f * static_cast<float> (ticks));
    }

    void tick()
    {
        editor->refreshFromProcessor();
        painted = window->getInvalidated();
        window->paintInvalidated (image, displayScale);
    }

    // What the last tick painted, e.g. "2 areas, 48318 px", as the label of a case.
    void reportPainted (benchmark::State& state) const
    {
        std::int64_t pixels = 0;
        for (const auto& area : painted)
            pixels += static_cast<std::int64_t> (area.getWidth()) * area.getHeight();
        state.SetLabel (std::to_string (painted.getNumRectangles()) + " areas, " + std::to_string (pixels) + " px");
    }

    // Lets the display settle: a few ticks, as the window shows before one looks.
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            tick();
    }

    float displayScale;
    CorvaneProcessor processor { &CorvaneEditor::create };
    std::unique_ptr<CorvaneEditor> editor;
    std::unique_ptr<OffscreenWindow> window;
    juce::Image image;
    juce::RectangleList<int> painted;
    int ticks = 0;
};

float scaleOf (const benchmark::State& state)
{
    return static_cast<float> (state.range (0));
}

// Nothing changes: no input, the recorder stopped, the tuner off.
void idleTick (benchmark::State& state)
{
    Pedalboard board (scaleOf (state));
    board.settle();
    for (auto _ : state)
        board.tick();
    reportCoreShare (state);
    board.reportPainted (state);
}

// A guitar plays: the recorder's level history scrolls, the tuner is on and
// its reading moves.
void liveInputTick (benchmark::State& state)
{
    Pedalboard board (scaleOf (state));
    board.editor->switchTunerOn();
    board.playOneTick();
    board.settle();
    for (auto _ : state)
    {
        board.playOneTick();
        board.tick();
    }
    reportCoreShare (state);
    board.reportPainted (state);
}

// A recording runs: its time and the level history change, the tuner is off.
void recordingTick (benchmark::State& state)
{
    Pedalboard board (scaleOf (state));
    board.processor.recorder().recordState = Recorder::recording;
    board.settle();
    double seconds = 0.0;
    for (auto _ : state)
    {
        board.playOneTick();
        seconds += tickSeconds;
        board.processor.recorder().recordedSeconds = seconds;
        board.tick();
    }
    board.processor.recorder().recordState = Recorder::stopped;
    reportCoreShare (state);
    board.reportPainted (state);
}

// One step of a live resize: the window a few pixels smaller (a new size each
// step, as a drag gives), laid out and painted whole.
void resizeStep (benchmark::State& state)
{
    Pedalboard board (scaleOf (state));
    int step = 0;
    for (auto _ : state)
    {
        step = (step + 1) % 40;
        board.window->setSize (width - 4 * step, height - 2 * step);
        board.window->paintEverything (board.image, board.displayScale);
    }
}

// The whole window painted again, at a size it already had.
void fullEditor (benchmark::State& state)
{
    Pedalboard board (scaleOf (state));
    for (auto _ : state)
        board.window->paintEverything (board.image, board.displayScale);
}

// One panel painted whole, where the editor places it at 1600 x 900.
void paintPanel (benchmark::State& state, juce::Component& (*panelOf) (CorvaneEditor&))
{
    Pedalboard board (scaleOf (state));
    board.editor->switchTunerOn();
    board.playOneTick();
    board.settle();
    auto& panel = panelOf (*board.editor);
    const auto area = panel.getBoundsInParent();
    for (auto _ : state)
    {
        juce::Graphics g (board.image);
        g.addTransform (juce::AffineTransform::scale (board.displayScale));
        g.reduceClipRegion (area);
        board.window->paintEntireComponent (g, true);
    }
}

void recorderPanel (benchmark::State& state)
{
    paintPanel (state, [] (CorvaneEditor& e) -> juce::Component& { return e.getRecorderPanel(); });
}

void tunerStrip (benchmark::State& state)
{
    paintPanel (state, [] (CorvaneEditor& e) -> juce::Component& { return e.getTunerStrip(); });
}
} // namespace

BENCHMARK (idleTick)->Name ("Paint/IdleTick")->ArgName ("scale")->Arg (1)->Arg (2);
BENCHMARK (liveInputTick)->Name ("Paint/LiveInputTick")->ArgName ("scale")->Arg (1)->Arg (2);
BENCHMARK (recordingTick)->Name ("Paint/RecordingTick")->ArgName ("scale")->Arg (1)->Arg (2);
BENCHMARK (resizeStep)->Name ("Paint/ResizeStep")->ArgName ("scale")->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (fullEditor)->Name ("Paint/FullEditor")->ArgName ("scale")->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (recorderPanel)->Name ("Paint/RecorderPanel")->ArgName ("scale")->Arg (1)->Arg (2);
BENCHMARK (tunerStrip)->Name ("Paint/TunerStrip")->ArgName ("scale")->Arg (1)->Arg (2);
