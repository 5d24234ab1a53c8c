#pragma once

#include "capture/CaptureSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// What a take is matched to, chosen before it starts: a microphone on
// input 2, or a built-in acoustic the image is fitted to from the pickup
// alone. Three buttons joined into one strip, the chosen one lit copper.
class CaptureSourceSelector final : public juce::Component
{
public:
    using Source = CaptureSession::Source;

    CaptureSourceSelector();

    // Called when the player picks another source.
    std::function<void (Source)> onSourceChosen;

    // Lights the source shown, without calling back.
    void setSource (Source source);
    Source getSource() const noexcept;

    void resized() override;

private:
    static constexpr std::array sources { Source::microphone, Source::steelAcoustic, Source::nylonAcoustic };
    std::array<juce::TextButton, sources.size()> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CaptureSourceSelector)
};
