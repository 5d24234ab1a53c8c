#pragma once

#include <juce_core/juce_core.h>

#include <sys/mount.h>

// A tmpfs of a few hundred kilobytes mounted on a fresh folder for the life
// of the object, to run out of disk space on purpose. Mounting needs root
// (or a user namespace); where it fails isMounted() says so and the test
// skips.
class SmallFileSystem
{
public:
    SmallFileSystem (const juce::File& mountPoint, int sizeKilobytes)
        : folder (mountPoint)
    {
        const auto options = "size=" + std::to_string (sizeKilobytes) + "k";
        mounted = folder.createDirectory() && ::mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", 0, options.c_str()) == 0;
    }

    ~SmallFileSystem()
    {
        if (mounted)
            ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
    }

    bool isMounted() const noexcept { return mounted; }
    const juce::File& path() const noexcept { return folder; }

    SmallFileSystem (const SmallFileSystem&) = delete;
    SmallFileSystem& operator= (const SmallFileSystem&) = delete;

private:
    juce::File folder;
    bool mounted = false;
};
