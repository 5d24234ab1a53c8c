#pragma once

#include "ui/AdvancedRecorderPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class LevelTap;
class Recorder;

// Shows the recorder in its panel and carries out the panel's buttons: the
// state, the elapsed time and the level history from the editor's timer,
// where takes go, the last take written, the takes a crash left cut off and
// that were repaired, and every failure (a take that cannot start, a write
// that fails during a take, a folder that cannot be written) as a message
// on the panel's screen.
class RecorderPresenter
{
public:
    // Starts a take at the device's rate and output channels, which only
    // the processor knows; fails with the reason.
    using StartTake = std::function<juce::Result()>;

    RecorderPresenter (Recorder& recorderToShow, const LevelTap& levelsToShow, StartTake startTake,
                       AdvancedRecorderPanel& panelToFill);
    ~RecorderPresenter();

    // One timer tick: copies what the audio side published into the panel.
    void refresh();

    void record();
    void pause();
    void stop();
    void chooseFolder();
    // The folder the player picked; refused, with the reason, when takes
    // cannot be written there.
    void useFolder (const juce::File& folder);

    // How a folder is asked for; by default a file chooser. Tests answer
    // themselves.
    std::function<void (std::function<void (const juce::File&)>)> askForFolder;

    // "%02d:%02d" of whole seconds: 75.9 s reads 01:15, 6000 s 100:00.
    static juce::String recordingTimeText (double seconds);
    // The level columns of the recorder screen, oldest first, from the ring
    // of block peaks and the number of peaks written so far.
    static std::vector<float> levelColumns (const std::array<std::atomic<float>, 256>& ring, int written, int columns);

private:
    void showState();
    void showDestination();
    void askWithAFileChooser (std::function<void (const juce::File&)> use);
    // "<what>: <the disk's reason>. <file> keeps what was written."
    juce::String writeFailureText (const juce::String& what) const;

    Recorder& recorder;
    const LevelTap& levels;
    const StartTake startRecording;
    AdvancedRecorderPanel& panel;
    std::shared_ptr<juce::FileChooser> folderChooser;
    juce::String shownFolderChoice;
    JUCE_DECLARE_WEAK_REFERENCEABLE (RecorderPresenter)
};
