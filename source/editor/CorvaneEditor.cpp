#include "editor/CorvaneEditor.h"
#include "engine/CorvaneProcessor.h"

namespace
{
constexpr int defaultWidth = 1600;
constexpr int defaultHeight = 900;
const juce::Colour cream { 0xFFF2F0D5 };
const juce::Colour darkBrown { 0xFF340A0D };
const juce::Colour gold { 0xFFD9B88F };
} // namespace

CorvaneEditor::CorvaneEditor (CorvaneProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit)
{
    setSize (defaultWidth, defaultHeight);
}

CorvaneEditor::~CorvaneEditor() = default;

void CorvaneEditor::paint (juce::Graphics& g)
{
    g.fillAll (darkBrown);

    auto area = getLocalBounds().toFloat();
    g.setColour (gold);
    g.setFont (juce::Font (area.getHeight() * 0.12f, juce::Font::bold));
    g.drawText ("Tambrel", area.removeFromTop (area.getHeight() * 0.55f), juce::Justification::centredBottom);

    g.setColour (cream);
    g.setFont (juce::Font (area.getHeight() * 0.06f));
    g.drawText ("Acoustic guitar voice", area, juce::Justification::centredTop);
}

void CorvaneEditor::resized()
{
}
