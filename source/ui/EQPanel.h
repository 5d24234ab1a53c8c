#pragma once

#include "ui/EQHorizFreqLnf.h"
#include "ui/EQVertVolLnf.h"
#include "ui/FineDragSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// The graphic equaliser's card: seven band faders (200 Hz to 12.8 kHz) and
// the equaliser's volume and gain, bound to their parameters.
class EQPanel final : public juce::Component
{
public:
    EQPanel();
    ~EQPanel() override;

    static constexpr int numBands = 7;

    struct Layout
    {
        int headerHeight = 0, bandTop = 0, columnWidth = 0, bandWidth = 0, bandPad = 0, bandHeight = 0;
        std::array<juce::Rectangle<int>, numBands> bands;
        juce::Rectangle<int> volumeRow, gainRow;
    };
    static Layout computeLayout (int width, int height);

    // Binds the faders to the equaliser parameters (once, after construction).
    void attachToParameters (juce::AudioProcessorValueTreeState& parameters);
    void setControlsEnabled (bool enabled);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    using Attachment = juce::SliderParameterAttachment;

    EQHorizFreqLnf freqLnf;
    EQVertVolLnf volLnf;
    std::array<FineDragSlider, numBands> bandSliders;
    FineDragSlider volSlider, gainSlider;
    std::array<std::unique_ptr<Attachment>, numBands> bandAttachments;
    std::unique_ptr<Attachment> volAttachment, gainAttachment;
    juce::Typeface::Ptr typeface;
    std::unique_ptr<juce::Drawable> eqIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQPanel)
};
