/*
 * Picks the capture panel's texts by source, in functions that hold no state and so can be called
 * again whenever the source changes. Each public one branches on fits(), which parts the
 * microphone from the fitted acoustics; both sets of instructions also name the acoustic through
 * acoustic(). The literals are plain ASCII, which juce::String expects of a const char*; other
 * characters need fromUTF8.
 */
#include "ui/CaptureWording.h"

namespace CaptureWording
{
namespace
{
// Any source but the microphone counts as a fit, so one added to the enum would get the fitting
// texts.
bool fits (Source source)
{
    return source != Source::microphone;
}

// Ends in a possessive because the callers put " sound." after it. Whatever is not nylon reads as
// steel, even the microphone, so call it only where fits() is true.
juce::String acoustic (Source source)
{
    return source == Source::nylonAcoustic ? "a nylon-string classical guitar's" : "a steel-string acoustic's";
}
} // namespace

juce::String instructions (Source source)
{
    if (fits (source))
        return "Pickup on input 1; no microphone needed. Play for 20 to 60 s: chords and single notes, all over the "
               "neck, soft and hard. The image will take your pickup to " + acoustic (source) + " sound.";
    return "Pickup on input 1, a microphone on input 2, a hand's width from where the neck meets the body. "
           "Play all through the take: chords and single notes, all over the neck, soft and hard.";
}

juce::String shortInstructions (Source source)
{
    if (fits (source))
        return "Pickup on input 1, no microphone: play for 20 to 60 s, and the image will take your pickup to "
               + acoustic (source) + " sound.";
    return "Pickup on input 1, a microphone on input 2: play chords and single notes all through the take.";
}

juce::String hint (Source source)
{
    if (fits (source))
        return "Fit an image to your pickup without a microphone; what goes wrong is said here, with the reason.";
    return "Record a take of your guitar through its pickup and a microphone at once; "
           "what goes wrong is said here, with the reason.";
}

juce::String ready (Source source)
{
    return fits (source) ? "Ready: set the pickup's level, then record." : "Ready: set both levels, then record.";
}

juce::String keepNote (Source source)
{
    if (fits (source))
        return "A take is kept only in memory until the next one. Keep recordings writes the pickup's track "
               "into the recordings folder, for tambrel-capture --acoustic or another try later.";
    return "A take is kept only in memory until the next one. Keep recordings writes its two tracks "
           "into the recordings folder, for tambrel-capture or another try later.";
}

juce::String recordTooltip (Source source)
{
    return fits (source) ? "Record the pickup for the length chosen, then fit the image"
                         : "Record both inputs for the length chosen, then compute the image";
}

juce::String keepTooltip (Source source)
{
    return fits (source) ? "Write the take's pickup recording into the recordings folder"
                         : "Write the take's two recordings into the recordings folder";
}

// The microphone text matches the label CapturePanel gives capturedButton at construction; change
// the two together.
juce::String compareText (Source source)
{
    return fits (source) ? "B  fitted" : "B  captured";
}

juce::String compareTooltip (Source source)
{
    return fits (source) ? "Hear the fitted image (turn IMAGE up to hear it)"
                         : "Hear the captured image (turn IMAGE up to hear it)";
}
} // namespace CaptureWording
