/*
 * Turns a model file into a ready DSP object. loadModelFile reads and parses the text, and
 * loadModelJson gathers the fields in a ModelFileData and passes a copy to buildModel. There the
 * architecture registry supplies a config, which builds the model from the weights. Problems leave
 * as exceptions, so a returned model has had its levels set and been warmed up.
 */
#include "model/nam/ModelLoader.h"
#include "model/nam/ArchitectureRegistry.h"
#include "model/nam/LinearConfig.h"
#include "model/nam/ModelFileText.h"
#include "model/nam/ModelVersion.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace nam
{
namespace
{
// A metadata number, or nothing when the key is absent or null.
std::optional<double> metadataNumber (const nlohmann::json& metadata, const char* key)
{
    // Metadata of another type, such as an array or a string, counts as holding no numbers and
    // does not stop the load.
    if (! metadata.is_object())
        return std::nullopt;

    const auto found = metadata.find (key);
    if (found == metadata.end() || found->is_null())
        return std::nullopt;

    requireNumber (*found);
    return found->get<double>();
}
} // namespace

void requireNumber (const nlohmann::json& value)
{
    if (! value.is_number())
        throw nlohmann::json::type_error::create (302, std::string ("type must be number, but is ") + value.type_name(), &value);
}

const nlohmann::json& requireKey (const nlohmann::json& object, const std::string& key, const std::string& where)
{
    // Only a real object gets the message that names the key; for any other type at() below throws
    // the library's type error. The returned reference points into object, so it must not outlive
    // it.
    if (object.is_object() && ! object.contains (key))
        throw std::runtime_error (where + " has no \"" + key + "\".");

    return object.at (key);
}

std::unique_ptr<DSP> loadModelFile (const std::filesystem::path& path, ModelFileData& data)
{
    if (! std::filesystem::exists (path))
        throw std::runtime_error ("Config file doesn't exist!\n");

    return loadModelJson (parseModelText (readModelText (path)), data);
}

std::unique_ptr<DSP> loadModelJson (const nlohmann::json& root, ModelFileData& data)
{
    const auto version = requireKey (root, "version", "The model file").get<std::string>();
    checkModelVersion (version);

    const auto& architecture = requireKey (root, "architecture", "The model file");
    const auto& config = requireKey (root, "config", "The model file");
    auto weights = readWeights (root);

    // Nothing in data changes until the version, the required keys and the weights have been
    // accepted.
    data.version = version;
    data.architecture = architecture.get<std::string>();
    data.config = config;
    data.metadata = root.contains ("metadata") ? root.at ("metadata") : nlohmann::json();
    data.weights = std::move (weights);
    data.expectedSampleRate = readSampleRate (root);

    return buildModel (data);
}

std::unique_ptr<DSP> buildModel (ModelFileData data)
{
    // Checked here too, because buildModel can be called directly with data that never went
    // through loadModelJson.
    checkModelVersion (data.version);

    // "Linear" registers itself from a static initialiser in its own object
    // file. A static library only contributes the object files something
    // refers to, and this reference is what pulls that one in.
    if (! linear::registered)
        throw std::logic_error ("The Linear architecture is not registered");

    // Read before the model is built, so a field of the wrong type throws before the weights are
    // consumed. A value that stays empty leaves its setter uncalled.
    std::optional<double> loudness, inputLevel, outputLevel;
    if (! data.metadata.is_null())
    {
        loudness = metadataNumber (data.metadata, "loudness");
        inputLevel = metadataNumber (data.metadata, "input_level_dbu");
        outputLevel = metadataNumber (data.metadata, "output_level_dbu");
    }

    auto config = ArchitectureRegistry::instance().createConfig (data.architecture, data.config, data.expectedSampleRate);
    auto model = config->createModel (std::move (data.weights), data.expectedSampleRate);

    if (loudness)
        model->setLoudness (*loudness);
    if (inputLevel)
        model->setInputLevel (*inputLevel);
    if (outputLevel)
        model->setOutputLevel (*outputLevel);

    model->warmUp();
    return model;
}

std::vector<float> readWeights (const nlohmann::json& root)
{
    if (! root.contains ("weights"))
        throw std::runtime_error ("Corrupted model file is missing weights.");

    const auto& weights = root.at ("weights");
    if (! weights.is_array())
        weights.get<std::vector<float>>(); // the library's type error

    // A weight beyond the float range (1e39) would play as infinity and
    // poison everything after the model.
    std::vector<float> values;
    values.reserve (weights.size());
    for (const auto& weight : weights)
    {
        requireNumber (weight);
        const auto value = weight.get<float>();
        // values.size() in the message is the zero-based index of the rejected weight, since only
        // those before it have been stored.
        if (! std::isfinite (value))
            throw std::out_of_range ("Weight " + std::to_string (values.size()) + " of the model file (" + weight.dump()
                                     + ") is not a finite 32-bit number.");
        values.push_back (value);
    }
    return values;
}

// Gives -1 when the key is absent. A null rate does not count as absent, unlike a null in
// metadataNumber: requireNumber rejects it.
double readSampleRate (const nlohmann::json& root)
{
    if (! root.contains ("sample_rate"))
        return -1.0;

    const auto& rate = root.at ("sample_rate");
    requireNumber (rate);
    return rate.get<double>();
}
} // namespace nam
