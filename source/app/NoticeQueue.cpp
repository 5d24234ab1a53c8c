#include "app/NoticeQueue.h"

#include <utility>

void NoticeQueue::post (const juce::String& notice)
{
    const std::scoped_lock guard (lock);
    notices.add (notice);
}

juce::StringArray NoticeQueue::take()
{
    const std::scoped_lock guard (lock);
    return std::exchange (notices, {});
}
