/*
 * Opens a modal dialog without waiting for it, and later translates the button pressed into an
 * answer for the callback.
 */
#include "editor/WavUseQuestion.h"

namespace WavUseQuestion
{
void askInADialog (const juce::File& file, std::function<void (WavUse)> use)
{
    // The window deletes itself once answered.
    auto* window = new juce::AlertWindow ("A WAV file", "Use \"" + file.getFileName() + "\" as", juce::MessageBoxIconType::QuestionIcon);
    window->addButton ("Body image", 1);
    window->addButton ("Impulse response", 2);
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    // The result is the number given to addButton; anything but 1 or 2 counts as none. The
    // callback is captured by copy because this function has returned by then.
    window->enterModalState (true, juce::ModalCallbackFunction::create ([use] (int result)
                             { use (result == 1 ? WavUse::bodyImage : result == 2 ? WavUse::impulseResponse : WavUse::none); }),
                             true);
}
} // namespace WavUseQuestion
