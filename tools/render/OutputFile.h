#pragma once

#include "SignalCleanup.h"

#include "recorder/CheckedFileStream.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// A file the render writes. A regular file, or a path that names nothing
// yet, is written through a temporary file next to it that takes its place
// only once complete, so a failed or stopped render leaves the old file as
// it was and no temporary file behind. A character device (/dev/null, to
// time a render) is written straight. Anything else, a folder, a pipe, a
// socket or a block device, is refused: renaming a file over it would
// replace the node itself.
class OutputFile
{
public:
    // Throws RenderError (io) naming the role ("OUTPUT", "the state file")
    // when the target is refused or its temporary file cannot be created:
    // every target is checked this way before anything is written.
    OutputFile (const juce::File& target, const juce::String& role);

    const juce::File& getTarget() const noexcept { return target; }
    bool writesStraightToDevice() const noexcept { return ! temporary.has_value(); }

    // The stream to write into, which records a failed write in the given
    // record; throws RenderError (io) when it cannot open.
    std::unique_ptr<CheckedFileStream> createStream (std::shared_ptr<CheckedFileStream::Failure> failure) const;

    // Throws RenderError (io) with the reason when the record holds a failure.
    void throwIfFailed (const CheckedFileStream::Failure& failure) const;

    // Moves the completed temporary file over the target (nothing to do for
    // a device). Throws RenderError (io) when that fails.
    void commit();

    // The same file, however it is named (another path, a link).
    static bool isSameFile (const juce::File& first, const juce::File& second);

private:
    juce::File target;
    juce::String role;
    // In this order so that the temporary file is gone before its
    // registration for removal on a signal is.
    std::unique_ptr<SignalCleanup> cleanup;
    std::optional<juce::TemporaryFile> temporary;
};
