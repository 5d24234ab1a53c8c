#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>

// What every wrapper asks for: a processor whose editor is the full board.
TEST (PluginEntry, ProcessorMakesAFullSizeBoard)
{
    const std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_TRUE (processor->hasEditor());
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1600);
    EXPECT_EQ (editor->getHeight(), 900);
}
