/*
 * Gives the app access to JUCE's standalone holder: its devices, settings file and input mute,
 * plus the window's title bar. The holder is looked up on each call, and without one the functions
 * that need it do nothing or return null, false or an empty string.
 */
#include "ui/StandaloneHost.h"

#include "app/SettingsBackup.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace StandaloneHost
{
// Writes to the holder's own mute value, and only when it is set and a loop is flagged.
void unmuteInputIfFeedbackFlagged()
{
    auto* muteInput = muteInputValue();
    if (muteInput != nullptr && hasPotentialFeedbackLoop() && static_cast<bool> (muteInput->getValue()))
        *muteInput = false;
}

juce::AudioDeviceManager* deviceManager()
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    return holder != nullptr ? &holder->deviceManager : nullptr;
}

void showFirstDeviceTypeWhenNoneIsChosen()
{
    auto* devices = deviceManager();
    if (devices == nullptr || devices->getCurrentAudioDeviceType().isNotEmpty())
        return;

    // The false means the type is not recorded as the user's choice.
    if (const auto& types = devices->getAvailableDeviceTypes(); ! types.isEmpty())
        devices->setCurrentAudioDeviceType (types.getFirst()->getTypeName(), false);
}

juce::String keepUnreadableSettings()
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    const auto* settings = holder != nullptr ? dynamic_cast<juce::PropertiesFile*> (holder->settings.get()) : nullptr;
    return settings != nullptr ? SettingsBackup::keepIfUnreadable (settings->getFile()) : juce::String();
}

void adoptNativeTitleBar (juce::Component& editor)
{
    // Shared by all editors in the process. It stays false while the editor has no window, so a
    // later call can still succeed.
    static bool adjusted = false;
    if (adjusted)
        return;
    if (auto* window = editor.findParentComponentOfClass<juce::DocumentWindow>())
    {
        window->setUsingNativeTitleBar (true);
        window->setTitleBarHeight (0);
        window->resized();
        window->repaint (window->getTitleBarArea());
        adjusted = true;
    }
}

bool hasPotentialFeedbackLoop()
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    return holder != nullptr && holder->getProcessorHasPotentialFeedbackLoop();
}

juce::Value* muteInputValue()
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    return holder != nullptr ? &holder->getMuteInputValue() : nullptr;
}
} // namespace StandaloneHost
