#pragma once

#include "ParameterCommandLine.h"
#include "RenderOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The --at changes of a render, as a host's automation plays them: each
// takes effect at the start of the block that holds its time, after any
// earlier ones, and changes at the same time in command-line order.
class ParameterAutomation
{
public:
    // Checks every change before anything is rendered: its time must fall
    // inside the input (sampleRate, lengthInFrames) and its setting must be
    // one --set would take. Throws a usage ToolError naming the argument.
    ParameterAutomation (juce::AudioProcessor& processor, const std::vector<ParameterChange>& changes,
                         double sampleRate, juce::int64 lengthInFrames);

    bool isEmpty() const noexcept { return events.empty(); }

    // The rounding notes of the settings, each naming its argument.
    const juce::StringArray& getNotes() const noexcept { return notes; }

    // The input frame at which a change of that many seconds (a decimal
    // number, not negative) falls: floor (seconds x sampleRate), exact.
    // Returns lengthInFrames for any time at or past the end.
    static juce::int64 frameAt (const juce::String& seconds, double sampleRate, juce::int64 lengthInFrames);

    // Applies, in order, every change not applied yet whose frame lies
    // before blockEndFrame; called before each block with that block's end.
    void applyBefore (juce::int64 blockEndFrame);

private:
    struct Event
    {
        juce::int64 frame;
        ParameterCommandLine::CheckedSetting setting;
    };

    std::vector<Event> events; // by frame, and in command-line order within one
    size_t nextEvent = 0;
    juce::StringArray notes;
};
