#pragma once

#include "model/nam/DSP.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace nam
{
// What the loader read from a model file.
struct ModelFileData
{
    std::string version;
    std::string architecture;
    nlohmann::json config;
    nlohmann::json metadata;   // null when the file has none
    std::vector<float> weights;
    double expectedSampleRate = -1.0;
};

// Every loader function throws (a std::exception) instead of returning a
// broken model: std::runtime_error, std::invalid_argument and
// std::out_of_range with the texts of the version policy and the
// architecture, or the JSON library's parse and type errors.

// Reads one JSON value from the file (text after it is not looked at),
// within the bounds of ModelFileText.h, then loads it as loadModelJson does.
std::unique_ptr<DSP> loadModelFile (const std::filesystem::path& path, ModelFileData& data);

// Checks the version first, then reads the file's fields into data and
// builds the model from a copy of them.
std::unique_ptr<DSP> loadModelJson (const nlohmann::json& root, ModelFileData& data);

// Builds, sets the loudness and levels, and warms up. Consumes the weights.
std::unique_ptr<DSP> buildModel (ModelFileData data);

std::vector<float> readWeights (const nlohmann::json& root);
double readSampleRate (const nlohmann::json& root);

// The member of an object, or a std::runtime_error naming the missing key
// (a non-object is the JSON library's type error).
const nlohmann::json& requireKey (const nlohmann::json& object, const std::string& key, const std::string& where);

// The JSON library converts true and false when asked for a number; a
// number field of a model file must hold a JSON number, so anything else
// is the library's own type error ("type must be number, but is boolean").
void requireNumber (const nlohmann::json& value);
} // namespace nam
