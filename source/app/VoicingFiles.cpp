/*
 * Lists the WAV files of the images folder and steps through them, reading the folder afresh on
 * each call, so no kept list can go stale when a file comes or goes.
 */
#include "app/VoicingFiles.h"
#include "app/UserFolders.h"

#include "io/ResponseFile.h"

#include <algorithm>

namespace VoicingFiles
{
juce::File imagesFolder()
{
    return UserFolders::images();
}

std::vector<juce::File> listImages()
{
    std::vector<juce::File> images;
    const auto folder = imagesFolder();
    if (! folder.isDirectory())
        return images;

    // "GUITAR.WAV" counts too; a pipe or a device named like a WAV file does not.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        if (const auto file = entry.getFile(); file.hasFileExtension ("wav") && ResponseFile::isExistingFile (file.getFullPathName()))
            images.push_back (file);

    // Names that differ only in case keep one order on every run.
    std::sort (images.begin(), images.end(), [] (const juce::File& a, const juce::File& b)
               {
                   const auto ignoringCase = a.getFileName().compareIgnoreCase (b.getFileName());
                   return ignoringCase != 0 ? ignoringCase < 0 : a.getFileName() < b.getFileName();
               });
    return images;
}

juce::File neighbour (const juce::File& current, int step)
{
    const auto images = listImages();
    if (images.empty())
        return {};

    const auto count = static_cast<int> (images.size());
    const auto found = std::find (images.begin(), images.end(), current);
    if (found == images.end())
        return step < 0 ? images.back() : images.front();

    const auto index = static_cast<int> (found - images.begin());
    // C++ gives a remainder the sign of the dividend, so the inner one can be negative; adding
    // count and taking the remainder again makes it a valid index. With 3 images, index 0 and step
    // -1: -1 % 3 is -1, then (-1 + 3) % 3 is 2, the last image.
    return images[static_cast<size_t> (((index + step) % count + count) % count)];
}
} // namespace VoicingFiles
