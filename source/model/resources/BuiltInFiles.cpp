/*
 * Copies the model, impulse response and body images embedded in the program out to files on disk.
 * The write functions share one helper and differ only in file name and data. The caller picks the
 * target folder, for which programFolder gives a ready-made one.
 */
#include "model/resources/BuiltInFiles.h"

#include <BinaryData.h>

namespace
{
juce::File replaceWith (const juce::File& file, const char* data, int size)
{
    file.replaceWithData (data, static_cast<size_t> (size));
    return file;
}
} // namespace

namespace BuiltInFiles
{
juce::File programFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Corvane");
    // Leaves an existing folder as it is, so this can run on every call.
    folder.createDirectory();
    return folder;
}

juce::File writeModel (const juce::File& folder)
{
    return replaceWith (folder.getChildFile ("model3.nam"), BinaryData::model3_nam, BinaryData::model3_namSize);
}

juce::File writeImpulseResponse (const juce::File& folder)
{
    return replaceWith (folder.getChildFile ("ir.wav"), BinaryData::ir_wav, BinaryData::ir_wavSize);
}

juce::File writeBodyImage (const juce::File& folder)
{
    return replaceWith (folder.getChildFile ("body_image.wav"), BinaryData::body_image_wav, BinaryData::body_image_wavSize);
}

juce::File writeNylonBodyImage (const juce::File& folder)
{
    return replaceWith (folder.getChildFile ("body_image_nylon.wav"), BinaryData::body_image_nylon_wav,
                        BinaryData::body_image_nylon_wavSize);
}
} // namespace BuiltInFiles
