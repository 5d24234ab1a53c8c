#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

// What the player has not been told yet, a sentence each. Any thread may
// post one (a state is restored wherever the host likes); the editor takes
// them on the message thread, and each is handed out once.
class NoticeQueue
{
public:
    void post (const juce::String& notice);
    // Every notice posted since the last call, oldest first.
    juce::StringArray take();

private:
    std::mutex lock;
    juce::StringArray notices;
};
