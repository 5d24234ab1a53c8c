/*
 * Builds paths only: nothing here creates a folder or checks that one exists, so callers handle a
 * missing one.
 */
#include "app/UserFolders.h"

namespace UserFolders
{
juce::File program()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Corvane");
}

juce::File presets()
{
    return program().getChildFile ("Presets");
}

juce::File images()
{
    return program().getChildFile ("Images");
}
} // namespace UserFolders
