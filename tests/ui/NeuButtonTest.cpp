#include "ui/NeuButton.h"
#include "ui/NeuFolderButton.h"

#include "OffscreenWindow.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour card { 0xFFF2F0D5 };

// The button painted as on its card, at a display scale: through the
// component (its pictures), or its look drawn directly.
template <typename DrawDirectly>
std::pair<juce::Image, juce::Image> cachedAndDirect (juce::Button& button, float scale, DrawDirectly&& drawDirectly)
{
    const auto picture = [&]
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (scale * static_cast<float> (button.getWidth())),
                           juce::roundToInt (scale * static_cast<float> (button.getHeight())), true);
        image.clear (image.getBounds(), card);
        return image;
    };
    auto first = picture(), cached = picture(), direct = picture();
    for (auto* image : { &first, &cached })   // the first paint makes the picture, the second copies it
    {
        juce::Graphics g (*image);
        g.addTransform (juce::AffineTransform::scale (scale));
        button.paintEntireComponent (g, true);
    }
    juce::Graphics g (direct);
    g.addTransform (juce::AffineTransform::scale (scale));
    drawDirectly (g);
    return { cached, direct };
}
} // namespace

// The pictures a button keeps of its looks show what drawing the look
// directly shows, in every state and at both display scales, also when the
// state changes after a picture was made.
TEST (NeuButtons, TheirPicturesMatchTheirLooksDrawnDirectly)
{
    // Blending the shadow's fourteen faint layers into a picture first rounds
    // differently from blending each onto the card: up to 3 % of full scale.
    constexpr int tolerance = 8;

    for (const auto scale : { 1.0f, 2.0f })
    {
        for (const auto kind : { NeuButton::record, NeuButton::pause, NeuButton::stop })
        {
            NeuButton button;
            button.kind = kind;
            button.setBounds (0, 0, 91, 60);
            for (const auto lit : { false, true })
                for (const auto& s : buttonLooks)
                {
                    button.lit = lit;
                    button.setState (s.state);
                    const auto [cached, direct] = cachedAndDirect (button, scale, [&] (juce::Graphics& g)
                                                                   { button.drawLook (g, s.over, s.down); });
                    EXPECT_LE (largestDifference (cached, direct), tolerance)
                        << "kind " << kind << " lit " << lit << " state " << s.state << " scale " << scale;
                }
        }

        NeuFolderButton folder;
        folder.setBounds (0, 0, 284, 60);
        for (const auto& s : buttonLooks)
        {
            folder.setState (s.state);
            const auto [cached, direct] = cachedAndDirect (folder, scale, [&] (juce::Graphics& g) { folder.drawLook (g, s.down); });
            EXPECT_LE (largestDifference (cached, direct), tolerance) << "folder state " << s.state << " scale " << scale;
        }
    }
}
