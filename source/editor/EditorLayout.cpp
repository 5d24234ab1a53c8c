/*
 * Turns a window size and the stage picture's aspect ratio into pixel rectangles and caption font
 * heights for the editor's controls. The band heights are worked out first, because the header,
 * footer and stage steps read them from the shared layout object; after that the three steps do
 * not depend on each other. Within a step, later rectangles are often measured from earlier ones,
 * so the order of assignments matters. It is plain arithmetic on the arguments: no component is
 * touched and nothing is kept between calls.
 */
#include "editor/EditorLayout.h"

namespace
{
// An integer times a proportion, in 32-bit float, truncated towards zero.
int part (float proportion, int length)
{
    return static_cast<int> (proportion * static_cast<float> (length));
}

// Halves are truncated, so an odd size puts its spare pixel to the right and below: width 25
// centred on x = 100 covers 88 up to 113.
juce::Rectangle<int> centredOn (int x, int y, int width, int height)
{
    return { x - width / 2, y - height / 2, width, height };
}

// Header band 8 % of the height, footer 14 %, the stage starting 7.5 % down.
constexpr float headerProportion = 0.08f;
constexpr float footerProportion = 0.14f;
constexpr float stageTopProportion = 0.075f;

void layOutHeader (EditorLayout& l, int width)
{
    const auto hb = l.headerHeight;
    const auto gap = part (0.015f, width);
    const auto icon = juce::jmin (hb - 2, part (1.5f, hb));
    const auto small = part (0.7f, icon);
    constexpr int nameWidth = 160;

    l.presetsButton = { gap, (hb - small) / 2, small, small };
    l.presetNameLabel = { small + 6 + gap, (hb - icon) / 2, nameWidth, icon };
    l.settingsButton = { width - icon - gap, (hb - icon) / 2, icon, icon };
    const auto voicingWidth = juce::jlimit (80, 120, part (0.07f, width));
    const auto voicingHeight = juce::jlimit (22, 32, part (0.45f, hb));
    // Measured leftwards from the settings button, which must therefore be placed first.
    l.voicingButton = { l.settingsButton.getX() - gap - voicingWidth, (hb - voicingHeight) / 2, voicingWidth, voicingHeight };
}

void layOutFooter (EditorLayout& l, int width, int height)
{
    const auto fb = l.footerHeight;
    const auto gap = part (0.015f, width);
    // The middle of the footer band. At 1200 by 800 the band is 112 high and starts at 688, so the
    // row is at 744.
    const auto rowY = (height - fb) + fb / 2;
    const auto knob = part (0.7f, fb);
    // Follows the width while the knobs follow the height; the limits take hold at about 615 and
    // 1000 pixels wide.
    l.footerCaptionFontHeight = juce::jlimit (8.0f, 13.0f, static_cast<float> (width) * 0.013f);
    // Knobs sit 8 pixels below centre to leave room for the caption directly above: at 1200 by
    // 800, knob 78 gives a top of 713 and an 18-pixel caption at 695.
    const auto knobY = rowY - knob / 2 + 8;
    const auto captionH = static_cast<int> (1.4f * l.footerCaptionFontHeight);
    const auto captionY = knobY - captionH;
    // Centres the four effect knobs alone. The image knob is added to their right later and does
    // not shift them.
    const auto fx = (width - 4 * knob - 3 * gap) / 2;
    const auto tuner = part (0.45f, fb);
    const auto tunerY = rowY - tuner / 2;
    const auto outX = width - knob - gap;

    l.globalInKnob = { gap, knobY, knob, knob };
    l.globalInLabel = { gap, captionY, knob, captionH };
    l.globalOutKnob = { outX, knobY, knob, knob };
    l.globalOutLabel = { outX, captionY, knob, captionH };

    // The capo's quality switch: a narrow plate left of the transpose knob,
    // centred on the row like the knob's dial (whose own margin keeps them
    // apart), as wide as the latency under it needs ("+40 ms"). Its legend
    // stops growing with the captions, and so does the plate.
    constexpr int switchToKnob = 2, switchMaxWidth = 46, switchMaxHeight = 52;
    l.capoLatencyFontHeight = 0.85f * l.footerCaptionFontHeight;
    // The text minimum is applied last but cannot break the cap: the caption font stops at 13, so
    // it asks for 39 at most, under 46.
    const auto switchWidth = juce::jmax (juce::jmin (part (0.5f, knob), switchMaxWidth),
                                         static_cast<int> (3.6f * l.capoLatencyFontHeight));
    const auto switchHeight = juce::jmin (part (0.56f, knob), switchMaxHeight);
    const auto switchX = fx - switchToKnob - switchWidth;
    l.capoQualitySwitch = { switchX, rowY - switchHeight / 2, switchWidth, switchHeight };
    // Shares its bottom edge with the transpose knob's rectangle.
    l.capoLatencyCaption = { switchX, knobY + knob - EditorLayout::footerValueHeight, switchWidth,
                             EditorLayout::footerValueHeight };

    // The tuner strip takes what is left before the switch, within its limits.
    constexpr int stripMaxWidth = 190, stripMinWidth = 60, stripGap = 6;
    l.tunerButton = { knob + 4 * gap, tunerY, tuner, tuner };
    const auto stripX = knob + 4 * gap + tuner + stripGap;
    // At 1200 by 800 the strip starts at 206 and the switch at 376, which leaves 152 after the
    // gap. The minimum is applied last, so in a narrow window it wins over that clearance.
    l.tunerStrip = { stripX, tunerY, juce::jmax (stripMinWidth, juce::jmin (stripMaxWidth, switchX - stripX - gap)), tuner };

    // The two arrays are paired by index, and their order is the left-to-right order on screen.
    juce::Rectangle<int>* effectKnobs[] = { &l.transposeKnob, &l.gateKnob, &l.compKnob, &l.doublerKnob };
    juce::Rectangle<int>* effectLabels[] = { &l.transposeLabel, &l.gateLabel, &l.compLabel, &l.doublerLabel };
    for (int i = 0; i < 4; ++i)
    {
        const auto x = fx + i * (knob + gap);
        *effectKnobs[i] = { x, knobY, knob, knob };
        *effectLabels[i] = { x, captionY, knob, captionH };
    }

    // The body image's mix beside them, where the footer has the most room;
    // the equaliser switch halfway between it and the output knob.
    const auto imageX = l.doublerKnob.getRight() + gap;
    l.imageKnob = { imageX, knobY, knob, knob };
    l.imageLabel = { imageX, captionY, knob, captionH };
    const auto e = l.imageKnob.getRight() + 2 * gap;
    // The outer maximum keeps the switch two gaps clear of the image knob when the space left over
    // is negative.
    l.eqButton = { juce::jmax (e, e + (outX - e - tuner - gap) / 2), tunerY, tuner, tuner };
}

void layOutStage (EditorLayout& l, int width, int height, float stageAspect)
{
    const auto tm = l.stageTopMargin;
    const auto stageArea = height - l.footerHeight - tm;
    // Ten pixels stay free above and below the picture. The width then follows from the height, so
    // the aspect is width over height.
    const auto sh = stageArea - 20;
    const auto sw = static_cast<int> (static_cast<float> (sh) * stageAspect);
    const auto sx = (width - sw) / 2;
    const auto sy = tm + 10;
    l.stageBounds = { sx, sy, sw, sh };

    // Recorder to the left of the stage, equaliser to the right.
    const auto pad = part (0.02f, width);
    // The panel takes the side space less a margin, at most 85 % of the stage width, but never
    // under 160. With a 456-wide stage at x = 372 in a 1200 window: min(336, 387) = 336.
    const auto pw = juce::jmax (160, juce::jmin (sx - part (0.03f, width), part (0.85f, sw)));
    const auto ph = juce::jmin (part (1.1f, pw), sh);
    const auto py = tm + (stageArea - ph) / 2;
    // Held to a left margin: in that example 372 - 336 - 24 = 12 is raised to 18.
    l.recorderPanel = { juce::jmax (part (0.015f, width), sx - pw - pad), py, pw, ph };
    l.eqPanel = { sx + sw + pad, py, pw, ph };

    // The controls sit on the picture at fixed fractions of it.
    const auto X = [&] (float f) { return sx + part (f, sw); };
    const auto Y = [&] (float f) { return sy + part (f, sh); };
    // Control sizes all come from the stage width, so knobs stay square whatever the aspect; only
    // their vertical positions follow the height.
    const auto big = part (0.28f, sw);
    const auto mid = part (0.24f, sw);
    const auto pedal = part (0.30f, sw);
    const auto toggleW = part (0.08f, sw);
    const auto toggleH = part (1.5f, toggleW);
    const auto labelW = part (0.18f, sw);
    const auto labelH = part (0.03f, sw);

    constexpr float leftX = 0.23f, rightX = 0.77f, centreX = 0.50f, topRowY = 0.20f;
    constexpr float midRowY = 0.35f, bodyX = 0.41f, airX = 0.59f;
    constexpr float pedalLeftX = 0.25f, pedalRightX = 0.75f, pedalY = 0.72f;

    l.inputGainKnob = centredOn (X (leftX), Y (topRowY), big, big);
    l.outputGainKnob = centredOn (X (rightX), Y (topRowY), big, big);
    l.piezoMicButton = centredOn (X (centreX), Y (topRowY), toggleW, toggleH);
    l.attackKnob = centredOn (X (leftX), Y (midRowY), mid, mid);
    l.bodyKnob = centredOn (X (bodyX), Y (midRowY), mid, mid);
    l.airKnob = centredOn (X (airX), Y (midRowY), mid, mid);
    l.brillianceKnob = centredOn (X (rightX), Y (midRowY), mid, mid);
    l.acousticSwitch = centredOn (X (pedalLeftX), Y (pedalY), pedal, pedal);
    l.reverbSwitch = centredOn (X (pedalRightX), Y (pedalY), pedal, pedal);

    const auto caption = [&] (float fx, int top) { return juce::Rectangle<int> (X (fx) - labelW / 2, top, labelW, labelH); };
    // Uses the same truncated half as the knob's own rectangle, so the caption ends exactly 2
    // pixels above it.
    const auto aboveBig = Y (topRowY) - big / 2 - labelH - 2;
    const auto belowMid = Y (midRowY) + mid / 2 + 2;
    const auto abovePedals = Y (pedalY) - pedal / 2 - labelH - 6;
    l.inputGainLabel = caption (leftX, aboveBig);
    l.outputGainLabel = caption (rightX, aboveBig);
    l.piezoMicLabel = caption (centreX, Y (topRowY) - toggleH / 2 - labelH - 2);
    l.attackLabel = caption (leftX, belowMid);
    l.bodyLabel = caption (bodyX, belowMid);
    l.airLabel = caption (airX, belowMid);
    l.brillianceLabel = caption (rightX, belowMid);
    l.acousticLabel = caption (pedalLeftX, abovePedals);
    l.reverbLabel = caption (pedalRightX, abovePedals);
    // The limits take hold at stage widths of about 313 and 625.
    l.stageCaptionFontHeight = juce::jlimit (10.0f, 20.0f, static_cast<float> (sw) * 0.032f);
}
} // namespace

int EditorLayout::headerHeightFor (int height)
{
    return part (headerProportion, height);
}

int EditorLayout::footerHeightFor (int height)
{
    return part (footerProportion, height);
}

EditorLayout EditorLayout::compute (int width, int height, float stageAspect)
{
    // The three heights must be set before the helpers run, since the footer and stage steps
    // subtract them from the window height.
    EditorLayout l;
    l.headerHeight = headerHeightFor (height);
    l.footerHeight = footerHeightFor (height);
    l.stageTopMargin = part (stageTopProportion, height);
    layOutHeader (l, width);
    layOutFooter (l, width, height);
    layOutStage (l, width, height, stageAspect);
    return l;
}
