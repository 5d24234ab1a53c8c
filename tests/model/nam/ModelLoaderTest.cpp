/*
 * Exercises loading of JSON model files, from text already parsed and from files on disk. The
 * helpers load a model and turn whatever is thrown into a string or a flag, so that tables of
 * broken inputs can be compared with exact messages. Tests on parsed JSON cover the fields, their
 * types and the order of checks; tests on files add what is refused before parsing, such as deep
 * nesting, oversized files and paths that are not regular files. Linear is the one architecture
 * these tests expect to load, and its parser sits in a registry shared by the whole process.
 */
#include "ModelTestFiles.h"
#include "SignalSupport.h"
#include "model/nam/ArchitectureRegistry.h"
#include "model/nam/Linear.h"
#include "model/nam/ModelFileText.h"
#include "model/nam/ModelLoader.h"

#include <gtest/gtest.h>

using ModelTestFiles::linearModel;

namespace
{
// The filled record is dropped on return, so a test that wants to inspect it has to call
// loadModelJson itself.
std::unique_ptr<nam::DSP> load (const std::string& text)
{
    nam::ModelFileData data;
    return nam::loadModelJson (nlohmann::json::parse (text), data);
}

// The text of what loading throws, or "" when it loads.
std::string errorOf (const std::string& text)
{
    try
    {
        // The model is destroyed at once; what counts is whether loading throws.
        load (text);
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return {};
}

// Tells the JSON library's type errors from other failures. A different exception is swallowed and
// gives false, so the test reports the offending text and goes on with the next case.
bool throwsTypeError (const std::string& text)
{
    try
    {
        load (text);
    }
    catch (const nlohmann::json::type_error&)
    {
        return true;
    }
    catch (...)
    {
    }
    return false;
}

// Members without the outer braces, ready to be spliced in after "version". A receptive field of 1
// without bias takes exactly one weight, so "weights": [1] fits it.
const std::string linearConfig = R"("architecture": "Linear", "config": {"receptive_field": 1, "bias": false})";
} // namespace

TEST (ModelLoader, RefusalsSayWhatIsWrong)
{
    struct Case { std::string json; std::string error; };
    // Messages are compared whole, so rewording one in the loader means changing it here. Several
    // cases also pin the order of checks: the first has an empty config and no weights, yet the
    // version is what gets reported. 5000000000 does not fit in 32 bits and would wrap to
    // 705032704 if narrowed unchecked, so it must be refused as out of range. A receptive field of
    // -1 passes that check and fails on the weight count instead.
    const Case cases[] = {
        // The version is checked before anything else in the file.
        { R"({"version": "0.8.0", "architecture": "Linear", "config": {}})",
          "Model config is an unsupported version 0.8.0. The latest fully-supported version is 0.7.0" },
        { R"({"version": "0.5.4", )" + linearConfig + "}", "Corrupted model file is missing weights." },
        { R"({"version": "0.5.4", "architecture": "WaveNet", "config": {}, "weights": []})",
          "No config parser registered for architecture: WaveNet" },
        { R"({"architecture": "Linear", "config": {}, "weights": []})", "The model file has no \"version\"." },
        { R"({"version": "0.5.4", "config": {}, "weights": []})", "The model file has no \"architecture\"." },
        { R"({"version": "0.5.4", "architecture": "Linear", "weights": []})", "The model file has no \"config\"." },
        { R"({"version": "0.5.4", "architecture": "Linear", "config": {"bias": true}, "weights": [1]})",
          "The Linear config has no \"receptive_field\"." },
        { R"({"version": "0.5.4", "architecture": "Linear", "config": {"receptive_field": 1}, "weights": [1]})",
          "The Linear config has no \"bias\"." },
        { linearModel ({ 0.5f, 0.25f, 0.125f, 0.1f }, 3, false),
          "Params vector does not match expected size based on architecture parameters" },
        { linearModel ({ 1.0f }, 1, false, "0.5.4", R"(, "out_channels": 0)"), "Channel counts must be positive" },
        { linearModel ({ 1.0f }, 1, false, "0.5.4", R"(, "in_channels": 35555555)"), "Channel counts above 64 are not supported" },
        { linearModel ({ 1.0f }, 5000000000, false), "Linear config \"receptive_field\" is out of range" },
        { linearModel ({ 1.0f }, -1, false), "Params vector does not match expected size based on architecture parameters" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (errorOf (c.json), c.error) << c.json;
}

TEST (ModelLoader, WrongJsonTypesAreTheLibrarysTypeErrors)
{
    // Each text is valid JSON with a value of the wrong kind, down to a whole file that is an
    // array. Nothing is converted on the way: 1 is not taken for true, nor "1" for a number.
    const std::string cases[] = {
        R"({"version": 5, )" + linearConfig + R"(, "weights": [1]})",
        R"({"version": "0.5.4", "architecture": 1, "config": {}, "weights": [1]})",
        R"({"version": "0.5.4", )" + linearConfig + R"(, "weights": {"a": 1}})",
        R"({"version": "0.5.4", )" + linearConfig + R"(, "weights": ["1"]})",
        R"({"version": "0.5.4", )" + linearConfig + R"(, "weights": [1], "sample_rate": "48k"})",
        R"({"version": "0.5.4", )" + linearConfig + R"(, "weights": [1], "metadata": {"loudness": "-20"}})",
        R"({"version": "0.5.4", "architecture": "Linear", "config": {"receptive_field": 1, "bias": 1}, "weights": [1]})",
        R"({"version": "0.5.4", "architecture": "Linear", "config": {"receptive_field": "1", "bias": true}, "weights": [1, 2]})",
        R"([1, 2, 3])",
    };
    for (const auto& json : cases)
        EXPECT_TRUE (throwsTypeError (json)) << json;

    // The library's own text reaches the caller unchanged, without a prefix from the loader.
    EXPECT_EQ (errorOf (R"({"version": "0.5.4", "architecture": "Linear", "config": {"receptive_field": 1, "bias": 1}, "weights": [1]})"),
               "[json.exception.type_error.302] type must be boolean, but is number");
}

TEST (ModelLoader, FillsTheRecordAndTheModel)
{
    nam::ModelFileData data;
    // Two taps and a bias make the three weights. The input level is written as a JSON integer and
    // must still arrive as a float.
    const auto model = nam::loadModelJson (nlohmann::json::parse (R"({
        "version": "0.6.1", "architecture": "Linear",
        "config": {"receptive_field": 2, "bias": true},
        "weights": [0.5, 0.25, 0.1], "sample_rate": 44100,
        "metadata": {"loudness": -24.5, "input_level_dbu": 12, "output_level_dbu": null, "date": "today"}})"), data);

    // Fatal, because the checks further down dereference the model.
    ASSERT_NE (model, nullptr);
    EXPECT_EQ (data.version, "0.6.1");
    EXPECT_EQ (data.architecture, "Linear");
    EXPECT_EQ (data.config["receptive_field"], 2);
    EXPECT_EQ (data.weights, (std::vector<float> { 0.5f, 0.25f, 0.1f })) << "the caller's record keeps its weights";
    EXPECT_EQ (data.expectedSampleRate, 44100.0);
    EXPECT_EQ (data.metadata["date"], "today");

    EXPECT_TRUE (model->hasLoudnessValue());
    EXPECT_EQ (model->getLoudness(), -24.5);
    EXPECT_TRUE (model->getInputLevel().given);
    EXPECT_EQ (model->getInputLevel().dBu, 12.0f);
    EXPECT_FALSE (model->getOutputLevel().given) << "null counts as not given";
    EXPECT_EQ (model->getExpectedSampleRate(), 44100.0);
    EXPECT_EQ (model->getMaxBlockSize(), 4096) << "warmed up";
    // The rate read from the file is just what the model expects; it must not pass for one set by
    // a host.
    EXPECT_FALSE (model->hasHostRate());
}

TEST (ModelLoader, OptionalFieldsMayBeAbsentOrNull)
{
    // Each variant starts with its own comma, because it is spliced in between the weights and the
    // closing brace. A null or an array here means no loudness, whereas a loudness of the wrong
    // type throws, as the type error cases show.
    for (const auto* metadata : { "", R"(, "metadata": null)", R"(, "metadata": [1])", R"(, "metadata": {"loudness": null})" })
    {
        const auto model = load (R"({"version": "0.5.4", )" + linearConfig + R"(, "weights": [1])" + metadata + "}");
        EXPECT_FALSE (model->hasLoudnessValue()) << metadata;
        EXPECT_EQ (model->getExpectedSampleRate(), -1.0) << "no sample_rate";
    }
}

TEST (ModelLoader, FilesAreReadAsOneJsonValue)
{
    const TestSupport::ScratchFolder scratch;
    const auto path = scratch.file ("model.nam").getFullPathName().toStdString();
    nam::ModelFileData data;

    // Reading stops after the first complete value, so the stray brace does no harm; json::parse
    // over the whole text would throw on it.
    ModelTestFiles::writeFile (path, linearModel ({ 0.5f }, 1, false) + "\n} trailing text that is never read {");
    EXPECT_NE (nam::loadModelFile (path, data), nullptr);

    ModelTestFiles::writeFile (path, "{\"version\": \"0.5.4\", ");
    EXPECT_THROW (nam::loadModelFile (path, data), nlohmann::json::parse_error);

    // Comments are not part of JSON, and the library refuses them unless told otherwise.
    ModelTestFiles::writeFile (path, "// a comment\n" + linearModel ({ 0.5f }, 1, false));
    EXPECT_THROW (nam::loadModelFile (path, data), nlohmann::json::parse_error);

    // Written out instead of using EXPECT_THROW because the message matters too, including its
    // trailing newline.
    try
    {
        nam::loadModelFile (scratch.file ("missing.nam").getFullPathName().toStdString(), data);
        FAIL() << "a missing file loaded";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ (error.what(), "Config file doesn't exist!\n");
    }
}

TEST (ModelLoader, RegistryKnowsLinearOnceAndOnlyIt)
{
    // The registry outlives this test. If the second registration replaced the first, its parser
    // would hand a null config to later Linear loads in the same process.
    auto& registry = nam::ArchitectureRegistry::instance();
    try
    {
        registry.registerArchitecture ("Linear", [] (const nlohmann::json&, double) { return nullptr; });
        FAIL() << "registered twice";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ (error.what(), "Config parser already registered for: Linear");
    }
    EXPECT_THROW (registry.createConfig ("linear", nlohmann::json::object(), 48000.0), std::runtime_error)
        << "names are case-sensitive";
}

namespace
{
// A Linear model whose config or metadata holds a value nested `levels`
// arrays deep (the file's own object and the config add two levels).
std::string nestedModel (const std::string& where, int levels)
{
    // Three levels give "[[[]]]", so 100000 levels make 200000 characters.
    const auto nested = std::string (static_cast<size_t> (levels), '[') + std::string (static_cast<size_t> (levels), ']');
    if (where == "config")
        return R"({"version": "0.5.4", "architecture": "Linear", "config": {"receptive_field": 1, "bias": false, "x": )"
               + nested + R"(}, "weights": [0.5]})";
    // Metadata sits directly in the file's object, so here just one level is added: 63 arrays make
    // 64 levels and load, 64 arrays make 65 and are refused.
    return R"({"version": "0.5.4", )" + linearConfig + R"(, "weights": [0.5], "metadata": )" + nested + "}";
}

// What loading the file throws, or "" when it loads.
std::string fileErrorOf (const std::filesystem::path& path)
{
    // Goes through loadModelFile, so the checks made on the file before parsing are covered as
    // well, which errorOf bypasses.
    try
    {
        nam::ModelFileData data;
        nam::loadModelFile (path, data);
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return {};
}
} // namespace

// Copying a parsed value recurses once per level: 100 000 levels (a 200 KB
// file) overflowed the stack. Files are refused before parsing beyond 64.
TEST (ModelLoader, DeeplyNestedFilesAreRefusedBeforeParsing)
{
    const TestSupport::ScratchFolder scratch;
    const auto path = scratch.file ("nested.nam").getFullPathName().toStdString();
    struct Case { std::string text; bool loads; };
    // In the last case the escaped quote stays inside the string. A scanner that took it for the
    // end would count the brackets after it as levels.
    const Case cases[] = {
        { nestedModel ("config", 100000), false },
        { nestedModel ("metadata", 100000), false },
        { nestedModel ("metadata", nam::maxNestingDepth - 1), true },   // with the file's object: the limit
        { nestedModel ("metadata", nam::maxNestingDepth), false },
        // Brackets in strings are text, not levels.
        { R"({"version": "0.5.4", )" + linearConfig + R"(, "weights": [0.5], "metadata": {"note": ")"
              + std::string (100000, '[') + R"(\"[{"}})", true },
    };
    for (const auto& c : cases)
    {
        ModelTestFiles::writeFile (path, c.text);
        const auto error = fileErrorOf (path);
        // The trace shows the start of the text, since some cases run to 200 KB.
        SCOPED_TRACE (c.text.substr (0, 120));
        if (c.loads)
            EXPECT_EQ (error, "");
        else
            EXPECT_EQ (error, "the model file's JSON nests deeper than 64 levels; no model file does");
    }
}

// Pipes would block the reader for ever (the app's message thread, with a
// model chosen in the voicing panel), devices may never end, and a file far
// beyond any model would take most of a gigabyte and many seconds.
TEST (ModelLoader, OnlyRegularFilesOfAModelsSizeAreRead)
{
    const TestSupport::ScratchFolder scratch;
    const auto pipe = scratch.file ("pipe.nam");
    // Without the pipe its case would meet a missing file and a different message, so the test
    // stops here.
    ASSERT_TRUE (TestSupport::makeNamedPipe (pipe));
    const auto large = scratch.file ("large.nam").getFullPathName().toStdString();
    // The file begins with a model that loads, which leaves its size as the one reason to refuse
    // it.
    ModelTestFiles::writeFile (large, linearModel ({ 0.5f }, 1, false));
    std::filesystem::resize_file (large, nam::maxModelFileBytes + 1);   // sparse: nothing is written
    const auto largest = scratch.file ("largest.nam").getFullPathName().toStdString();
    ModelTestFiles::writeFile (largest, linearModel ({ 0.5f }, 1, false));
    std::filesystem::resize_file (largest, nam::maxModelFileBytes);   // zeros after the value, never read

    struct Case { std::string path; std::string error; };
    // One byte over the limit is reported as 16.1 MB: the size is rounded up, as "16.0 MB" would
    // seem to contradict the message. A file of exactly the limit still loads.
    const Case cases[] = {
        { pipe.getFullPathName().toStdString(), "not a regular file (a folder, a pipe or a device): " + pipe.getFullPathName().toStdString() },
        { scratch.path().getFullPathName().toStdString(),
          "not a regular file (a folder, a pipe or a device): " + scratch.path().getFullPathName().toStdString() },
        { "/dev/zero", "not a regular file (a folder, a pipe or a device): /dev/zero" },
        { large, "the file is 16.1 MB; no model file is larger than 16 MB: " + large },
        { largest, "" },
    };
    // Opening a pipe for reading waits for a writer, so if the check came after the open, this
    // loop would hang rather than fail.
    for (const auto& c : cases)
        EXPECT_EQ (fileErrorOf (c.path), c.error) << c.path;
}
