/*
 * Turns paths, response lengths and loader errors into short display text. Both image-naming
 * functions test a path in the same order, empty, then BodyImage::nylonImage, then a file, and
 * leave the last case to fileNameOf. No state is kept and no file is opened.
 */
#include "ui/VoicingText.h"

#include "engine/BodyImage.h"
#include "io/ResponseFile.h"


namespace VoicingText
{
juce::String fileNameOf (const juce::String& path)
{
    // juce::File asserts on a path that is not absolute, so a built-in's name must not reach it.
    return juce::File::isAbsolutePath (path) ? juce::File (path).getFileName() : path;
}

bool samePath (const juce::String& a, const juce::String& b)
{
    if (juce::File::isAbsolutePath (a) && juce::File::isAbsolutePath (b))
        return juce::File (a) == juce::File (b);
    return a == b;
}

juce::String imageDisplayName (const juce::String& path)
{
    if (path.isEmpty())
        return "Steel strings (built-in)";
    if (path == BodyImage::nylonImage)
        return "Nylon strings (built-in)";
    return fileNameOf (path);
}

juce::String imageForMessage (const juce::String& path)
{
    if (path.isEmpty())
        return "the built-in steel-string image";
    if (path == BodyImage::nylonImage)
        return "the built-in nylon-string image";
    return "\"" + fileNameOf (path) + "\"";
}

juce::String lengthAndRate (const ResponseFile* file)
{
    if (file == nullptr || file->sampleRate <= 0.0 || file->samples.empty())
        return {};
    const auto milliseconds = 1000.0 * static_cast<double> (file->samples.size()) / file->sampleRate;
    const auto length = milliseconds < 10.0 ? juce::String (milliseconds, 1) : juce::String (juce::roundToInt (milliseconds));
    // The zeros go first, then the point, which shields a whole number's own zeros: 44100 gives
    // "44.10", then "44.1"; 100000 gives "100.00", "100.", then "100".
    const auto kiloHertz = juce::String (file->sampleRate / 1000.0, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return length + " ms, " + kiloHertz + " kHz";
}

juce::String readableReason (const juce::String& whyNot, const juce::String& path)
{
    auto reason = whyNot.trim();
    const auto pathSuffix = ": " + path;
    if (path.isNotEmpty() && reason.endsWith (pathSuffix))
        reason = reason.dropLastCharacters (pathSuffix.length());
    // Tested after the suffix is cut, since a reason that held nothing else is empty only now.
    if (reason.isEmpty())
        return "it could not be loaded";
    // Loaders start their sentences with a capital ("No config parser ..."),
    // which reads wrongly after a colon; a word in capitals ("LSTM") keeps them.
    if (reason.length() > 1 && juce::CharacterFunctions::isUpperCase (reason[0]) && juce::CharacterFunctions::isLowerCase (reason[1]))
        reason = juce::String::charToString (juce::CharacterFunctions::toLowerCase (reason[0])) + reason.substring (1);
    return reason;
}
} // namespace VoicingText
