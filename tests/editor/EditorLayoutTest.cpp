#include "editor/EditorLayout.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;
constexpr float stageAspect = 2730.0f / 4096.0f;

struct Case
{
    const char* what;
    Rect EditorLayout::*member;
    Rect expected;
};
} // namespace

TEST (EditorLayout, PlacesEveryControlAtTheInitialSize)
{
    const auto l = EditorLayout::compute (1600, 900, stageAspect);
    EXPECT_EQ (l.headerHeight, 72);
    EXPECT_EQ (l.stageTopMargin, 67);
    EXPECT_EQ (l.footerHeight, 126);

    const Case cases[] = {
        { "presetsButton", &EditorLayout::presetsButton, { 24, 11, 49, 49 } },
        { "presetNameLabel", &EditorLayout::presetNameLabel, { 79, 1, 160, 70 } },
        { "settingsButton", &EditorLayout::settingsButton, { 1506, 1, 70, 70 } },
        { "globalInKnob", &EditorLayout::globalInKnob, { 24, 801, 88, 88 } },
        { "globalInLabel", &EditorLayout::globalInLabel, { 24, 783, 88, 18 } },
        { "globalOutKnob", &EditorLayout::globalOutKnob, { 1488, 801, 88, 88 } },
        { "tunerButton", &EditorLayout::tunerButton, { 184, 809, 56, 56 } },
        { "tunerStrip", &EditorLayout::tunerStrip, { 246, 809, 190, 56 } },
        { "transposeKnob", &EditorLayout::transposeKnob, { 588, 801, 88, 88 } },
        { "doublerKnob", &EditorLayout::doublerKnob, { 924, 801, 88, 88 } },
        { "eqButton", &EditorLayout::eqButton, { 1234, 809, 56, 56 } },
        { "stageBounds", &EditorLayout::stageBounds, { 571, 77, 457, 687 } },
        { "recorderPanel", &EditorLayout::recorderPanel, { 151, 207, 388, 426 } },
        { "eqPanel", &EditorLayout::eqPanel, { 1060, 207, 388, 426 } },
        { "inputGainKnob", &EditorLayout::inputGainKnob, { 613, 151, 127, 127 } },
        { "piezoMicButton", &EditorLayout::piezoMicButton, { 781, 187, 36, 54 } },
        { "attackKnob", &EditorLayout::attackKnob, { 622, 263, 109, 109 } },
        { "acousticSwitch", &EditorLayout::acousticSwitch, { 617, 503, 137, 137 } },
        { "acousticLabel", &EditorLayout::acousticLabel, { 644, 484, 82, 13 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (l.*c.member, c.expected) << c.what << " is " << (l.*c.member).toString();

    EXPECT_FLOAT_EQ (l.footerCaptionFontHeight, 13.0f);
    EXPECT_NEAR (l.stageCaptionFontHeight, 14.624f, 1e-4f);
}

TEST (EditorLayout, PlacesEveryControlAtTheMinimumSize)
{
    const auto l = EditorLayout::compute (800, 500, stageAspect);
    const Case cases[] = {
        { "stageBounds", &EditorLayout::stageBounds, { 276, 47, 248, 373 } },
        { "recorderPanel", &EditorLayout::recorderPanel, { 50, 118, 210, 231 } },
        { "eqPanel", &EditorLayout::eqPanel, { 540, 118, 210, 231 } },
        { "tunerStrip", &EditorLayout::tunerStrip, { 134, 450, 138, 31 } },
        { "eqButton", &EditorLayout::eqButton, { 618, 450, 31, 31 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (l.*c.member, c.expected) << c.what << " is " << (l.*c.member).toString();

    EXPECT_EQ (l.inputGainLabel.getHeight(), 7);
    EXPECT_FLOAT_EQ (l.stageCaptionFontHeight, 10.0f);
    EXPECT_NEAR (l.footerCaptionFontHeight, 10.4f, 1e-4f);
}

TEST (EditorLayout, TallNarrowWindowsKeepTheMinimumWidthsAndOverlap)
{
    const auto l = EditorLayout::compute (800, 1400, stageAspect);
    // The strip keeps 60 pixels and runs over the effect knobs, which start at 108.
    EXPECT_EQ (l.transposeKnob.getX(), 108);
    EXPECT_EQ (l.tunerStrip.getX(), 279);
    EXPECT_EQ (l.tunerStrip.getWidth(), 60);
    // Side panels held at 160 wide: the recorder overlaps the stage, the
    // equaliser runs past the right edge.
    EXPECT_EQ (l.recorderPanel.getWidth(), 160);
    EXPECT_EQ (l.recorderPanel.getX(), 12);
    EXPECT_GT (l.recorderPanel.getRight(), l.stageBounds.getX());
    EXPECT_GT (l.eqPanel.getRight(), 800);
}

TEST (EditorLayout, WithoutAPictureTheStageIsTwoThirdsAsWideAsHigh)
{
    const auto l = EditorLayout::compute (1600, 900, 0.6666667f);
    EXPECT_EQ (l.stageBounds.getHeight(), 687);
    EXPECT_EQ (l.stageBounds.getWidth(), 458);
}
