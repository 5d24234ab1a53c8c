/*
 * Sets up a toggling image button with one picture; showOn sets the opacities from its argument
 * and neither reads nor changes the toggle state.
 */
#include "editor/TunerButton.h"

#include "ui/ImageButtonLook.h"

TunerButton::TunerButton (const juce::Image& tuningFork) : picture (tuningFork)
{
    setComponentID ("tuner");
    setTitle ("Tuner");
    setTooltip ("Tuner on or off");
    setClickingTogglesState (true);
}

void TunerButton::showOn (bool on)
{
    if (on)
        ImageButtonLook::set (*this, picture, picture, 0.8f, 0.9f, 0.7f);
    else
        ImageButtonLook::set (*this, picture, picture, 0.6f, 0.75f, 1.0f);
}
