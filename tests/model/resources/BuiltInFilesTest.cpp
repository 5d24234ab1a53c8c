/*
 * Checks the model and the impulse response embedded in the program, and what a starting processor
 * does with them. The first tests prepare the program folder, construct a processor and compare
 * the files, paths and saved state it leaves behind. The others take the embedded bytes apart,
 * walking the WAV chunks by hand and parsing the model's JSON. The tests that start a processor
 * share one folder, so each has to cope with what another left there and clear away what would
 * block it.
 */
#include "engine/CorvaneProcessor.h"
#include "model/dsp/WavReader.h"
#include "model/resources/EmbeddedResources.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace
{
// Must name the folder the processor itself writes to, or the tests would prepare and inspect the
// wrong one.
juce::File programFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Corvane");
}

juce::MemoryBlock resource (const char* name)
{
    int size = 0;
    const auto* data = findResource (name, size);
    return { data, static_cast<size_t> (size) };
}

// A file that cannot be read gives an empty block, which then differs from the embedded bytes in
// the comparison.
juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// Takes the state the way a host would, as a binary block, and unpacks the XML from it. The result
// is null if the block holds no such XML, so test it before use.
std::unique_ptr<juce::XmlElement> stateOf (CorvaneProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

// Reads four bytes without a bounds check; the caller keeps offset + 4 within the block.
std::uint32_t le32At (const juce::MemoryBlock& bytes, size_t offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + offset);
}

// The length is given because the four characters have no terminating zero.
std::string idAt (const juce::MemoryBlock& bytes, size_t offset)
{
    return { static_cast<const char*> (bytes.getData()) + offset, 4 };
}
} // namespace

// The tests run with HOME in a temporary folder, so the program folder is ours.
TEST (BuiltInFiles, EveryStartRewritesTheModelAndTheResponse)
{
    const auto folder = programFolder();
    ASSERT_TRUE (folder.createDirectory());
    const auto model = folder.getChildFile ("model3.nam");
    const auto response = folder.getChildFile ("ir.wav");
    const auto other = folder.getChildFile ("notes.txt");
    // The wrong contents have to be in place before the processor is constructed, since its
    // constructor does the rewriting.
    ASSERT_TRUE (model.replaceWithText ("edited by hand"));
    ASSERT_TRUE (response.replaceWithText ("RIFF, but not really"));
    ASSERT_TRUE (other.replaceWithText ("left alone"));

    CorvaneProcessor processor;

    EXPECT_EQ (contentOf (model), resource ("model3_nam"));
    EXPECT_EQ (contentOf (response), resource ("ir_wav"));
    EXPECT_EQ (other.loadFileAsString(), "left alone");

    // The response is waiting to be played; the model has no reader.
    EXPECT_EQ (processor.getIrPath(), response.getFullPathName());
    EXPECT_EQ (processor.getModelPath(), "");

    juce::String whyNot;
    // The file was written intact, but no parser is registered for its architecture, so loading it
    // by hand fails with the same reason.
    EXPECT_FALSE (processor.loadModel (model.getFullPathName(), whyNot));
    EXPECT_EQ (whyNot, "No config parser registered for architecture: WaveNet");
    EXPECT_TRUE (processor.loadImpulseResponse (response.getFullPathName(), whyNot)) << whyNot;

    const auto state = stateOf (processor);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getStringAttribute ("irFile"), response.getFullPathName());
    // An absent attribute also reads as "", so its presence is checked separately.
    EXPECT_TRUE (state->hasAttribute ("namModel"));
    EXPECT_EQ (state->getStringAttribute ("namModel"), "");
}

TEST (BuiltInFiles, AnUnwritableFileStillLetsTheProcessorStart)
{
    // A folder (not empty, so it cannot simply be replaced) where the model
    // file should be: the write fails quietly, the load fails, and the
    // response is still written and loaded.
    const auto folder = programFolder();
    ASSERT_TRUE (folder.createDirectory());
    const auto model = folder.getChildFile ("model3.nam");
    // An earlier start may have left a regular file here, and a folder cannot be created over it.
    model.deleteFile();
    ASSERT_TRUE (model.createDirectory());
    ASSERT_TRUE (model.getChildFile ("inside.txt").replaceWithText ("occupied"));

    {
        // The inner scope ends the processor before the folder is removed.
        CorvaneProcessor processor;
        EXPECT_TRUE (model.isDirectory());
        EXPECT_EQ (processor.getModelPath(), "");
        EXPECT_EQ (processor.getIrPath(), folder.getChildFile ("ir.wav").getFullPathName());
    }
    // Left in place, the folder would keep the other test from writing its text to model3.nam.
    ASSERT_TRUE (model.deleteRecursively());
}

