#include "engine/CorvaneProcessor.h"

// The framework's wrappers take ownership of the processor they ask for here.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new CorvaneProcessor();
}
