/*
 * Turns a strip of joined radio buttons into a choice of capture source. Wording, button and
 * source share one index, so the three arrays must keep the same order and length. The lit button
 * is the only store of the choice here: a click reports it through onSourceChosen, setSource
 * changes it silently and getSource reads it back.
 */
#include "ui/CaptureSourceSelector.h"

#include "ui/PanelStyle.h"

namespace
{
struct Choice
{
    const char* text;
    const char* title;
    const char* tooltip;
};

// In the order of the sources.
constexpr Choice choices[] = {
    { "Microphone", "Capture with a microphone",
      "Match the image to a microphone in front of your guitar, on input 2" },
    { "Fit to steel", "Fit to a steel-string acoustic",
      "No microphone: fit the image from your pickup alone to a steel-string acoustic's sound" },
    { "Fit to nylon", "Fit to a nylon-string guitar",
      "No microphone: fit the image from your pickup alone to a nylon-string classical guitar's sound" },
};

// Not 0, which means no group to JUCE; a group covers only buttons with the same parent.
constexpr int radioGroup = 2;
} // namespace

CaptureSourceSelector::CaptureSourceSelector()
{
    setTitle ("What the image is matched to");
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& button = buttons[i];
        PanelStyle::styleButton (button, choices[i].title, choices[i].tooltip);
        button.setButtonText (choices[i].text);
        button.setClickingTogglesState (true);
        button.setRadioGroupId (radioGroup);
        // One strip: the inner edges meet square.
        const auto first = i == 0, last = i + 1 == buttons.size();
        button.setConnectedEdges ((first ? 0 : juce::Button::ConnectedOnLeft) | (last ? 0 : juce::Button::ConnectedOnRight));
        button.onClick = [this, i]
        {
            // In a radio group the button being switched off gets its click callback too, so only
            // the lit one may report.
            if (buttons[i].getToggleState() && onSourceChosen)
                onSourceChosen (sources[i]);
        };
        addAndMakeVisible (button);
    }
    setSource (Source::microphone);
}

void CaptureSourceSelector::setSource (Source source)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (sources[i] == source)
            buttons[i].setToggleState (true, juce::dontSendNotification);
}

CaptureSourceSelector::Source CaptureSourceSelector::getSource() const noexcept
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].getToggleState())
            return sources[i];
    return Source::microphone;
}

void CaptureSourceSelector::resized()
{
    // Equal thirds; a pixel of overlap hides the double line where two meet.
    const auto width = static_cast<float> (getWidth()) / static_cast<float> (buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        // Neighbours round the same multiple, so no gap opens between them: 200 wide gives edges
        // 0, 67, 133 and 200, and with the overlap widths of 68, 67 and 67.
        const auto left = juce::roundToInt (width * static_cast<float> (i));
        const auto right = juce::roundToInt (width * static_cast<float> (i + 1));
        buttons[i].setBounds (left, 0, right - left + (i + 1 < buttons.size() ? 1 : 0), getHeight());
    }
}
