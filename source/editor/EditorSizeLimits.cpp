#include "editor/EditorSizeLimits.h"

#include <cmath>

EditorSizeLimits::EditorSizeLimits()
{
    setMinimumSize (minimumWidth, minimumHeight);
}

juce::Rectangle<int> EditorSizeLimits::limit (juce::Rectangle<int> bounds, bool keepHeight)
{
    auto width = juce::jmax (bounds.getWidth(), minimumWidth);
    auto height = juce::jmax (bounds.getHeight(), minimumHeight);
    const auto aspect = static_cast<double> (width) / static_cast<double> (height);

    if (aspect < narrowestAspect)
    {
        // Too tall: lower the window, or widen it when its height was dragged.
        if (keepHeight)
            width = static_cast<int> (std::ceil (narrowestAspect * height));
        else
            height = juce::jmax (minimumHeight, static_cast<int> (std::floor (width / narrowestAspect)));
    }
    else if (aspect > widestAspect)
    {
        if (keepHeight)
            width = static_cast<int> (std::floor (widestAspect * height));
        else
            height = static_cast<int> (std::ceil (width / widestAspect));
    }
    return bounds.withSize (juce::jmax (width, minimumWidth), juce::jmax (height, minimumHeight));
}

void EditorSizeLimits::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                    const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                    bool isStretchingBottom, bool isStretchingRight)
{
    ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                             isStretchingBottom, isStretchingRight);

    // A drag of only the top or bottom edge moves the height: the width
    // follows. Anything else moves the width, and the height follows.
    const auto heightDragged = (isStretchingTop || isStretchingBottom) && ! (isStretchingLeft || isStretchingRight);
    const auto limited = limit (bounds, heightDragged);

    // The edges the player is not dragging stay where they were.
    bounds = limited;
    if (isStretchingLeft)
        bounds.setX (previousBounds.getRight() - bounds.getWidth());
    if (isStretchingTop)
        bounds.setY (previousBounds.getBottom() - bounds.getHeight());
}