TEST (BuiltInFiles, ResponseIsHalfASecondOf24BitMonoBehindAJunkChunk)
{
    const auto bytes = resource ("ir_wav");
    ASSERT_GT (bytes.getSize(), 12u);
    EXPECT_EQ (idAt (bytes, 0), "RIFF");
    // The RIFF size leaves out its own eight bytes of id and size.
    EXPECT_EQ (le32At (bytes, 4), bytes.getSize() - 8);
    EXPECT_EQ (idAt (bytes, 8), "WAVE");

    std::vector<std::string> chunkIds;
    size_t dataSize = 0;
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE". The condition makes sure a whole
    // 8-byte chunk header is left before it is read.
    for (size_t offset = 12; offset + 8 <= bytes.getSize();)
    {
        const auto id = idAt (bytes, offset);
        const auto size = le32At (bytes, offset + 4);
        chunkIds.push_back (id);
        if (id == "JUNK")
        {
            EXPECT_EQ (size, 64u);
        }
        if (id == "fmt ")
        {
            // Skips the chunk header, so the offsets below count from the start of the format
            // fields. Block align is one channel of 24 bits, or 3 bytes.
            const auto* format = static_cast<const char*> (bytes.getData()) + offset + 8;
            EXPECT_EQ (juce::ByteOrder::littleEndianShort (format), 1);      // PCM
            EXPECT_EQ (juce::ByteOrder::littleEndianShort (format + 2), 1);  // mono
            EXPECT_EQ (juce::ByteOrder::littleEndianInt (format + 4), 44100u);
            EXPECT_EQ (juce::ByteOrder::littleEndianShort (format + 12), 3); // block align
            EXPECT_EQ (juce::ByteOrder::littleEndianShort (format + 14), 24);
        }
        if (id == "data")
            dataSize = size;
        // Chunks are padded to an even length and the size field does not count the pad byte, so a
        // size of 5 advances by 14.
        offset += 8 + size + (size & 1);
    }
    // At least one chunk follows the data, which gives the reader something to stop before.
    ASSERT_GE (chunkIds.size(), 4u);
    EXPECT_EQ (chunkIds[0], "JUNK");
    EXPECT_EQ (chunkIds[1], "fmt ");
    EXPECT_EQ (chunkIds[2], "data");
    // 66150 bytes at 3 bytes a sample are 22050 samples, half a second at 44100 Hz.
    EXPECT_EQ (dataSize, 66150u);

    // The program's own reader agrees, and stops at the data chunk.
    const TestSupport::ScratchFolder scratch;
    const auto file = scratch.file ("ir-check.wav");
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    std::vector<float> samples;
    double sampleRate = 0.0;
    EXPECT_EQ (dsp::loadWav (file.getFullPathName().toStdString(), samples, sampleRate), dsp::WavLoadResult::Success);
    EXPECT_EQ (samples.size(), 22050u);
    EXPECT_EQ (sampleRate, 44100.0);
}

TEST (BuiltInFiles, ModelFileHasTheDocumentedLayout)
{
    const auto bytes = resource ("model3_nam");
    // Parsed from a begin and an end pointer, since the block is not a terminated string.
    const auto model = nlohmann::json::parse (static_cast<const char*> (bytes.getData()),
                                              static_cast<const char*> (bytes.getData()) + bytes.getSize());
    EXPECT_EQ (model.at ("version"), "0.5.4");
    EXPECT_EQ (model.at ("architecture"), "WaveNet");
    EXPECT_EQ (model.at ("weights").size(), 13802u);
    EXPECT_EQ (model.at ("sample_rate"), 48000);
    EXPECT_NEAR (model.at ("metadata").at ("loudness").get<double>(), -24.08, 0.01);
    // Checked for presence alone; their values are left open.
    for (const auto* key : { "gain", "date", "training" })
        EXPECT_TRUE (model.at ("metadata").contains (key)) << key;

    const auto& layers = model.at ("config").at ("layers");
    // Fatal, because both layers are indexed below.
    ASSERT_EQ (layers.size(), 2u);
    EXPECT_EQ (layers[0].at ("channels"), 16);
    EXPECT_EQ (layers[1].at ("channels"), 8);
    EXPECT_EQ (layers[1].at ("dilations").size(), 10u);
    // "head" has to be present and null: at() throws if the key is missing.
    EXPECT_TRUE (model.at ("config").at ("head").is_null());
    EXPECT_DOUBLE_EQ (model.at ("config").at ("head_scale").get<double>(), 0.02);
}
