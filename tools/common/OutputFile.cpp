/*
 * Turns each failure of the wrapped SafeOutputFile into an io ToolError built in one place, fail,
 * from the role, the full path and the reason, so construction, writing and commit all report
 * alike.
 */
#include "OutputFile.h"

#include "ToolError.h"

#include <filesystem>
#include <system_error>

OutputFile::OutputFile (const juce::File& target, const juce::String& targetRole)
    : OutputFile (target, targetRole, SafeOutputFile::SystemCalls::real())
{
}

OutputFile::OutputFile (const juce::File& target, const juce::String& targetRole, SafeOutputFile::SystemCalls calls)
    : role (targetRole), file (target, std::move (calls))
{
    if (! file.isOpen())
        fail (file.getOpenResult().getErrorMessage());
}

void OutputFile::fail (const juce::String& why) const
{
    throw ToolError (ToolError::Kind::io, "cannot write " + role + " " + getTarget().getFullPathName() + ": " + why);
}

void OutputFile::throwIfFailed() const
{
    if (const auto failure = file.getWriteFailure(); failure.isNotEmpty())
        fail (failure);
}

void OutputFile::commit()
{
    if (const auto committed = file.commit(); committed.failed())
        fail (committed.getErrorMessage());
}

bool OutputFile::isSameFile (const juce::File& first, const juce::File& second)
{
    const auto pathOf = [] (const juce::File& f)
    { return SafeOutputFile::followLinks (std::filesystem::path (f.getFullPathName().toStdString())); };

    std::error_code error;
    // Links are followed first, so a dangling link is compared by the file it names.
    const auto a = pathOf (first), b = pathOf (second);
    if (std::filesystem::equivalent (a, b, error))
        return true;
    // Not both existing: compare the paths with links and "..", resolved.
    const auto canonicalA = std::filesystem::weakly_canonical (a, error);
    // A path that cannot be resolved comes back empty. The emptiness test below keeps two such
    // failures from counting as the same file.
    const auto canonicalB = std::filesystem::weakly_canonical (b, error);
    return ! canonicalA.empty() && canonicalA == canonicalB;
}
