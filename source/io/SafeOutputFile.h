#pragma once

#include "io/DescriptorStream.h"
#include "io/SignalCleanup.h"

#include <juce_core/juce_core.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// How every finished file Tambrel writes takes the place of an older one
// (renders, saved states, body images, capture recordings, presets, the
// built-in files), so that a failure, a crash or a power cut leaves either
// the old file whole or the new one whole, never a mix:
//
// - The file is written into a temporary file beside the target (in the
//   same folder, so on the same file system), with a short name of random
//   letters that does not grow with the target's. It is created exclusively
//   and never through a symbolic link planted at its name, and written
//   only through the descriptor it was created with.
// - Committing syncs it to the disk, closes it (either failing is a failed
//   write: the old file stays), renames it over the target (rename(2): the
//   swap is atomic, never a copy into the target) and syncs the folder, so
//   that the rename survives a power cut too.
// - Until then the temporary file is removed when the object goes, and
//   when a signal stops the process (see SignalCleanup).
// - A target that is a symbolic link stays a link: the file it points to
//   is written (created when the link dangles). A character device
//   (/dev/null, to time a render) is written straight. A folder, a pipe, a
//   socket or a block device is refused: renaming a file over it would
//   replace the node itself.
class SafeOutputFile
{
public:
    // The calls that finish the file and name the temporary one. Tests
    // replace them to make a sync or a close fail, or to plant a link at
    // the name that is about to be used.
    struct SystemCalls
    {
        std::function<int (int descriptor)> sync;
        std::function<int (int descriptor)> close;
        std::function<std::string()> temporaryName;

        static SystemCalls real();
    };

    explicit SafeOutputFile (const juce::File& target);
    SafeOutputFile (const juce::File& target, SystemCalls calls);
    ~SafeOutputFile();

    SafeOutputFile (const SafeOutputFile&) = delete;
    SafeOutputFile& operator= (const SafeOutputFile&) = delete;

    // Ok, or why the target cannot be written ("it is a folder", "its folder
    // does not exist", "Permission denied"); nothing can be written then.
    const juce::Result& getOpenResult() const noexcept { return openResult; }
    bool isOpen() const noexcept { return openResult.wasOk(); }

    // The file that is written: the target with its links followed.
    const juce::File& getTarget() const noexcept { return target; }
    bool writesStraightToDevice() const noexcept { return isDevice; }

    // A stream into the temporary file (or the device); null when the file
    // did not open. It may be handed to a writer that deletes it, and must
    // be gone before commit.
    std::unique_ptr<juce::OutputStream> createStream() const;

    // Why the first write, seek or flush failed; empty while none has.
    juce::String getWriteFailure() const;

    // Syncs, closes and renames the temporary file over the target, then
    // syncs the folder (a device is only closed). Fails with the reason when
    // a write failed or any step does; before the rename the target is left
    // as it was. A folder that cannot be synced is reported too, though the
    // new file is in place by then. Committing twice does nothing more.
    juce::Result commit();

    // Opens, writes the bytes and commits; the reason when any step fails.
    static juce::Result replaceWithData (const juce::File& target, const void* data, size_t numBytes);

    // The path with the symbolic links at its end followed (each link's
    // target, relative to the link's folder, until a name that is not a
    // link or does not exist); empty when the links go round in a circle.
    static std::filesystem::path followLinks (const std::filesystem::path& path);

private:
    juce::Result open (const juce::File& requested);
    juce::Result createTemporaryFile();
    juce::Result finish();
    void removeTemporaryFile();

    SystemCalls calls;
    juce::Result openResult = juce::Result::ok();
    juce::File target;
    std::filesystem::path temporaryPath;
    std::shared_ptr<DescriptorStream::OpenFile> file;
    std::optional<SignalCleanup> cleanup;
    bool isDevice = false, committed = false;
};
