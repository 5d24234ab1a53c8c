#include "ui/AdvancedRecorderPanel.h"

#include "ui/EmbeddedFonts.h"
#include "ui/PanelIcon.h"

namespace
{
const juce::Colour cream { 0xFFF2F0D5 };
const juce::Colour darkBrown { 0xFF340A0D };

juce::Rectangle<int> truncated (float x, float y, float width, float height)
{
    return { static_cast<int> (x), static_cast<int> (y), static_cast<int> (width), static_cast<int> (height) };
}
} // namespace

AdvancedRecorderPanel::AdvancedRecorderPanel()
    : typeface (EmbeddedFonts::montserratSemiBold()), micIcon (loadPanelIcon ("mic_svg"))
{
    recordButton.kind = NeuButton::record;
    pauseButton.kind = NeuButton::pause;
    stopButton.kind = NeuButton::stop;

    const std::pair<juce::Button*, std::function<void()> AdvancedRecorderPanel::*> buttons[] = {
        { &recordButton, &AdvancedRecorderPanel::onRecord },
        { &pauseButton, &AdvancedRecorderPanel::onPause },
        { &stopButton, &AdvancedRecorderPanel::onStop },
        { &folderButton, &AdvancedRecorderPanel::onChooseFolder },
    };
    for (const auto& [button, callback] : buttons)
    {
        button->onClick = [this, callback = callback]
        {
            if (this->*callback)
                (this->*callback)();
        };
        addAndMakeVisible (*button);
    }
}

AdvancedRecorderPanel::Layout AdvancedRecorderPanel::computeLayout (int width, int height)
{
    Layout l;
    l.corner = juce::jlimit (6.0f, 14.0f, 0.04f * static_cast<float> (height));
    l.headerHeight = juce::jlimit (32, 48, height * 14 / 100);
    l.display = { 8, l.headerHeight + 22, width - 16, juce::jmax (height * 32 / 100, 38) };

    // Three transport buttons 5 pixels apart, the folder button under them.
    const auto rowY = l.display.getBottom() + 14;
    const auto buttonHeight = juce::jlimit (34, 60, (height - rowY - 22) * 55 / 100);
    const auto buttonWidth = (width - 26) / 3;
    l.recordButton = { 8, rowY, buttonWidth, buttonHeight };
    l.pauseButton = { buttonWidth + 13, rowY, buttonWidth, buttonHeight };
    l.stopButton = { 2 * buttonWidth + 18, rowY, buttonWidth, buttonHeight };
    l.folderButton = { 8, rowY + 14 + buttonHeight, width - 16, buttonHeight };
    return l;
}

void AdvancedRecorderPanel::setRecording (bool isRecording)
{
    recording = isRecording;
    recordButton.lit = isRecording;
    recordButton.repaint();
    repaint();
}

void AdvancedRecorderPanel::resized()
{
    const auto l = computeLayout (getWidth(), getHeight());
    recordButton.setBounds (l.recordButton);
    pauseButton.setBounds (l.pauseButton);
    stopButton.setBounds (l.stopButton);
    folderButton.setBounds (l.folderButton);
}

