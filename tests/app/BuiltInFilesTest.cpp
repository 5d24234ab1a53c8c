/*
 * Starts processors against different states of the program folder and checks which files they
 * leave there, what they play and what they report. Constructing a CorvaneProcessor is what writes
 * the built-in files, so each scene is set up on disk before the constructor runs. The folder is
 * shared by the tests, and those that block it clear the obstacle before they end. The remaining
 * tests compare decoding from memory with decoding from files, and walk through the embedded WAV
 * and JSON bytes directly.
 */
#include "app/CorvaneProcessor.h"
#include "io/WavReader.h"
#include "app/BuiltInFiles.h"
#include "engine/BodyImage.h"
#include "io/ResponseFile.h"
#include "model/resources/EmbeddedResources.h"
#include "TestSupport.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace
{
juce::File programFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Corvane");
}

juce::MemoryBlock resource (const char* name)
{
    // findResource fills in the size, so it has to run before the block is built from pointer and
    // size.
    int size = 0;
    const auto* data = findResource (name, size);
    return { data, static_cast<size_t> (size) };
}

juce::MemoryBlock contentOf (const juce::File& file)
{
    // The result of the load is not looked at: a file that cannot be read gives an empty block,
    // and the comparison with the resource then fails.
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// Null when the block does not hold XML in JUCE's binary form, so callers check the result before
// reading attributes.
std::unique_ptr<juce::XmlElement> stateOf (CorvaneProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

// RIFF stores its numbers little-endian. Nothing is checked against the block's size: the caller
// makes sure that four bytes follow the offset.
std::uint32_t le32At (const juce::MemoryBlock& bytes, size_t offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + offset);
}

// Chunk ids have no terminator, so the length of 4 is passed explicitly.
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
    // Both built-in names get wrong contents, so matching bytes later can only come from a
    // rewrite. The third file shows that the rewrite keeps to its own names.
    ASSERT_TRUE (model.replaceWithText ("edited by hand"));
    ASSERT_TRUE (response.replaceWithText ("RIFF, but not really"));
    ASSERT_TRUE (other.replaceWithText ("left alone"));

    CorvaneProcessor processor;

    EXPECT_EQ (contentOf (model), resource ("model3_nam"));
    EXPECT_EQ (contentOf (response), resource ("ir_wav"));
    EXPECT_EQ (other.loadFileAsString(), "left alone");

    // The response is waiting to be played; the model has no reader.
    EXPECT_EQ (processor.voicing().getIrPath(), response.getFullPathName());
    EXPECT_EQ (processor.voicing().getModelPath(), "");

    juce::String whyNot;
    // The copy on disk is complete, as compared above, yet loading it by hand fails with the
    // parser's own message. The failed load must also leave the model path empty, which the saved
    // state shows below.
    EXPECT_FALSE (processor.voicing().loadModel (model.getFullPathName(), whyNot));
    EXPECT_EQ (whyNot, "No config parser registered for architecture: WaveNet");
    EXPECT_TRUE (processor.voicing().loadImpulseResponse (response.getFullPathName(), whyNot)) << whyNot;

    const auto state = stateOf (processor);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getStringAttribute ("irFile"), response.getFullPathName());
    // getStringAttribute gives an empty string for a missing attribute as well, so the presence of
    // the attribute is checked separately.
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
    // A start in an earlier test may have left a regular file here, and a folder cannot be created
    // over it.
    model.deleteFile();
    ASSERT_TRUE (model.createDirectory());
    ASSERT_TRUE (model.getChildFile ("inside.txt").replaceWithText ("occupied"));

    {
        // The scope ends the processor before the obstacle is removed.
        CorvaneProcessor processor;
        EXPECT_TRUE (model.isDirectory());
        EXPECT_EQ (processor.voicing().getModelPath(), "");
        EXPECT_EQ (processor.voicing().getIrPath(), folder.getChildFile ("ir.wav").getFullPathName());
        EXPECT_EQ (processor.voicing().getBuiltInFilesProblem(), "the folder " + folder.getFullPathName()
                                                           + " could not be written: model3.nam: it is a folder"
                                                             "; the built-in model, response and body images play from memory");
        EXPECT_EQ (contentOf (folder.getChildFile ("ir.wav")), resource ("ir_wav"));
    }
    // The folder is not empty, so a plain delete would not remove it. Left behind, it would block
    // the model file for tests that run later.
    ASSERT_TRUE (model.deleteRecursively());
}

