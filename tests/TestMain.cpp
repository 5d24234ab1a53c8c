#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>

int main (int argc, char** argv)
{
    // Every test runs with a throw-away home folder, so nothing here can
    // touch the real application-data or recordings folders.
    std::string homeTemplate = "/tmp/tambrel-test-home-XXXXXX";
    if (mkdtemp (homeTemplate.data()) == nullptr)
        return 1;
    setenv ("HOME", homeTemplate.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (homeTemplate + "/.config").c_str(), 1);

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    juce::File (homeTemplate).deleteRecursively();
    return result;
}
