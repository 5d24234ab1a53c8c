#pragma once

#include <juce_graphics/juce_graphics.h>

// Scales a picture to a size for drawing it unscaled afterwards. Large
// reductions go in halving steps so fine print keeps its shape instead of
// aliasing; the last step uses high-quality resampling. An invalid picture
// or an empty size gives an invalid image.
juce::Image scalePicture (const juce::Image& picture, int width, int height);