// The program's folder cannot be made (HOME pointing at a file, say): the
// built-in files play from the program's own bytes all the same, and the
// player is told once.
TEST (BuiltInFiles, AFolderThatCannotBeWrittenStillPlaysThemAndSaysSo)
{
    const auto folder = programFolder();
    // Moved rather than deleted, so that the folder comes back with its contents for the other
    // tests.
    const auto aside = folder.getSiblingFile ("Corvane-aside");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.moveFileTo (aside));
    ASSERT_TRUE (folder.replaceWithText ("a file where the folder goes"));

    // Results are collected here and checked once the real folder is back. A fatal assertion
    // returns at once, and inside the scene it would leave a plain file where later tests expect
    // the folder.
    juce::StringArray notices, later;
    juce::String problem, modelProblem;
    std::shared_ptr<const ResponseFile> response, image;
    juce::String whyNot;
    auto nylonLoads = false;
    {
        CorvaneProcessor processor;
        problem = processor.voicing().getBuiltInFilesProblem();
        modelProblem = processor.voicing().getBuiltInModelProblem();
        // The shared pointers keep these samples alive after the processor is gone. The image is
        // fetched before the nylon one is loaded, so it is the one the processor started with.
        response = processor.voicing().getIrSamples();
        image = processor.voicing().getBodyImageSamples();
        nylonLoads = processor.voicing().loadBodyImage (BodyImage::nylonImage, whyNot);
        notices = processor.takeNotices();
        // Taking the notices empties the list: the second call must return nothing.
        later = processor.takeNotices();
        // A state or preset naming the built-in response by its path plays it.
        processor.voicing().clearImpulseResponse();
        EXPECT_TRUE (processor.voicing().loadImpulseResponse (folder.getChildFile ("ir.wav").getFullPathName(), whyNot)) << whyNot;
    }
    // The obstacle itself must survive: the processor may not replace a file it finds in the
    // folder's place.
    EXPECT_EQ (folder.loadFileAsString(), "a file where the folder goes");
    ASSERT_TRUE (folder.deleteFile());
    ASSERT_TRUE (aside.moveFileTo (folder));

    EXPECT_EQ (problem, "the folder " + folder.getFullPathName() + " could not be written: it is not a folder"
                        "; the built-in model, response and body images play from memory");
    EXPECT_EQ (notices, juce::StringArray ("The built-in files could not be kept as files: " + problem + "."));
    EXPECT_TRUE (later.isEmpty());
    EXPECT_EQ (modelProblem, "No config parser registered for architecture: WaveNet");
    ASSERT_NE (response, nullptr);
    ASSERT_NE (image, nullptr);
    EXPECT_EQ (response->samples.size(), 22050u);
    EXPECT_EQ (image->samples.size(), 4096u);
    EXPECT_TRUE (nylonLoads) << whyNot;
}

// Played from memory, the built-in files sound exactly as read from their
// copies by the program's own reader.
TEST (BuiltInFiles, MemoryHoldsWhatTheFilesHold)
{
    using BuiltInFiles::Item;
    const TestSupport::ScratchFolder scratch;
    for (const auto item : { Item::impulseResponse, Item::steelImage, Item::nylonImage })
    {
        ASSERT_TRUE (BuiltInFiles::write (scratch.path(), item).wasOk());
        const auto file = BuiltInFiles::fileIn (scratch.path(), item);
        SCOPED_TRACE (file.getFileName());
        std::vector<float> samples;
        double sampleRate = 0.0;
        // The file goes through dsp::loadWav and the memory copy through ResponseFile. The samples
        // are compared below without tolerance, so both routes have to give identical floats.
        ASSERT_EQ (dsp::loadWav (file.getFullPathName().toStdString(), samples, sampleRate), dsp::WavLoadResult::Success);

        juce::String whyNot;
        const auto bytes = BuiltInFiles::bytesOf (item);
        // The first argument comes back as the path, while the samples come from the bytes handed
        // in.
        const auto fromMemory = ResponseFile::fromWavData ("shown", bytes.data, bytes.size, whyNot);
        ASSERT_NE (fromMemory, nullptr) << whyNot;
        EXPECT_EQ (fromMemory->samples, samples);
        EXPECT_EQ (fromMemory->sampleRate, sampleRate);
        EXPECT_EQ (fromMemory->path, "shown");
    }
}

