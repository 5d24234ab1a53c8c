#pragma once

#include <juce_graphics/juce_graphics.h>

// The pedalboard's pictures as the program holds them, decoded once per
// process (the framework's image cache keeps them for every window).
struct PedalboardPictures
{
    PedalboardPictures();

    juce::Image stage, background;
    juce::Image piezoOff, piezoOn;                      // the piezo/mic toggle
    juce::Image pedalUp, pedalDown, ledOff, ledOn;      // the footswitches
    juce::Image knobFilmstrip;                          // the stage knobs' frames
    juce::Image logo, gear, tuningFork;                 // the header's and the tuner's buttons
};
