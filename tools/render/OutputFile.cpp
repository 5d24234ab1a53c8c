/*
 * Guards the replacement of a file by writing to a temporary one and swapping it in on commit. The
 * constructor settles which kind of target it has, and whether a temporary file exists then
 * decides where streams write and whether commit has anything to do. Streams must be closed before
 * the commit so that their buffered data is in the file. Write failures are kept in a record
 * shared with the stream and turned into exceptions on request.
 */
#include "OutputFile.h"

#include "RenderOptions.h"

#include <filesystem>
#include <system_error>

namespace
{
std::filesystem::path pathOf (const juce::File& file)
{
    return std::filesystem::path (file.getFullPathName().toStdString());
}
} // namespace

OutputFile::OutputFile (const juce::File& targetFile, const juce::String& targetRole)
    : target (targetFile), role (targetRole)
{
    const auto refuse = [this] (const juce::String& why)
    { throw RenderError (RenderError::Kind::io, "cannot write " + role + " " + target.getFullPathName() + ": " + why); };

    // A link is followed: the file it points to is replaced, the link stays.
    std::error_code error;
    // symlink_status looks at the link itself, where status would follow it. If the link points to
    // nothing, canonical fails and the target stays as given.
    if (std::filesystem::is_symlink (std::filesystem::symlink_status (pathOf (target), error)))
        if (const auto linked = std::filesystem::canonical (pathOf (target), error); ! error)
            target = juce::File (juce::String (linked.string()));

    // A missing target yields the status not_found, which passes the three tests below, so a new
    // file is allowed.
    const auto status = std::filesystem::status (pathOf (target), error);
    if (std::filesystem::is_directory (status))
        refuse ("it is a folder");
    if (std::filesystem::is_character_file (status))
        return; // written straight
    if (std::filesystem::exists (status) && ! std::filesystem::is_regular_file (status))
        refuse ("it is not a regular file (a pipe, a socket or a block device)");

    temporary.emplace (target);
    // Registered before the probe creates the file, so that a signal arriving in between leaves
    // nothing behind.
    cleanup = std::make_unique<SignalCleanup> (temporary->getFile());
    // Created here (without creating missing folders, as File::create
    // would) to prove the target's folder can be written to.
    if (juce::FileOutputStream probe (temporary->getFile()); probe.failedToOpen())
        refuse (probe.getStatus().getErrorMessage());
}

std::unique_ptr<CheckedFileStream> OutputFile::createStream (std::shared_ptr<CheckedFileStream::Failure> failure) const
{
    auto stream = std::make_unique<CheckedFileStream> (temporary ? temporary->getFile() : target, 32768, failure);
    if (stream->failedToOpen())
        throw RenderError (RenderError::Kind::io, "cannot write " + role + " " + target.getFullPathName());
    return stream;
}

void OutputFile::throwIfFailed (const CheckedFileStream::Failure& failure) const
{
    if (failure.happened())
        throw RenderError (RenderError::Kind::io, "cannot write " + role + " " + target.getFullPathName() + ": "
                                                      + failure.reason());
}

void OutputFile::commit()
{
    if (temporary && ! temporary->overwriteTargetFileWithTemporary())
        throw RenderError (RenderError::Kind::io, "cannot replace " + role + " " + target.getFullPathName());
}

bool OutputFile::isSameFile (const juce::File& first, const juce::File& second)
{
    std::error_code error;
    // Compares the files themselves, so two hard links to one file match although their paths
    // differ.
    if (std::filesystem::equivalent (pathOf (first), pathOf (second), error))
        return true;
    // Not both existing: compare the paths with links and "..", resolved.
    const auto a = std::filesystem::weakly_canonical (pathOf (first), error);
    const auto b = std::filesystem::weakly_canonical (pathOf (second), error);
    // A path that cannot be resolved comes back empty; without the first test, two such failures
    // would count as the same file.
    return ! a.empty() && a == b;
}