// A copy that holds the bytes already is not written again at every start.
TEST (BuiltInFiles, ACopyThatHoldsTheBytesIsLeftAlone)
{
    // The contents would be equal either way, so the inode number is compared: a new file put in
    // place of the old one has a different number. Zero stands for a failed stat.
    const auto inodeOf = [] (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : 0;
    };
    const auto response = programFolder().getChildFile ("ir.wav");
    {
        // The first start brings the copy up to date, whatever earlier tests left there; the
        // second start is the one under test.
        const CorvaneProcessor first;
    }
    const auto before = inodeOf (response);
    // Without this, two failed stats would compare equal and the test would pass with no file at
    // all.
    ASSERT_NE (before, 0u);
    {
        const CorvaneProcessor second;
        EXPECT_EQ (second.voicing().getBuiltInFilesProblem(), "");
    }
    EXPECT_EQ (inodeOf (response), before);
}

TEST (BuiltInFiles, ResponseIsHalfASecondOf24BitMonoBehindAJunkChunk)
{
    const auto bytes = resource ("ir_wav");
    ASSERT_GT (bytes.getSize(), 12u);
    EXPECT_EQ (idAt (bytes, 0), "RIFF");
    // The RIFF size leaves out the id and the size field itself, 8 bytes together.
    EXPECT_EQ (le32At (bytes, 4), bytes.getSize() - 8);
    EXPECT_EQ (idAt (bytes, 8), "WAVE");

    std::vector<std::string> chunkIds;
    size_t dataSize = 0;
    // Chunks start after the 12-byte RIFF header, and the condition keeps the 8 bytes of id and
    // size within the block.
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
            // Past the 8-byte chunk header, so the offsets below count from the start of the
            // format fields.
            const auto* format = static_cast<const char*> (bytes.getData()) + offset + 8;
            EXPECT_EQ (juce::ByteOrder::littleEndianShort (format), 1);      // PCM
            EXPECT_EQ (juce::ByteOrder::littleEndianShort (format + 2), 1);  // mono
            EXPECT_EQ (juce::ByteOrder::littleEndianInt (format + 4), 44100u);
            // One channel of 24 bits takes 3 bytes per frame.
            EXPECT_EQ (juce::ByteOrder::littleEndianShort (format + 12), 3); // block align
            EXPECT_EQ (juce::ByteOrder::littleEndianShort (format + 14), 24);
        }
        if (id == "data")
            dataSize = size;
        // Chunks are padded to an even length, and the pad byte is not part of the size. The
        // 64-byte JUNK chunk at 12 puts the next one at 12 + 8 + 64 = 84.
        offset += 8 + size + (size & 1);
    }
    // Four, though three are named: at least one more chunk follows the data, and a reader must
    // not take it for samples.
    ASSERT_GE (chunkIds.size(), 4u);
    EXPECT_EQ (chunkIds[0], "JUNK");
    EXPECT_EQ (chunkIds[1], "fmt ");
    EXPECT_EQ (chunkIds[2], "data");
    // 66150 bytes at 3 per sample are 22050 samples, half a second at 44100 Hz.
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
    // Both ends are passed, so the bytes need no terminator. Malformed JSON throws, as does at()
    // on a missing key, and GoogleTest reports either as a failure.
    const auto model = nlohmann::json::parse (static_cast<const char*> (bytes.getData()),
                                              static_cast<const char*> (bytes.getData()) + bytes.getSize());
    EXPECT_EQ (model.at ("version"), "0.5.4");
    EXPECT_EQ (model.at ("architecture"), "WaveNet");
    EXPECT_EQ (model.at ("weights").size(), 13802u);
    EXPECT_EQ (model.at ("sample_rate"), 48000);
    EXPECT_NEAR (model.at ("metadata").at ("loudness").get<double>(), -24.08, 0.01);
    for (const auto* key : { "gain", "date", "training" })
        EXPECT_TRUE (model.at ("metadata").contains (key)) << key;

    const auto& layers = model.at ("config").at ("layers");
    ASSERT_EQ (layers.size(), 2u);
    EXPECT_EQ (layers[0].at ("channels"), 16);
    EXPECT_EQ (layers[1].at ("channels"), 8);
    EXPECT_EQ (layers[1].at ("dilations").size(), 10u);
    // The key has to be there with a null value; leaving it out would throw.
    EXPECT_TRUE (model.at ("config").at ("head").is_null());
    EXPECT_DOUBLE_EQ (model.at ("config").at ("head_scale").get<double>(), 0.02);
}
