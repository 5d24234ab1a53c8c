/*
 * Stands between the recorder and its panel. Button callbacks set in the constructor lead to
 * record, pause, stop and chooseFolder, which act on the recorder and then update the panel. In
 * the other direction, refresh polls the recorder's atomics, the failure flag and the level ring,
 * so the panel also follows changes that no button caused. Folder choices come back asynchronously
 * and pass through useFolder, which checks them before the recorder is told.
 */
#include "editor/RecorderPresenter.h"

#include "engine/LevelTap.h"
#include "recorder/Recorder.h"

namespace
{
struct Look
{
    bool recording;
    const char* status;
    juce::uint32 colour;
};

// By the recorder's state: stopped, recording, paused.
const Look looks[] = {
    { false, "READY", 0xFF33CC33 },
    { true, "RECORDING", 0xFFCC3333 },
    { false, "PAUSED", 0xFFD4A042 },
};
} // namespace

RecorderPresenter::RecorderPresenter (Recorder& recorderToShow, const LevelTap& levelsToShow, StartTake startTake,
                                      AdvancedRecorderPanel& panelToFill)
    : recorder (recorderToShow), levels (levelsToShow), startRecording (std::move (startTake)), panel (panelToFill)
{
    // Set here as a default, so an owner can replace it once the presenter is built; chooseFolder
    // looks it up at each call.
    askForFolder = [this] (std::function<void (const juce::File&)> use) { askWithAFileChooser (std::move (use)); };
    panel.onRecord = [this] { record(); };
    panel.onPause = [this] { pause(); };
    panel.onStop = [this] { stop(); };
    panel.onChooseFolder = [this] { chooseFolder(); };

    // Takes a crash left cut off are repaired once, whichever window opens first.
    recorder.recoverCutTakes();
    showDestination();
    // A window opened while a take runs (or after one) says which.
    if (const auto last = recorder.getRecordingFile(); last.existsAsFile())
        panel.setMessage ((recorder.recordState.load() != Recorder::stopped ? "Recording to " : "Last take: ")
                              + last.getFileName(),
                          false);
    // Comes last, so a report about repaired takes reaches the panel after the message about the
    // last take.
    refresh();
}

RecorderPresenter::~RecorderPresenter()
{
    // The panel is not owned here and its callbacks capture this, so they are emptied before the
    // presenter goes.
    panel.onRecord = panel.onPause = panel.onStop = panel.onChooseFolder = nullptr;
    folderChooser.reset();
}

void RecorderPresenter::showState()
{
    // Read once, so the range check and the table lookup use the same value even if the state
    // changes in between. The rows of looks must stay in the order of the recorder's state values.
    const auto state = recorder.recordState.load();
    if (state < Recorder::stopped || state > Recorder::paused)
        return;
    const auto& look = looks[state];
    if (panel.isRecording() != look.recording)
        panel.setRecording (look.recording);
    panel.setStatus (look.status, juce::Colour (look.colour));
}

void RecorderPresenter::showDestination()
{
    // Remembers the choice, not the folder it leads to, because refresh compares against the
    // choice to notice a change made elsewhere.
    shownFolderChoice = recorder.getChosenFolder();
    panel.setDestination (recorder.getRecordingsFolder().getFileName());
}

void RecorderPresenter::refresh()
{

    if (const auto recovered = recorder.takeRecoveryReport(); recovered.isNotEmpty())
        panel.setMessage (recovered, false);

    // A disk that fills up (or a drive pulled out) mid-take: the take stops,
    // and the file keeps what reached the disk.
    if (recorder.recordState.load() != Recorder::stopped && recorder.hasWriteFailed())
    {
        // Stopping comes before showState below, so this same tick shows the state after the stop.
        recorder.stopRecording();
        panel.setMessage (writeFailureText ("Recording stopped"), true);
    }

    // A restored state may have chosen another folder meanwhile.
    if (recorder.getChosenFolder() != shownFolderChoice)
        showDestination();
    showState();
    panel.setTime (recordingTimeText (recorder.recordedSeconds.load()));
    // One column per pixel of the display. Before the panel has a width there is nothing to draw,
    // and the ring is not read.
    if (const auto columns = panel.getDisplayBounds().getWidth(); columns > 0)
        panel.setLevels (levelColumns (levels.ring(), levels.written(), columns));
}

void RecorderPresenter::record()
{
    // A press during a running or paused take is ignored, so it cannot start a second take over
    // the first.
    if (recorder.recordState.load() != Recorder::stopped)
        return;
    if (const auto started = startRecording(); started.failed())
        panel.setMessage ("Cannot record: " + started.getErrorMessage(), true);
    else
        panel.setMessage ("Recording to " + recorder.getRecordingFile().getFileName(), false);
    showDestination();
    refresh();
}

