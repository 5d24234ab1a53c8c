#include "app/CorvaneProcessor.h"
#include "editor/CorvaneEditor.h"

// The framework's wrappers take ownership of the processor they ask for
// here, and of the editor it makes for them.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new CorvaneProcessor (&CorvaneEditor::create);
}
