/*
 * Gives the button its pictures without resizing it; the normal picture also serves under the
 * mouse, differing there only in opacity.
 */
#include "ui/ImageButtonLook.h"

#include "ui/Palette.h"

namespace ImageButtonLook
{
void set (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down, float normalOpacity,
          float overOpacity, float downOpacity)
{
    button.setImages (false, true, true, normal, normalOpacity, Palette::transparent, normal, overOpacity,
                      Palette::transparent, down, downOpacity, Palette::transparent);
}
} // namespace ImageButtonLook
