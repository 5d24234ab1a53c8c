#include "app/VoicingLibrary.h"
#include "app/UserFolders.h"
#include "app/BuiltInFiles.h"
#include "app/BuiltInVoicings.h"
#include "app/NoticeQueue.h"
#include "engine/BodyImage.h"
#include "engine/ModelStage.h"
#include "io/ResponseFile.h"

#include <utility>

const juce::Identifier VoicingLibrary::modelPathProperty { "namModel" };
const juce::Identifier VoicingLibrary::irPathProperty { "irFile" };
const juce::Identifier VoicingLibrary::bodyImageProperty { "bodyImage" };

VoicingLibrary::VoicingLibrary (ModelStage& modelStageToLoad, BodyImage& bodyImageToLoad, NoticeQueue& noticesToPost)
    : modelStage (modelStageToLoad), bodyImage (bodyImageToLoad), notices (noticesToPost)
{
    loadBuiltInFiles();
}

void VoicingLibrary::loadBuiltInFiles()
{
    // The built-in files play from the program's own bytes, so a folder that
    // cannot be written (HOME pointing at a file, a full disk) costs the
    // player nothing but the copies there; they keep the names of those
    // copies, by which the panels show them and states name them. The
    // model's architecture has no reader here, so only the response ends up
    // waiting (and is heard only after a model).
    using BuiltInFiles::Item;
    const auto folder = UserFolders::program();
    if (const auto written = BuiltInFiles::writeAll (folder); written.failed())
    {
        builtInFilesProblem = written.getErrorMessage() + "; the built-in model, response and body images play from memory";
        notices.post ("The built-in files could not be kept as files: " + builtInFilesProblem + ".");
    }

    const auto shownPath = [&folder] (Item item) { return BuiltInFiles::fileIn (folder, item).getFullPathName(); };
    // Decoded once for every processor of the process.
    const auto samples = [&folder] (Item item) { return BuiltInVoicings::shared().samplesOf (item, folder); };

    builtInModelPath = shownPath (Item::model);
    const auto model = BuiltInFiles::bytesOf (Item::model);
    modelStage.loadModel (builtInModelPath, model.data, model.size, builtInModelProblem);
    builtInResponsePath = shownPath (Item::impulseResponse);
    builtInResponse = samples (Item::impulseResponse);
    juce::String ignored;
    modelStage.loadImpulseResponse (builtInResponsePath, builtInResponse, ignored);
    bodyImage.setBuiltInImages (samples (Item::steelImage), samples (Item::nylonImage));
    bodyImage.loadImage ({}, ignored);
}

bool VoicingLibrary::isBuiltInResponse (const juce::String& path) const
{
    // Every installation keeps its built-in response at Corvane/ir.wav in
    // its own application-data folder: a state saved on another machine, or
    // by another user, names that one, and means the same bytes.
    const juce::File file (path);
    return path == builtInResponsePath
           || (juce::File::isAbsolutePath (path) && file.getFileName() == "ir.wav"
               && file.getParentDirectory().getFileName() == UserFolders::program().getFileName());
}

bool VoicingLibrary::loadModel (const juce::String& path)
{
    juce::String ignored;
    return loadModel (path, ignored);
}

bool VoicingLibrary::loadModel (const juce::String& path, juce::String& whyNot)
{
    return modelStage.loadModel (path, whyNot);
}

bool VoicingLibrary::loadImpulseResponse (const juce::String& path)
{
    juce::String ignored;
    return loadImpulseResponse (path, ignored);
}

bool VoicingLibrary::loadImpulseResponse (const juce::String& path, juce::String& whyNot)
{
    if (isBuiltInResponse (path))
        return modelStage.loadImpulseResponse (builtInResponsePath, builtInResponse, whyNot);
    return modelStage.loadImpulseResponse (path, whyNot);
}

void VoicingLibrary::clearModel() { modelStage.clearModel(); }
void VoicingLibrary::clearImpulseResponse() { modelStage.clearImpulseResponse(); }

bool VoicingLibrary::loadBodyImage (const juce::String& path, juce::String& whyNot)
{
    return bodyImage.loadImage (path, whyNot);
}

bool VoicingLibrary::loadBodyImage (const juce::String& path, std::shared_ptr<const ResponseFile> samples,
                                    juce::String& whyNot)
{
    return bodyImage.loadImage (path, std::move (samples), whyNot);
}

