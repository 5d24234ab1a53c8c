#pragma once

#include "SignalSupport.h"
#include "app/CorvaneProcessor.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// What the tests of the processor and its face share.
namespace TestSupport
{
// Sets a parameter to a plain value the way a host does.
void setParameter (juce::AudioProcessor& processor, const juce::String& id, float plainValue);
float getParameter (juce::AudioProcessor& processor, const juce::String& id);

// Engages the acoustic chain with every stage doing something: gate, attack
// shaper, exciter, tone, equaliser, compressor, reverb, doubler and capo.
void engageEveryStage (juce::AudioProcessor& processor);

// A layout of inputChannels in and outputChannels out, prepared at the rate.
void prepare (CorvaneProcessor& processor, int inputChannels, int outputChannels,
              double sampleRate = 48000.0, int blockSize = 512);

// Plays blocks of a single click through the processor on a thread of its
// own, as an audio device would, until the object goes.
class PlayingThread
{
public:
    PlayingThread (juce::AudioProcessor& processor, int blockSize);
    ~PlayingThread();

private:
    std::atomic<bool> playing { true };
    std::thread thread;
};

// Hands the component a mouse press at the point, as a click would start.
void pressAt (juce::Component& component, float x, float y);
} // namespace TestSupport
