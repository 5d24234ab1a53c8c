/*
 * Maps each built-in item to its bytes in the program and to its file name, and brings a folder's
 * copies in line with those bytes. writeAll makes the folder and then calls write for each item,
 * which compares first and replaces only a copy that differs or is absent. Failures come back as a
 * result with a reason.
 */
#include "app/BuiltInFiles.h"

#include "io/SafeOutputFile.h"

#include <BinaryData.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{
bool holds (const juce::File& file, const BuiltInFiles::Bytes& bytes)
{
    // Only a regular file is read: a pipe put in its place would block.
    std::error_code error;
    // The error_code overload reports a missing file as false instead of throwing. Comparing sizes
    // first rules out a copy of another length without loading it.
    if (! std::filesystem::is_regular_file (std::filesystem::path (file.getFullPathName().toStdString()), error)
        || file.getSize() != static_cast<juce::int64> (bytes.size))
        return false;
    juce::MemoryBlock content;
    // The loaded size is checked again because the file may have changed since, and memcmp must
    // not read past the content.
    return file.loadFileAsData (content) && content.getSize() == bytes.size
           && std::memcmp (content.getData(), bytes.data, bytes.size) == 0;
}
} // namespace

namespace BuiltInFiles
{
// An item added to the enum needs a case here and in fileIn; without one it falls through to null
// data of size 0.
Bytes bytesOf (Item item)
{
    const auto bytes = [] (const char* data, int size) { return Bytes { data, static_cast<size_t> (size) }; };
    switch (item)
    {
        case Item::model:           return bytes (BinaryData::model3_nam, BinaryData::model3_namSize);
        case Item::impulseResponse: return bytes (BinaryData::ir_wav, BinaryData::ir_wavSize);
        case Item::steelImage:      return bytes (BinaryData::body_image_wav, BinaryData::body_image_wavSize);
        case Item::nylonImage:      return bytes (BinaryData::body_image_nylon_wav, BinaryData::body_image_nylon_wavSize);
    }
    return {};
}

juce::File fileIn (const juce::File& folder, Item item)
{
    switch (item)
    {
        case Item::model:           return folder.getChildFile ("model3.nam");
        case Item::impulseResponse: return folder.getChildFile ("ir.wav");
        case Item::steelImage:      return folder.getChildFile ("body_image.wav");
        case Item::nylonImage:      return folder.getChildFile ("body_image_nylon.wav");
    }
    return {};
}

juce::Result write (const juce::File& folder, Item item)
{
    const auto file = fileIn (folder, item);
    const auto bytes = bytesOf (item);
    if (holds (file, bytes))
        return juce::Result::ok();
    if (const auto written = SafeOutputFile::replaceWithData (file, bytes.data, bytes.size); written.failed())
        return juce::Result::fail (file.getFileName() + ": " + written.getErrorMessage());
    return juce::Result::ok();
}

juce::Result writeAll (const juce::File& folder)
{
    const auto whyNot = [&folder] (const juce::String& reason)
    { return juce::Result::fail ("the folder " + folder.getFullPathName() + " could not be written: " + reason); };

    // The file system's own reason ("Not a directory" under a HOME that is
    // a file), which the framework's folder maker does not keep.
    const auto path = std::filesystem::path (folder.getFullPathName().toStdString());
    std::error_code error;
    std::filesystem::create_directories (path, error);
    // Success is judged by whether a folder is there now, not by the error of creating it. The
    // separate error code keeps these checks from overwriting that reason. With /x a file,
    // /x/Corvane does not exist and the system's reason is shown; with /x/Corvane itself a file,
    // it is "not a folder".
    if (std::error_code ignored; ! std::filesystem::is_directory (path, ignored))
        return whyNot (std::filesystem::exists (path, ignored) || ! error ? juce::String ("it is not a folder")
                                                                          : juce::String (error.message()));
    auto result = juce::Result::ok();
    // The write stands in the if's initialiser, so it runs for every item even after a failure;
    // the condition then keeps only the first reason.
    for (const auto item : everyItem)
        if (const auto written = write (folder, item); written.failed() && result.wasOk())
            result = whyNot (written.getErrorMessage());
    return result;
}
} // namespace BuiltInFiles
