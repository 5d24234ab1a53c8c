/*
 * Drives an audio processor and its components as a host, an audio device and a mouse would.
 * Parameters are found by id and set in plain units, prepare fixes the bus layout and rate, and
 * PlayingThread then calls processBlock until it is destroyed. A processor given to PlayingThread
 * must outlive it, as the thread holds a reference.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace TestSupport
{
void setParameter (juce::AudioProcessor& processor, const juce::String& id, float plainValue)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ranged != nullptr && ranged->getParameterID() == id)
        {
            // Hosts speak in values from 0 to 1, so the plain value is mapped through the
            // parameter's own range first.
            ranged->setValueNotifyingHost (ranged->convertTo0to1 (plainValue));
            return;
        }

    ADD_FAILURE() << "no parameter " << id;
}

float getParameter (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ranged != nullptr && ranged->getParameterID() == id)
            return ranged->convertFrom0to1 (ranged->getValue());

    ADD_FAILURE() << "no parameter " << id;
    return 0.0f;
}

void engageEveryStage (juce::AudioProcessor& processor)
{
    // Each id goes through setParameter, so one the processor lacks fails the test instead of
    // leaving a stage idle unnoticed.
    setParameter (processor, "bypass", 1.0f);
    setParameter (processor, "gate_thresh", -60.0f);
    setParameter (processor, "attack", 0.8f);
    setParameter (processor, "brilliance", 0.8f);
    setParameter (processor, "eq_2k", 5.0f);
    setParameter (processor, "comp_amount", 60.0f);
    setParameter (processor, "reverbOn", 1.0f);
    setParameter (processor, "air", 0.6f);
    setParameter (processor, "doubler_spread", 30.0f);
    setParameter (processor, "capo", -3.0f);
}

void prepare (CorvaneProcessor& processor, int inputChannels, int outputChannels, double sampleRate, int blockSize)
{
    const auto setFor = [] (int channels)
    { return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(); };

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (setFor (inputChannels));
    layout.outputBuses.add (setFor (outputChannels));
    // The layout is set before preparing, so prepareToPlay sees the final channel counts. If it is
    // refused, the assertion leaves only this function, with the processor unprepared.
    ASSERT_TRUE (processor.setBusesLayout (layout));

    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

PlayingThread::PlayingThread (juce::AudioProcessor& processor, int blockSize)
    : thread ([this, &processor, blockSize]
              {
                  // processBlock works in place, so the block needs the larger of the two channel
                  // counts.
                  juce::AudioBuffer<float> block (juce::jmax (processor.getTotalNumInputChannels(),
                                                              processor.getTotalNumOutputChannels()), blockSize);
                  juce::MidiBuffer midi;
                  while (playing)
                  {
                      // The block still holds the previous output, so it is cleared before the
                      // click is written. Sample index 3 requires a blockSize of at least 4.
                      block.clear();
                      block.setSample (0, 3, 0.5f);
                      processor.processBlock (block, midi);
                      std::this_thread::yield();
                  }
              })
{
}

PlayingThread::~PlayingThread()
{
    // The flag must fall before the join, or the loop would never end. It is declared before the
    // thread, so it is already set when the loop first reads it.
    playing = false;
    thread.join();
}

void pressAt (juce::Component& component, float x, float y)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, {}, 0.0f, 0.0f, 0.0f,
                                  0.0f, 0.0f, &component, &component, now, { x, y }, now, 1, false);
    // mouseDown is called directly, so no hit test takes place and the point is in the component's
    // own coordinates.
    component.mouseDown (event);
}
} // namespace TestSupport