void AdvancedRecorderPanel::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth()), height = static_cast<float> (getHeight());
    const auto l = computeLayout (getWidth(), getHeight());
    const auto header = static_cast<float> (l.headerHeight);

    g.setColour (cream);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, l.corner);

    juce::Path band;
    band.addRoundedRectangle (0.0f, 0.0f, width, header + l.corner, l.corner, l.corner, true, true, false, false);
    g.setColour (darkBrown);
    g.fillPath (band);
    paintPanelTitle (g, micIcon.get(), "Recorder", typeface, getWidth(), header);

    const auto d = l.display.toFloat();
    displayBounds = l.display;

    g.setColour (juce::Colour (0xFFD4CFAE));
    g.fillRoundedRectangle (d.getX() - 2.0f, d.getY() - 2.0f, juce::jmax (d.getWidth() + 4.0f, 0.0f),
                            juce::jmax (d.getHeight() + 4.0f, 0.0f), 7.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF221414), d.getCentreX(), d.getY(),
                                             juce::Colour (0xFF100808), d.getCentreX(), d.getBottom(), false));
    g.fillRoundedRectangle (d, 5.0f);

    {
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (l.display);
        g.setColour (juce::Colour (0x14000000));
        for (auto y = l.display.getY(); y < l.display.getBottom(); y += 3)
            g.fillRect (l.display.getX(), y, l.display.getWidth(), 1);
    }

    const auto font = [this] (float fontHeight)
    { return (typeface != nullptr ? juce::Font (typeface) : juce::Font()).withHeight (fontHeight); };

    // Status pill in the screen's top-right corner; only a running recording glows.
    const auto pillHeight = juce::jlimit (14.0f, 20.0f, 0.22f * d.getHeight());
    const auto pad = juce::jmax (0.6f * pillHeight, 6.0f);
    const auto pillFont = font (0.58f * pillHeight);
    const auto pillWidth = 2.0f * pad + pillFont.getStringWidthFloat (statusText);
    const auto pillX = d.getRight() - pillWidth - 4.0f, pillY = d.getY() + 4.0f;
    const auto glowing = statusText == "RECORDING";
    if (glowing)
    {
        g.setColour (statusColour.withAlpha (static_cast<juce::uint8> (0x2E)));
        g.fillRoundedRectangle (pillX - 2.0f, pillY - 2.0f, pillWidth + 4.0f, pillHeight + 4.0f, pillHeight / 2.0f + 2.0f);
    }
    g.setColour (juce::Colour (glowing ? 0xFF3A1010 : 0xFF2A1818));
    g.fillRoundedRectangle (pillX, pillY, pillWidth, pillHeight, pillHeight / 2.0f);
    g.setColour (juce::Colour (0x12FFFFFF));
    g.fillRoundedRectangle (pillX + 1.0f, pillY + 1.0f, pillWidth - 2.0f, 0.4f * pillHeight, 0.4f * pillHeight);
    g.setColour (statusColour);
    g.setFont (pillFont);
    g.drawText (statusText, juce::Rectangle<float> (pillX, pillY, pillWidth, pillHeight), juce::Justification::centred, false);

    if (! levels.empty())
    {
        const juce::Rectangle<float> inner (d.getX() + 3.0f, d.getY() + 3.0f, juce::jmax (d.getWidth() - 6.0f, 0.0f),
                                            juce::jmax (d.getHeight() - 6.0f, 0.0f));
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (inner.toNearestInt());
        const auto centreY = inner.getY() + inner.getHeight() / 2.0f;
        const auto maxHalf = 0.48f * inner.getHeight();
        const auto barColour = juce::Colour (recording ? 0xFFCC3333 : 0xFF5A3A3A);
        for (size_t i = 0; i < levels.size() && static_cast<int> (i) < l.display.getWidth(); ++i)
        {
            const auto v = juce::jlimit (0.0f, 1.0f, levels[i]);
            const auto half = v * maxHalf < 0.5f ? 0.5f : juce::jmin (v * maxHalf, maxHalf);
            g.setColour (barColour.withAlpha (juce::jlimit (0.0f, 1.0f, 3.0f * v) * 0.4f + 0.2f));
            g.fillRect (juce::Rectangle<float> (inner.getX() + static_cast<float> (i), centreY - half, 1.0f, 2.0f * half));
        }
    }

    g.setColour (juce::Colour (recording ? 0xFFCC3333 : 0xFFA66B37));
    g.setFont (font (juce::jlimit (16.0f, 36.0f, 0.44f * d.getHeight())));
    g.drawText (timeText, d, juce::Justification::centred, false);

    // The footer names the format the recorder writes.
    const auto footerHeight = juce::jlimit (7.0f, 10.0f, 0.16f * d.getHeight());
    const auto rowTop = d.getBottom() - 2.0f * footerHeight;
    g.setColour (juce::Colour (0xFF7A6060));
    g.setFont (font (footerHeight));
    g.drawText ("WAV 24-bit", truncated (d.getX() + 6.0f, rowTop, d.getWidth() / 2.0f, 1.4f * footerHeight),
                juce::Justification::centredLeft, true);
    g.drawText ("Recordings", truncated (d.getX(), rowTop, d.getWidth() - 6.0f, 1.4f * footerHeight),
                juce::Justification::centredRight, true);

    g.setColour (juce::Colour (0xFFD4CFBA));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height - 1.0f, 0.0f), l.corner, 1.0f);
}