void RecorderPresenter::pause()
{
    recorder.togglePause();
    refresh();
}

void RecorderPresenter::stop()
{
    // Must be read before the stop, which changes it. Pressing stop with no take running then
    // leaves the current message in place.
    const auto wasRunning = recorder.recordState.load() != Recorder::stopped;
    recorder.stopRecording();
    if (wasRunning)
    {
        // Checked after the stop, so a write failure that shows up while the take is being
        // finished is reported as well.
        if (recorder.hasWriteFailed())
            panel.setMessage (writeFailureText ("Take incomplete"), true);
        else
            panel.setMessage ("Saved " + recorder.getRecordingFile().getFileName(), false);
    }
    refresh();   // stopped: READY in green, 00:00, the record button unlit
}

void RecorderPresenter::chooseFolder()
{
    // The answer may arrive after the window has closed; the weak reference then turns it into
    // nothing. An empty file means the player cancelled, and the folder stays as it was.
    juce::WeakReference<RecorderPresenter> weakThis (this);
    askForFolder ([weakThis] (const juce::File& chosen)
                  {
                      if (auto* presenter = weakThis.get(); presenter != nullptr && chosen != juce::File())
                          presenter->useFolder (chosen);
                  });
}

void RecorderPresenter::useFolder (const juce::File& folder)
{
    // The check comes before the recorder is touched, so a refused folder leaves the old
    // destination in force.
    if (const auto usable = Recorder::checkFolder (folder); usable.failed())
    {
        panel.setMessage (usable.getErrorMessage() + ". Takes still go to "
                              + recorder.getRecordingsFolder().getFullPathName(),
                          true);
        return;
    }
    recorder.setRecordingsFolder (folder);
    showDestination();
    panel.setMessage ("Takes go to " + folder.getFullPathName(), false);
}

void RecorderPresenter::askWithAFileChooser (std::function<void (const juce::File&)> use)
{
    // Held in a member because launchAsync returns at once and the chooser has to live until the
    // player answers.
    folderChooser = std::make_shared<juce::FileChooser> ("Select recordings folder", recorder.getRecordingsFolder(), "", true);
    juce::WeakReference<RecorderPresenter> weakThis (this);
    folderChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                [weakThis, use = std::move (use)] (const juce::FileChooser& chooser)
                                {
                                    const auto chosen = chooser.getResult();
                                    if (auto* presenter = weakThis.get())
                                    {
                                        // Keeps the chooser alive until this callback has returned.
                                        const auto finished = std::exchange (presenter->folderChooser, nullptr);
                                        // The member is already empty here, so use could open
                                        // another chooser without destroying the one that is still
                                        // calling back.
                                        use (chosen);
                                    }
                                });
}

juce::String RecorderPresenter::writeFailureText (const juce::String& what) const
{
    return what + ": " + recorder.getWriteFailure() + ". " + recorder.getRecordingFile().getFileName()
           + " keeps what was written.";
}

juce::String RecorderPresenter::recordingTimeText (double seconds)
{
    // The cast drops the fraction, so 59.9 s still reads 00:59. Minutes are not carried into
    // hours: 3725 s gives 62:05.
    const auto whole = static_cast<int> (seconds);
    return juce::String::formatted ("%02d:%02d", whole / 60, whole % 60);
}

// Spreads the newest 256 peaks over the requested columns. Fewer columns than peaks skip some,
// more columns repeat some, and zero or negative columns give an empty vector.
std::vector<float> RecorderPresenter::levelColumns (const std::array<std::atomic<float>, 256>& ring, int written, int columns)
{
    constexpr int ringSize = 256;
    std::vector<float> levels (static_cast<size_t> (juce::jmax (columns, 0)), 0.0f);
    for (int i = 0; i < columns; ++i)
    {
        // With 300 peaks written and 128 columns, column 0 takes peak 44 and column 127 takes peak
        // 44 + 254 = 298, so the step is two peaks.
        const auto k = written - ringSize + (i * ringSize) / columns;
        // In C++ the remainder of a negative number is negative, and k is negative until 256 peaks
        // are written. With 10 written, column 0 has k = -246, which becomes slot 10; without the
        // added ringSize it would index before the array.
        const auto index = ((k % ringSize) + ringSize) % ringSize;
        // Relaxed is enough because each peak stands alone and orders no other data; a peak
        // overwritten during the loop only shows a newer level.
        levels[static_cast<size_t> (i)] = ring[static_cast<size_t> (index)].load (std::memory_order_relaxed);
    }
    return levels;
}
