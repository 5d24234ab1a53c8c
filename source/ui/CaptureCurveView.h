#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// What a capture found, drawn: the body image's magnitude from 20 Hz to
// 20 kHz on a log axis (+-18 dB, the image's limits), and under it how well
// the two recordings agree in each octave band, a bar from 0 to 1 coloured
// by the verdict's thresholds. Empty, it says what will show there. An
// image fitted without a microphone has no agreement to show: the curve
// then takes the whole height.
class CaptureCurveView final : public juce::Component
{
public:
    CaptureCurveView();

    static constexpr double lowestHz = 20.0, highestHz = 20000.0;
    static constexpr float rangeDb = 18.0f;

    // The curve (dB on frequencies) and the coherence per octave band (of
    // bandCentresHz). Points outside the axes are left out.
    void show (std::vector<double> frequenciesHz, std::vector<double> curveDb, std::vector<double> octaveCoherence,
               std::vector<int> bandCentresHz);
    void clear();
    bool hasCurve() const noexcept { return ! curveDb.empty(); }
    // Whether the agreement per octave has its row (on by default).
    void setShowsAgreement (bool shows);
    bool showsAgreement() const noexcept { return agreementShown; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    float xOf (double hertz) const noexcept;
    float yOf (double db) const noexcept;
    void rebuildPath();

    std::vector<double> frequenciesHz, curveDb, coherence;
    std::vector<int> centresHz;
    juce::Rectangle<float> graph, bars;
    juce::Path curvePath;
    bool agreementShown = true;
};
