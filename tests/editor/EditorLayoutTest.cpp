/*
 * Checks the editor's placement arithmetic on plain integer rectangles, without opening a window.
 * EditorSizeLimits turns a requested rectangle into an allowed one, and EditorLayout::compute
 * turns that width and height, with the stage picture's ratio, into one rectangle per control. A
 * sweep feeds the first into the second and asks layoutFault for the first broken rule, while
 * tables pin exact pixels at two sizes. The last two tests call compute directly, so they see
 * shapes and ratios the sweep does not.
 */
#include "editor/EditorLayout.h"
#include "editor/EditorSizeLimits.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;
// Width over height, about 0.6665; a stage 687 high is therefore 457 wide, as 457.89 loses its
// fraction.
constexpr float stageAspect = 2730.0f / 4096.0f;

// One row of a placement table. The pointer to member lets a single loop read a different
// rectangle of the same layout for each row, through l.*c.member.
struct Case
{
    // Printed on failure, since a pointer to member has no readable name.
    const char* what;
    Rect EditorLayout::*member;
    Rect expected;
};
// What goes wrong in a window of the wrong shape: footer controls on top of
// each other, side panels over the stage or past the window's edges.
juce::String layoutFault (const EditorLayout& l, int width, int height)
{
    // The order decides which fault is reported when several exist, because the first one found is
    // returned.
    const std::pair<const char*, Rect> footer[] = {
        { "globalIn", l.globalInKnob }, { "tunerButton", l.tunerButton }, { "tunerStrip", l.tunerStrip },
        { "transpose", l.transposeKnob }, { "gate", l.gateKnob },         { "comp", l.compKnob },
        { "doubler", l.doublerKnob },     { "image", l.imageKnob },       { "eqButton", l.eqButton },
        { "globalOut", l.globalOutKnob }, { "capoQualitySwitch", l.capoQualitySwitch },
        { "capoLatencyCaption", l.capoLatencyCaption }, { "transposeLabel", l.transposeLabel },
    };
    for (size_t i = 0; i < std::size (footer); ++i)
    {
        // The top edge is left to the next check, which is stricter: at 1600x900 with a footer of
        // 126, nothing may start above 774.
        if (footer[i].second.getX() < 0 || footer[i].second.getRight() > width || footer[i].second.getBottom() > height)
            return juce::String (footer[i].first) + " leaves the window";
        if (footer[i].second.getY() < height - l.footerHeight)
            return juce::String (footer[i].first) + " rises out of the footer";
        // Starting at i + 1 compares each pair once and never a control with itself. Rectangles
        // that merely share an edge do not intersect, so controls may touch.
        for (size_t j = i + 1; j < std::size (footer); ++j)
            if (footer[i].second.intersects (footer[j].second))
                return juce::String (footer[i].first) + " overlaps " + footer[j].first;
    }
    // The left side needs a real gap from the preset name, while the right side may touch the
    // settings button. At 1600x900 the button spans 1370 to 1482, between 239 and 1506.
    if (l.voicingButton.getX() <= l.presetNameLabel.getRight() || l.voicingButton.getRight() > l.settingsButton.getX())
        return "the voicing button leaves its place in the header";
    if (l.recorderPanel.getX() < 0 || l.recorderPanel.getRight() > l.stageBounds.getX())
        return "the recorder panel leaves its place";
    if (l.eqPanel.getX() < l.stageBounds.getRight() || l.eqPanel.getRight() > width)
        return "the equaliser panel leaves its place";
    if (l.stageBounds.getBottom() > height - l.footerHeight)
        return "the stage runs into the footer";
    // An empty string means that no rule was broken; the sweep relies on this.
    return {};
}
} // namespace

// Covers 55 widths, 32 heights and both values of keepHeight, 3520 layouts in all, and stops at
// the first fault. The message gives the allowed size as well as the requested one, since the two
// can differ.
TEST (EditorLayout, HoldsAtEverySizeTheLimitsAllow)
{
    // Sizes a player can ask for, each brought within the limits as a drag
    // of the corner, or of the bottom edge, would be.
    for (int width = 800; width <= 5120; width += 80)
        for (int height = 500; height <= 2400; height += 60)
            for (const auto keepHeight : { false, true })
            {
                // The flag picks which side gives way: 800x1400 becomes 800x640 when the width is
                // kept and 1750x1400 when the height is.
                const auto allowed = EditorSizeLimits::limit ({ 0, 0, width, height }, keepHeight);
                const auto l = EditorLayout::compute (allowed.getWidth(), allowed.getHeight(), stageAspect);
                const auto fault = layoutFault (l, allowed.getWidth(), allowed.getHeight());
                ASSERT_TRUE (fault.isEmpty()) << fault << " at " << allowed.getWidth() << "x" << allowed.getHeight()
                                              << " (asked " << width << "x" << height << ")";
            }
}

