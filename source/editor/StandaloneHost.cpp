/*
 * Switches the standalone wrapper's input mute off through the wrapper's own value object, but
 * only when a wrapper exists and it reports a potential feedback loop.
 */
#include "editor/StandaloneHost.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace StandaloneHost
{
void unmuteInputIfFeedbackFlagged()
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    if (holder == nullptr || ! holder->getProcessorHasPotentialFeedbackLoop())
        return;

    auto& muteInput = holder->getMuteInputValue();
    if (static_cast<bool> (muteInput.getValue()))
        muteInput = false;
}
} // namespace StandaloneHost
