#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <mutex>

class BodyImage;
class ModelStage;
class NoticeQueue;
struct ResponseFile;

// The files that voice the chain: the neural model, the impulse response
// and the body image, with the built-in ones the program carries. Loads
// them, on the message thread, into the chain's model stage and body image,
// which hand them to the audio thread; names them in a state or a preset,
// and loads what a state or a preset names.
class VoicingLibrary
{
public:
    // Loads the built-in files; why they could not be kept as files, if
    // so, becomes a notice.
    VoicingLibrary (ModelStage& modelStageToLoad, BodyImage& bodyImageToLoad, NoticeQueue& noticesToPost);

    // The properties of a state or preset tree that name the files.
    static const juce::Identifier modelPathProperty, irPathProperty, bodyImageProperty;

    // Message thread. Load a neural model file or an impulse-response WAV
    // file; it is played from the next block on. On failure nothing changes
    // (whyNot, when given, says why).
    bool loadModel (const juce::String& path);
    bool loadModel (const juce::String& path, juce::String& whyNot);
    bool loadImpulseResponse (const juce::String& path);
    bool loadImpulseResponse (const juce::String& path, juce::String& whyNot);
    // Message thread: no model, or no response, from the next block on.
    void clearModel();
    void clearImpulseResponse();

    // Message thread. Loads a body image (a mono WAV file); an empty path
    // goes back to the built-in steel-string image, BodyImage::nylonImage
    // names the built-in nylon-string one. On failure nothing changes.
    bool loadBodyImage (const juce::String& path, juce::String& whyNot);
    // The same with samples already in memory (a capture, an image played
    // before), shown as path; not for the built-in images.
    bool loadBodyImage (const juce::String& path, std::shared_ptr<const ResponseFile> samples, juce::String& whyNot);

    juce::String getModelPath() const;
    juce::String getIrPath() const;
    // The user's image, BodyImage::nylonImage, or empty while the built-in
    // steel-string image plays.
    juce::String getBodyImagePath() const;
    // The samples of the impulse response and of the body image playing
    // (their length and rate), or null.
    std::shared_ptr<const ResponseFile> getIrSamples() const;
    std::shared_ptr<const ResponseFile> getBodyImageSamples() const;

    // The built-in model's file, and why it is not heard (empty when it is).
    const juce::String& getBuiltInModelPath() const noexcept { return builtInModelPath; }
    const juce::String& getBuiltInResponsePath() const noexcept { return builtInResponsePath; }
    const juce::String& getBuiltInModelProblem() const noexcept { return builtInModelProblem; }
    // Why the built-in files could not be put into the program's folder
    // (they play from memory all the same), or empty.
    const juce::String& getBuiltInFilesProblem() const noexcept { return builtInFilesProblem; }

    // Message thread. The files that voice the chain as properties of a
    // tree, as the state names them; a user preset keeps them so.
    void addVoicing (juce::ValueTree& tree) const;
    // Loads what a tree names (only what it names: a preset from before
    // presets kept them changes nothing). Returns a line for each file that
    // could not be loaded ("model /x.nam: the file does not exist"); the
    // others load all the same.
    juce::StringArray restoreVoicing (const juce::ValueTree& tree);

    // A restored state's files (any thread the host restores on): the
    // samples the state carries stand in for a file that is gone, and an
    // image that cannot be played falls back to the built-in steel-string
    // one. Returns, and keeps, a line for each file that could not be loaded.
    juce::StringArray loadStateFiles (const juce::ValueTree& state, const std::shared_ptr<const ResponseFile>& carriedResponse,
                                      const std::shared_ptr<const ResponseFile>& carriedImage);
    // The lines of the last loadStateFiles; the rest of the state plays all
    // the same.
    juce::StringArray getRestoreProblems() const;

private:
    void loadBuiltInFiles();
    // The built-in response by this installation's path or another's.
    bool isBuiltInResponse (const juce::String& path) const;

    ModelStage& modelStage;
    BodyImage& bodyImage;
    NoticeQueue& notices;

    // The built-in files, played from memory and shown by the paths of
    // their copies in the program's folder.
    juce::String builtInResponsePath, builtInModelPath, builtInModelProblem, builtInFilesProblem;
    std::shared_ptr<const ResponseFile> builtInResponse;

    // Any thread may restore a state; the editor reads on the message thread.
    mutable std::mutex restoreProblemsLock;
    juce::StringArray restoreProblems;
};
