/*
 * Sets a label's borders, narrowest letter scale and accessibility in one call.
 */
#include "editor/BoardCaption.h"

namespace BoardCaption
{
void setUp (juce::Label& caption)
{
    caption.setBorderSize ({ 1, 0, 1, 0 });
    caption.setMinimumHorizontalScale (0.5f);
    caption.setAccessible (false);
}
} // namespace BoardCaption
