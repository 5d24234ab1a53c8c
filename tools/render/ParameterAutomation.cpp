/*
 * Turns timed parameter changes into a sorted list of checked settings, then plays them back as
 * rendering advances. The constructor does everything that can be refused: it converts times to
 * frames and checks each setting without applying it. Playback moves an index forward through the
 * list, so block ends must be passed in rising order and one object serves one pass.
 */
#include "ParameterAutomation.h"

#include "DecimalNumber.h"

#include <algorithm>
#include <cmath>

namespace
{
// A length for a message: truncated rather than rounded to microseconds,
// so that it never reads longer than the input is.
juce::String describeSeconds (double seconds)
{
    // 1.2345678 becomes "1.234567" and 2.5 becomes "2.5"; a whole 2 is left as "2." and gets its
    // zero back below.
    auto text = juce::String (std::floor (seconds * 1.0e6) / 1.0e6, 6).trimCharactersAtEnd ("0");
    return text.endsWithChar ('.') ? text + "0" : text;
}
} // namespace

ParameterAutomation::ParameterAutomation (juce::AudioProcessor& processor, const std::vector<ParameterChange>& changes,
                                          double sampleRate, juce::int64 lengthInFrames)
{
    for (const auto& change : changes)
    {
        const auto frame = frameAt (change.seconds, sampleRate, lengthInFrames);
        if (frame >= lengthInFrames)
            throw ToolError (ToolError::Kind::usage,
                               change.asTyped + ": " + change.seconds + " s is past the end of INPUT ("
                                   + describeSeconds (static_cast<double> (lengthInFrames) / sampleRate) + " s)");

        try
        {
            events.push_back ({ frame, ParameterCommandLine::check (processor, change.setting) });
        }
        catch (const ToolError& error)
        {
            // Thrown again so that the message names the argument as the user typed it.
            throw ToolError (ToolError::Kind::usage, change.asTyped + ": " + error.what());
        }

        if (const auto& note = events.back().setting.roundingNote; note.isNotEmpty())
            notes.add (change.asTyped + ": " + note);
    }

    // A stable sort, because changes on the same frame must keep their command-line order for the
    // last one to win.
    std::stable_sort (events.begin(), events.end(),
                      [] (const Event& first, const Event& second) { return first.frame < second.frame; });
}

juce::int64 ParameterAutomation::frameAt (const juce::String& seconds, double sampleRate, juce::int64 lengthInFrames)
{
    // A WAV file's rate is a whole number of frames per second.
    const auto framesPerSecond = static_cast<juce::int64> (std::llround (sampleRate));
    const auto time = DecimalNumber::parse (seconds);
    jassert (time && ! time->isNegative()); // the command line has checked both
    // 0.5 s at 44100 Hz gives frame 22050. Text that does not parse gives the length, which the
    // constructor refuses as past the end.
    return time ? time->floorTimes (framesPerSecond, lengthInFrames) : lengthInFrames;
}

void ParameterAutomation::applyBefore (juce::int64 blockEndFrame)
{
    // The end is exclusive: with blocks of 512, a change at frame 512 waits for the second call,
    // whose end is 1024.
    for (; nextEvent < events.size() && events[nextEvent].frame < blockEndFrame; ++nextEvent)
        ParameterCommandLine::apply (events[nextEvent].setting);
}
