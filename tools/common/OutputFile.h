#pragma once

#include "io/SafeOutputFile.h"

#include <juce_core/juce_core.h>

#include <memory>

// A file a command-line tool writes (OUTPUT, the --save-state file, the
// capture's OUT), replaced as SafeOutputFile replaces every file: only once
// complete and on the disk, never a folder, pipe or device (a character
// device is written straight), and no temporary file left behind by a
// failed or stopped command. This adds the tool's errors: each failure is a
// ToolError (io) that names the file's role.
class OutputFile
{
public:
    // Throws ToolError (io) naming the role ("OUTPUT", "the state file")
    // when the target is refused or its temporary file cannot be created:
    // every target is checked this way before anything is written.
    OutputFile (const juce::File& target, const juce::String& role);
    OutputFile (const juce::File& target, const juce::String& role, SafeOutputFile::SystemCalls calls);

    // The file written: the target with its links followed.
    const juce::File& getTarget() const noexcept { return file.getTarget(); }
    bool writesStraightToDevice() const noexcept { return file.writesStraightToDevice(); }

    // The stream to write into; it must be gone before commit.
    std::unique_ptr<juce::OutputStream> createStream() const { return file.createStream(); }

    // Throws ToolError (io) with the reason when a write has failed.
    void throwIfFailed() const;

    // Puts the completed file in the target's place, synced to the disk.
    // Throws ToolError (io) with the reason when that fails.
    void commit();

    // The same file, however it is named (another path, a link, one that
    // dangles and names a file still to be made).
    static bool isSameFile (const juce::File& first, const juce::File& second);

private:
    [[noreturn]] void fail (const juce::String& why) const;

    juce::String role;
    SafeOutputFile file;
};