TEST (EditorLayout, SizeLimitsKeepTheShapeAndTheDraggedEdge)
{
    struct LimitCase
    {
        Rect asked;
        bool keepHeight;
        Rect expected;
    };
    // The expected sizes follow from ratios between 1.25 and 4: 900 / 1.25 = 720 and 1400 * 1.25 =
    // 1750, then 4400 / 4 = 1100 and 900 * 4 = 3600.
    const LimitCase cases[] = {
        { { 0, 0, 1600, 900 }, false, { 0, 0, 1600, 900 } },    // within: unchanged
        { { 0, 0, 900, 1400 }, false, { 0, 0, 900, 720 } },     // too tall: lower
        { { 0, 0, 900, 1400 }, true, { 0, 0, 1750, 1400 } },    // too tall by its height: wider
        { { 0, 0, 4400, 900 }, false, { 0, 0, 4400, 1100 } },   // too wide: higher
        { { 0, 0, 4400, 900 }, true, { 0, 0, 3600, 900 } },     // too wide by its height: narrower
        { { 0, 0, 300, 200 }, false, { 0, 0, 800, 500 } },      // below the minimum
    };
    for (const auto& c : cases)
        EXPECT_EQ (EditorSizeLimits::limit (c.asked, c.keepHeight), c.expected) << c.asked.toString();

    // Dragging the left edge keeps the right edge where it was.
    EditorSizeLimits limits;
    const Rect previous { 100, 100, 1600, 900 };
    // Both rectangles end at x = 1700, but this one is square, a ratio of 1 where at least 1.25 is
    // required, so the limiter has to change it.
    auto bounds = Rect (300, 100, 1400, 1400);
    // The flags stand for top, left, bottom and right, in that order. The call rewrites bounds in
    // place, so the checks below read the corrected rectangle.
    limits.checkBounds (bounds, previous, {}, false, true, false, false);
    EXPECT_EQ (bounds.getRight(), previous.getRight());
    // The small allowance absorbs rounding to whole pixels.
    EXPECT_GE (static_cast<double> (bounds.getWidth()) / bounds.getHeight(), EditorSizeLimits::narrowestAspect - 0.01);
}

// Exact pixels make any change of proportion or rounding show up here. The stage is centred, (1600
// - 457) / 2 giving 571, and each side panel stands 32 pixels from it: 539 to 571 on the left,
// 1028 to 1060 on the right.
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
        { "voicingButton", &EditorLayout::voicingButton, { 1370, 20, 112, 32 } },
        { "globalInKnob", &EditorLayout::globalInKnob, { 24, 801, 88, 88 } },
        { "globalInLabel", &EditorLayout::globalInLabel, { 24, 783, 88, 18 } },
        { "globalOutKnob", &EditorLayout::globalOutKnob, { 1488, 801, 88, 88 } },
        { "tunerButton", &EditorLayout::tunerButton, { 184, 809, 56, 56 } },
        { "tunerStrip", &EditorLayout::tunerStrip, { 246, 809, 190, 56 } },
        { "transposeKnob", &EditorLayout::transposeKnob, { 588, 801, 88, 88 } },
        { "capoQualitySwitch", &EditorLayout::capoQualitySwitch, { 542, 813, 44, 49 } },
        { "capoLatencyCaption", &EditorLayout::capoLatencyCaption, { 542, 873, 44, 16 } },
        { "doublerKnob", &EditorLayout::doublerKnob, { 924, 801, 88, 88 } },
        { "imageKnob", &EditorLayout::imageKnob, { 1036, 801, 88, 88 } },
        { "eqButton", &EditorLayout::eqButton, { 1290, 809, 56, 56 } },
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

// The panel gap is 16 here, half of that at the initial size. The latency caption keeps its height
// of 16 although the switch above it shrinks from 44x49 to 31x27.
TEST (EditorLayout, PlacesEveryControlAtTheMinimumSize)
{
    const auto l = EditorLayout::compute (800, 500, stageAspect);
    const Case cases[] = {
        { "stageBounds", &EditorLayout::stageBounds, { 276, 47, 248, 373 } },
        { "recorderPanel", &EditorLayout::recorderPanel, { 50, 118, 210, 231 } },
        { "eqPanel", &EditorLayout::eqPanel, { 540, 118, 210, 231 } },
        { "tunerStrip", &EditorLayout::tunerStrip, { 134, 450, 105, 31 } },
        { "capoQualitySwitch", &EditorLayout::capoQualitySwitch, { 251, 452, 31, 27 } },
        { "capoLatencyCaption", &EditorLayout::capoLatencyCaption, { 251, 482, 31, 16 } },
        { "eqButton", &EditorLayout::eqButton, { 648, 450, 31, 31 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (l.*c.member, c.expected) << c.what << " is " << (l.*c.member).toString();

    // The label is lower than its 10 point font, so the font height cannot be taken from the
    // label's height.
    EXPECT_EQ (l.inputGainLabel.getHeight(), 7);
    EXPECT_FLOAT_EQ (l.stageCaptionFontHeight, 10.0f);
    EXPECT_NEAR (l.footerCaptionFontHeight, 10.4f, 1e-4f);
}

// Skips EditorSizeLimits on purpose: 800 / 1400 is about 0.57, far below the narrowest ratio, and
// compute lays it out without correcting the shape.
TEST (EditorLayout, TallNarrowWindowsKeepTheMinimumWidthsAndOverlapWhichTheLimitsPrevent)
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
    // With x at 12 and a width of 160 the recorder ends at 172, beyond the stage's left edge.
    EXPECT_GT (l.recorderPanel.getRight(), l.stageBounds.getX());
    EXPECT_GT (l.eqPanel.getRight(), 800);
}

// The ratio comes from the caller, so the test passes two thirds itself. The height stays 687, and
// 687 * 2 / 3 gives 458, one pixel wider than with the picture's ratio.
TEST (EditorLayout, WithoutAPictureTheStageIsTwoThirdsAsWideAsHigh)
{
    const auto l = EditorLayout::compute (1600, 900, 0.6666667f);
    EXPECT_EQ (l.stageBounds.getHeight(), 687);
    EXPECT_EQ (l.stageBounds.getWidth(), 458);
}
