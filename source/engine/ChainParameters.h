/*
 * Gives the audio thread plain typed reads of live parameter values. The constructor stores a
 * pointer to each value's atomic, and every accessor loads through its pointer at the moment of
 * the call, converting to a switch or whole number where needed. Nothing is cached, so two calls
 * in one block can return different values, and code that needs one value for a whole block has to
 * keep the result.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// The raw (denormalised) parameter values the audio thread reads, looked up
// once at construction so the block callback never searches the tree by name.
class ChainParameters
{
public:
    // The tree owns the values and must outlive this object, which keeps only pointers into it.
    explicit ChainParameters (juce::AudioProcessorValueTreeState& tree);

    // Relaxed order is enough for a lone value: the load is atomic but says nothing about the
    // order in which other parameters changed.
    float inputGainDb() const noexcept       { return inputGain->load (std::memory_order_relaxed); }
    float outputGainDb() const noexcept      { return outputGain->load (std::memory_order_relaxed); }
    // True while the bypass value is above one half; the value is not inverted.
    bool chainEngaged() const noexcept       { return isOn (*bypass); }
    float attackAmount() const noexcept      { return attack->load (std::memory_order_relaxed); }
    float bodyAmount() const noexcept        { return body->load (std::memory_order_relaxed); }
    float brillianceAmount() const noexcept  { return brilliance->load (std::memory_order_relaxed); }
    float airAmount() const noexcept         { return air->load (std::memory_order_relaxed); }
    bool reverbEnabled() const noexcept      { return isOn (*reverbOn); }
    // The cast drops the fraction towards zero: 2.9 reads as 2 and -2.9 as -2.
    int capoSemitones() const noexcept       { return static_cast<int> (capo->load (std::memory_order_relaxed)); }
    bool capoInQuality() const noexcept      { return isOn (*capoQuality); }
    float gateThresholdDb() const noexcept   { return gateThresh->load (std::memory_order_relaxed); }
    float eqVolumeDb() const noexcept        { return eqVol->load (std::memory_order_relaxed); }
    // band must be 0 to 9; the index is not checked.
    float eqBandDb (size_t band) const noexcept { return eqBands[band]->load (std::memory_order_relaxed); }
    float eqGainDb() const noexcept          { return eqGain->load (std::memory_order_relaxed); }
    float compressorPercent() const noexcept { return compAmount->load (std::memory_order_relaxed); }
    float doublerPercent() const noexcept    { return doublerSpread->load (std::memory_order_relaxed); }
    float globalInputDb() const noexcept     { return globalIn->load (std::memory_order_relaxed); }
    float globalOutputDb() const noexcept    { return globalOut->load (std::memory_order_relaxed); }
    float bodyMixPercent() const noexcept    { return bodyMix->load (std::memory_order_relaxed); }

    // Boolean parameters count as true above one half.
    static bool isOn (const std::atomic<float>& value) noexcept { return value.load (std::memory_order_relaxed) > 0.5f; }

private:
    std::atomic<float>* inputGain;
    std::atomic<float>* outputGain;
    std::atomic<float>* bypass;
    std::atomic<float>* attack;
    std::atomic<float>* body;
    std::atomic<float>* brilliance;
    std::atomic<float>* air;
    std::atomic<float>* reverbOn;
    std::atomic<float>* capo;
    std::atomic<float>* capoQuality;
    std::atomic<float>* gateThresh;
    std::atomic<float>* eqVol;
    std::array<std::atomic<float>*, 10> eqBands;
    std::atomic<float>* eqGain;
    std::atomic<float>* compAmount;
    std::atomic<float>* doublerSpread;
    std::atomic<float>* globalIn;
    std::atomic<float>* globalOut;
    std::atomic<float>* bodyMix;
};
