#include "app/SessionState.h"
#include "app/NoticeQueue.h"
#include "app/StateParameters.h"
#include "app/VoicingLibrary.h"
#include "engine/BodyImage.h"
#include "io/StateDocument.h"
#include "io/StateSamples.h"
#include "recorder/Recorder.h"

#include <cmath>
#include <limits>

namespace
{
const juce::Identifier recordingsFolderProperty { "recordingsFolder" };

// Orders the tree's PARAM children as the parameters are indexed; the
// framework's tree keeps them in the order it created or restored them.
struct ParameterIndexOrder
{
    const juce::AudioProcessorValueTreeState& parameters;

    int indexOf (const juce::ValueTree& child) const
    {
        const auto* parameter = parameters.getParameter (child.getProperty ("id").toString());
        return parameter != nullptr ? parameter->getParameterIndex() : std::numeric_limits<int>::max();
    }

    int compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const
    {
        const auto a = indexOf (first), b = indexOf (second);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
};
} // namespace

SessionState::SessionState (juce::AudioProcessorValueTreeState& parameterTree, VoicingLibrary& voicingToKeep,
                            Recorder& recorderToKeep, NoticeQueue& noticesToPost)
    : parameters (parameterTree), voicing (voicingToKeep), recorder (recorderToKeep), notices (noticesToPost)
{
}

void SessionState::write (juce::MemoryBlock& destData) const
{
    auto state = parameters.copyState();
    StateParameters::complete (state, parameters.processor, StateParameters::ValueForMissing::currentValue);
    ParameterIndexOrder order { parameters };
    state.sort (order, nullptr, true);
    voicing.addVoicing (state);
    state.setProperty (recordingsFolderProperty, recorder.getChosenFolder(), nullptr);

    const auto xml = state.createXml();
    if (xml == nullptr)
        return;

    // The samples of the player's own files travel with the state. Only
    // what the designs read is kept: a quarter second of an image (with a
    // margin), 8192 taps of a response at device rates down to 8 kHz.
    const auto responsePath = voicing.getIrPath();
    if (const auto response = voicing.getIrSamples();
        response != nullptr && responsePath.isNotEmpty() && responsePath != voicing.getBuiltInResponsePath())
        StateSamples::embed (*xml, VoicingLibrary::irPathProperty.toString(), *response,
                             static_cast<size_t> (std::ceil ((8192.0 + 8.0) * response->sampleRate / 8000.0)));
    if (const auto image = voicing.getBodyImageSamples(); image != nullptr && ! BodyImage::isBuiltIn (voicing.getBodyImagePath()))
        StateSamples::embed (*xml, VoicingLibrary::bodyImageProperty.toString(), *image,
                             static_cast<size_t> (std::ceil (0.3 * image->sampleRate)));
    juce::AudioProcessor::copyXmlToBinary (*xml, destData);
}

void SessionState::read (const void* data, int sizeInBytes, const std::function<void()>& parametersReplaced)
{
    const auto xml = StateDocument::read (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return;

    const auto path = [&xml] (const juce::Identifier& property) { return xml->getStringAttribute (property.toString()); };
    const auto carriedResponse = StateSamples::take (*xml, VoicingLibrary::irPathProperty.toString(), path (VoicingLibrary::irPathProperty));
    const auto carriedImage = StateSamples::take (*xml, VoicingLibrary::bodyImageProperty.toString(), path (VoicingLibrary::bodyImageProperty));
    StateSamples::removeAll (*xml);

    auto restored = juce::ValueTree::fromXml (*xml);
    StateParameters::complete (restored, parameters.processor, StateParameters::ValueForMissing::defaultValue);
    parameters.replaceState (restored);
    parametersReplaced();

    const auto state = parameters.copyState();
    if (const auto problems = voicing.loadStateFiles (state, carriedResponse, carriedImage); ! problems.isEmpty())
        notices.post ("The session was restored without its " + problems.joinIntoString ("; ") + ".");

    // The recordings folder the player chose, while it is still there.
    if (const auto folder = state.getProperty (recordingsFolderProperty).toString();
        juce::File::isAbsolutePath (folder) && juce::File (folder).isDirectory())
        recorder.setRecordingsFolder (juce::File (folder));
}
