/*
 * Lays out and paints the recorder card and passes button clicks on to callbacks that its owner
 * sets. State flows the other way through the setters, which forward it to the screen, and
 * recording also lights the record button. Resizing stores a computed layout that both the child
 * bounds and the card's painting use, so the two agree.
 */
#include "ui/AdvancedRecorderPanel.h"

#include "ui/EmbeddedFonts.h"
#include "ui/Palette.h"
#include "ui/PanelIcon.h"

AdvancedRecorderPanel::AdvancedRecorderPanel()
    : typeface (EmbeddedFonts::montserratSemiBold()), micIcon (loadPanelIcon ("mic_svg"))
{
    recordButton.kind = NeuButton::record;
    pauseButton.kind = NeuButton::pause;
    stopButton.kind = NeuButton::stop;
    addAndMakeVisible (screen);

    struct Wiring
    {
        juce::Button* button;
        // A pointer to the member, not a copy of the callback: the owner can set or replace it
        // after construction, and the click handler looks it up each time.
        std::function<void()> AdvancedRecorderPanel::*callback;
        const char* title;
        const char* tooltip;
    };
    const Wiring buttons[] = {
        { &recordButton, &AdvancedRecorderPanel::onRecord, "Record", "Start a take (24-bit WAV of what you hear)" },
        { &pauseButton, &AdvancedRecorderPanel::onPause, "Pause", "Pause or resume the take" },
        { &stopButton, &AdvancedRecorderPanel::onStop, "Stop", "Stop and save the take" },
        { &folderButton, &AdvancedRecorderPanel::onChooseFolder, "Choose save folder", "Choose the folder takes go to" },
    };
    for (const auto& [button, callback, title, tooltip] : buttons)
    {
        button->setTitle (title);
        button->setTooltip (tooltip);
        // The table is local to the constructor, so the member pointer is captured by value. An
        // unset callback makes the click do nothing.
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
    l.corner = cardCorner (height);
    l.headerHeight = cardHeaderHeight (height);
    // The screen takes 32 percent of the card's height but at least 38 pixels: 96 for a height of
    // 300, 38 for a height of 100.
    l.display = { 8, l.headerHeight + 22, width - 16, juce::jmax (height * 32 / 100, 38) };

    // Three transport buttons 5 pixels apart, the folder button under them.
    const auto rowY = l.display.getBottom() + 14;
    // The limits apply whatever height is left, so a short card still gets buttons of 34 pixels
    // and a tall one none above 60.
    const auto buttonHeight = juce::jlimit (34, 60, (height - rowY - 22) * 55 / 100);
    // The 26 pixels are two margins of 8 and two gaps of 5. A width of 200 gives buttons of 58,
    // starting at 8, 71 and 134; the last ends at 192, 8 short of the edge.
    const auto buttonWidth = (width - 26) / 3;
    l.recordButton = { 8, rowY, buttonWidth, buttonHeight };
    l.pauseButton = { buttonWidth + 13, rowY, buttonWidth, buttonHeight };
    l.stopButton = { 2 * buttonWidth + 18, rowY, buttonWidth, buttonHeight };
    l.folderButton = { 8, rowY + 14 + buttonHeight, width - 16, buttonHeight };
    return l;
}

void AdvancedRecorderPanel::setRecording (bool isRecording)
{
    // Repeated calls with the same state cause no repaint.
    if (isRecording == recording)
        return;
    recording = isRecording;
    recordButton.lit = isRecording;
    recordButton.repaint();
    screen.setRecording (isRecording);
}

void AdvancedRecorderPanel::setStatus (const juce::String& text, juce::Colour colour)
{
    screen.setStatus (text, colour);
}

void AdvancedRecorderPanel::setTime (const juce::String& text)
{
    screen.setTime (text);
}

void AdvancedRecorderPanel::setLevels (std::vector<float> newLevels)
{
    screen.setLevels (std::move (newLevels));
}

void AdvancedRecorderPanel::setDestination (const juce::String& folderName)
{
    screen.setDestination (folderName);
}

void AdvancedRecorderPanel::setMessage (const juce::String& text, bool isError)
{
    screen.setMessage (text, isError);
}

void AdvancedRecorderPanel::resized()
{
    layout = computeLayout (getWidth(), getHeight());
    screen.setBounds (layout.display);
    recordButton.setBounds (layout.recordButton);
    pauseButton.setBounds (layout.pauseButton);
    stopButton.setBounds (layout.stopButton);
    folderButton.setBounds (layout.folderButton);
}

// Draws only what follows from the size, the layout, the typeface and the icon. The recording
// state, time and levels belong to the child components, so a change in them needs no new card
// picture.
void AdvancedRecorderPanel::paintCard (juce::Graphics& g) const
{
    const auto width = static_cast<float> (getWidth()), height = static_cast<float> (getHeight());
    const auto header = static_cast<float> (layout.headerHeight);
    const auto corner = layout.corner;

    g.setColour (Palette::cream);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, corner);

    // Only the top corners are rounded, to match the card's. The square lower edge lies one corner
    // radius below the header height.
    juce::Path band;
    band.addRoundedRectangle (0.0f, 0.0f, width, header + corner, corner, corner, true, true, false, false);
    g.setColour (Palette::darkBrown);
    g.fillPath (band);
    paintPanelTitle (g, micIcon.get(), "Recorder", typeface, getWidth(), header);

    // The screen's rim; the screen covers the rest.
    const auto d = layout.display.toFloat();
    // The rim shows 2 pixels on each side of the screen. On a card narrower than 12 pixels the
    // width would turn negative, hence the floor of 0.
    g.setColour (juce::Colour (0xFFD4CFAE));
    g.fillRoundedRectangle (d.getX() - 2.0f, d.getY() - 2.0f, juce::jmax (d.getWidth() + 4.0f, 0.0f),
                            juce::jmax (d.getHeight() + 4.0f, 0.0f), 7.0f);

    paintCardOutline (g, getWidth(), getHeight(), corner);
}

void AdvancedRecorderPanel::paint (juce::Graphics& g)
{
    card.draw (g, 0, getLocalBounds(), [this] (juce::Graphics& pictureGraphics) { paintCard (pictureGraphics); });
}
