/*
 * Paints a rotary slider in layers, back to front: track, value arc, shadow, body, rim, highlight,
 * pointer. The radii are measured from the shorter side of the given area, so the knob stays round
 * and centred in an oblong one. Nothing is stored between calls; the angle comes from the slider
 * position passed in, and the slider is asked just for its range.
 */
#include "ui/PremiumKnobLookAndFeel.h"
#include "ui/Palette.h"

#include <cmath>

namespace
{
const juce::Colour trackColour { 0x45FFFFFF };

// Angles are radians clockwise from twelve o'clock, as JUCE's arcs and rotary sliders count them.
void strokeArc (juce::Graphics& g, float cx, float cy, float radius, float from, float to, float thickness)
{
    juce::Path arc;
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

void PremiumKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPosProportional, float rotaryStartAngle,
                                               float rotaryEndAngle, juce::Slider& slider)
{
    const auto size = static_cast<float> (juce::jmin (width, height));
    const auto cx = static_cast<float> (x) + static_cast<float> (width) / 2.0f;
    const auto cy = static_cast<float> (y) + static_cast<float> (height) / 2.0f;
    const auto trackRadius = 0.45f * size;
    const auto bodyRadius = 0.34f * size;
    const auto trackThickness = juce::jmax (0.05f * size, 3.0f);
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    g.setColour (trackColour);
    strokeArc (g, cx, cy, trackRadius, rotaryStartAngle, rotaryEndAngle, trackThickness);

    // A range around zero fills from its zero point (linear in the range,
    // whatever the skew); any other range fills from the start.
    auto origin = rotaryStartAngle;
    // For -20 to 10, zero lies 20/30 of the way, so the arc starts two thirds round the track.
    const auto minimum = slider.getMinimum(), maximum = slider.getMaximum();
    if (minimum < 0.0 && maximum > 0.0)
        origin = rotaryStartAngle
                 + static_cast<float> ((0.0 - minimum) / (maximum - minimum)) * (rotaryEndAngle - rotaryStartAngle);

    // Rounded ends would show a dot of gold even for an arc of almost no length, so a knob at its
    // origin gets none.
    if (std::abs (angle - origin) > 0.01f)
    {
        g.setColour (Palette::gold);
        strokeArc (g, cx, cy, trackRadius, juce::jmin (angle, origin), juce::jmax (angle, origin), trackThickness);
    }

    // Drawn before the body, which covers all but a sliver at the lower right.
    g.setColour (juce::Colour (0x38000000));
    g.fillEllipse (cx - bodyRadius + 1.5f, cy - bodyRadius + 2.5f, 2.0f * bodyRadius, 2.0f * bodyRadius);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF2D0D12), cx, cy - 0.6f * bodyRadius,
                                             juce::Colour (0xFF0F0204), cx, cy + bodyRadius, false));
    g.fillEllipse (cx - bodyRadius, cy - bodyRadius, 2.0f * bodyRadius, 2.0f * bodyRadius);

    g.setColour (juce::Colour (0x40D9B88F));
    g.drawEllipse (cx - bodyRadius, cy - bodyRadius, 2.0f * bodyRadius, 2.0f * bodyRadius, 1.2f);

    g.setColour (juce::Colour (0x1FFFFFFF));
    strokeArc (g, cx, cy, 0.82f * bodyRadius, -2.3f, -0.9f, 1.2f);

    const auto sinA = std::sin (angle), cosA = std::cos (angle);
    // Sine goes with x and minus cosine with y because zero points up and y grows downwards: angle
    // 0 puts the tip straight above the centre.
    const auto tipX = cx + 0.72f * bodyRadius * sinA, tipY = cy - 0.72f * bodyRadius * cosA;
    g.setColour (Palette::gold);
    g.drawLine (cx + 0.18f * bodyRadius * sinA, cy - 0.18f * bodyRadius * cosA, tipX, tipY,
                juce::jmax (0.032f * size, 1.8f));

    const auto dot = juce::jmax (0.022f * size, 1.5f);
    g.fillEllipse (tipX - dot, tipY - dot, 2.0f * dot, 2.0f * dot);
}