juce::String VoicingLibrary::getModelPath() const { return modelStage.getModelPath(); }
juce::String VoicingLibrary::getIrPath() const { return modelStage.getIrPath(); }
juce::String VoicingLibrary::getBodyImagePath() const { return bodyImage.getImagePath(); }
std::shared_ptr<const ResponseFile> VoicingLibrary::getIrSamples() const { return modelStage.getIrFile(); }
std::shared_ptr<const ResponseFile> VoicingLibrary::getBodyImageSamples() const { return bodyImage.getImageFile(); }

void VoicingLibrary::addVoicing (juce::ValueTree& tree) const
{
    tree.setProperty (modelPathProperty, modelStage.getModelPath(), nullptr);
    tree.setProperty (irPathProperty, modelStage.getIrPath(), nullptr);
    tree.setProperty (bodyImageProperty, bodyImage.getImagePath(), nullptr);
}

juce::StringArray VoicingLibrary::restoreVoicing (const juce::ValueTree& tree)
{
    using Loader = bool (VoicingLibrary::*) (const juce::String&, juce::String&);
    struct Voicing
    {
        const juce::Identifier& property;
        const char* what;
        Loader load;
        juce::String current;
    };
    const Voicing voicings[] = {
        { modelPathProperty, "model", static_cast<Loader> (&VoicingLibrary::loadModel), getModelPath() },
        { irPathProperty, "impulse response", static_cast<Loader> (&VoicingLibrary::loadImpulseResponse), getIrPath() },
        { bodyImageProperty, "body image", static_cast<Loader> (&VoicingLibrary::loadBodyImage), getBodyImagePath() },
    };

    juce::StringArray problems;
    for (const auto& voicing : voicings)
    {
        if (! tree.hasProperty (voicing.property))
            continue;
        const auto path = tree.getProperty (voicing.property).toString();
        // An empty model or response path names none: what plays stays.
        if (path == voicing.current || (path.isEmpty() && voicing.property != bodyImageProperty))
            continue;
        if (juce::String whyNot; ! (this->*voicing.load) (path, whyNot))
            problems.add (juce::String (voicing.what) + " " + juce::File (path).getFileName() + ": " + whyNot);
    }
    return problems;
}

juce::StringArray VoicingLibrary::loadStateFiles (const juce::ValueTree& state,
                                                  const std::shared_ptr<const ResponseFile>& carriedResponse,
                                                  const std::shared_ptr<const ResponseFile>& carriedImage)
{
    juce::StringArray problems;
    juce::String whyNot;
    const auto report = [&problems, &whyNot] (const char* what, const juce::String& path)
    { problems.add (juce::String (what) + " " + juce::File (path).getFileName() + ": " + whyNot); };

    // Only a regular file is opened: a pipe or a device named in a state
    // would block the loader or feed it for ever.
    if (const auto model = state.getProperty (modelPathProperty).toString(); model.isNotEmpty())
    {
        // The model loader's words for a missing file are its own; say it
        // as the response and image readers do.
        if (whyNot = ResponseFile::whyNotAnExistingFile (model); whyNot.isNotEmpty() || ! loadModel (model, whyNot))
            report ("model", model);
    }

    // The response from the samples the state carries (so the session sounds
    // as it was saved, wherever the file is now), or else from its file.
    whyNot.clear();
    const auto response = state.getProperty (irPathProperty).toString();
    if (carriedResponse != nullptr ? ! modelStage.loadImpulseResponse (response, carriedResponse, whyNot)
                                   : response.isNotEmpty() && ! loadImpulseResponse (response, whyNot))
        report ("impulse response", response);

    // The image likewise, or a built-in one. One that cannot be played falls
    // back to the built-in steel-string image, as does a state that names
    // none (or one from before body images). An image that is playing
    // already is not loaded again.
    whyNot.clear();
    const auto image = state.getProperty (bodyImageProperty).toString();
    const auto played = carriedImage != nullptr && ! BodyImage::isBuiltIn (image)
                            ? bodyImage.loadImage (image, carriedImage, whyNot)
                            : bodyImage.loadImage (image, whyNot);
    if (! played)
    {
        report ("body image", image);
        juce::String ignored;
        bodyImage.loadImage ({}, ignored);
    }

    const std::scoped_lock guard (restoreProblemsLock);
    restoreProblems = problems;
    return problems;
}

juce::StringArray VoicingLibrary::getRestoreProblems() const
{
    const std::scoped_lock guard (restoreProblemsLock);
    return restoreProblems;
}
