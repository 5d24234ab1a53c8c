#pragma once

#include <juce_graphics/juce_graphics.h>

// Soft "neumorphic" surfaces for the cream panels' buttons.

// Seven rounded layers, outermost (faintest, fully offset) first, that build
// a soft shadow of the area in the given colour.
void drawSoftShadow (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, float offsetX,
                     float offsetY, juce::Colour colour);

// A raised surface (warm shadow below right, light above left, a gentle
// vertical gradient) or, pressed, a sunken one with an inner shadow at the
// top left.
void drawNeuSurface (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, bool pressed);
