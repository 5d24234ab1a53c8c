#include "io/SafeOutputFile.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace
{
// Linux follows at most 40 links in a path; a chain longer than that is a circle.
constexpr int mostLinksFollowed = 40;
constexpr int namesTried = 16;

juce::String errorText (int errorNumber)
{
    return std::generic_category().message (errorNumber);
}

// ".tambrel-" and ten letters or digits: about 52 bits nobody can guess,
// and short, so a target whose name is as long as a name may be still
// leaves room for it.
std::string randomTemporaryName()
{
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, 10> bytes {};
    if (::getrandom (bytes.data(), bytes.size(), 0) != static_cast<ssize_t> (bytes.size()))
    {
        std::random_device device;
        for (auto& byte : bytes)
            byte = static_cast<unsigned char> (device());
    }
    std::string name = ".tambrel-";
    for (const auto byte : bytes)
        name += alphabet[byte % (sizeof (alphabet) - 1)];
    return name + ".tmp";
}

juce::File fileAt (const std::filesystem::path& path)
{
    return juce::File (juce::String::fromUTF8 (path.c_str()));
}
} // namespace

SafeOutputFile::SystemCalls SafeOutputFile::SystemCalls::real()
{
    return { [] (int descriptor) { return ::fsync (descriptor); },
             [] (int descriptor) { return ::close (descriptor); },
             randomTemporaryName };
}

SafeOutputFile::SafeOutputFile (const juce::File& requested)
    : SafeOutputFile (requested, SystemCalls::real())
{
}

SafeOutputFile::SafeOutputFile (const juce::File& requested, SystemCalls systemCalls)
    : calls (std::move (systemCalls)), target (requested)
{
    openResult = open (requested);
}

SafeOutputFile::~SafeOutputFile()
{
    removeTemporaryFile();
}

std::filesystem::path SafeOutputFile::followLinks (const std::filesystem::path& path)
{
    auto current = path;
    for (int followed = 0; followed <= mostLinksFollowed; ++followed)
    {
        std::error_code error;
        if (! std::filesystem::is_symlink (std::filesystem::symlink_status (current, error)))
            return current;
        const auto linked = std::filesystem::read_symlink (current, error);
        if (error)
            return current;
        current = linked.is_absolute() ? linked : current.parent_path() / linked;
    }
    return {};
}

juce::Result SafeOutputFile::open (const juce::File& requested)
{
    if (requested == juce::File())
        return juce::Result::fail ("no file is named");

    const auto path = followLinks (std::filesystem::path (requested.getFullPathName().toStdString()));
    if (path.empty())
        return juce::Result::fail ("its links go round in a circle");
    target = fileAt (path);

    struct stat status {};
    if (::stat (path.c_str(), &status) == 0)
    {
        if (S_ISDIR (status.st_mode))
            return juce::Result::fail ("it is a folder");
        if (S_ISCHR (status.st_mode))
        {
            isDevice = true;
            file = std::make_shared<DescriptorStream::OpenFile>();
            file->descriptor = ::open (path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            return file->descriptor >= 0 ? juce::Result::ok() : juce::Result::fail (errorText (errno));
        }
        if (! S_ISREG (status.st_mode))
            return juce::Result::fail ("it is not a regular file (a pipe, a socket or a block device)");
    }
    else if (errno != ENOENT)
        return juce::Result::fail (errorText (errno));

    if (const auto created = createTemporaryFile(); created.failed())
        return created;
    // The new file is readable as the old one was (a new file gets what the
    // user's umask allows).
    if (S_ISREG (status.st_mode) && ::fchmod (file->descriptor, status.st_mode & 07777) != 0)
    {
        // A mode that cannot be kept is no reason to fail: the umask's applies.
    }
    return juce::Result::ok();
}

juce::Result SafeOutputFile::createTemporaryFile()
{
    const auto folder = std::filesystem::path (target.getFullPathName().toStdString()).parent_path();
    for (int attempt = 0; attempt < namesTried; ++attempt)
    {
        const auto name = calls.temporaryName();
        if (name.empty() || name.find ('/') != std::string::npos)
            break;
        const auto path = folder / name;
        // Registered before it exists, so that no signal falls between its
        // creation and its registration.
        cleanup.emplace (fileAt (path));
        // O_EXCL: a name that exists already, even as a link, is never opened.
        const auto descriptor = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        const auto error = errno;
        if (descriptor < 0)
            cleanup.reset();
        if (descriptor < 0 && error == EEXIST)
            continue;
        if (descriptor < 0)
            return juce::Result::fail (error == ENOENT ? juce::String ("its folder does not exist") : errorText (error));
        file = std::make_shared<DescriptorStream::OpenFile>();
        file->descriptor = descriptor;
        temporaryPath = path;
        return juce::Result::ok();
    }
    return juce::Result::fail ("no free name for a temporary file beside it");
}

std::unique_ptr<juce::OutputStream> SafeOutputFile::createStream() const
{
    if (! isOpen() || committed || file == nullptr)
        return nullptr;
    return std::make_unique<DescriptorStream> (file);
}

juce::String SafeOutputFile::getWriteFailure() const
{
    return file != nullptr ? file->failure->reason() : juce::String();
}

juce::Result SafeOutputFile::commit()
{
    if (! isOpen())
        return openResult;
    if (committed)
        return juce::Result::ok();
    const auto result = finish();
    committed = true;
    removeTemporaryFile();
    return result;
}

juce::Result SafeOutputFile::finish()
{
    // A stream still alive may hold bytes it has not written.
    if (file.use_count() > 1)
    {
        jassertfalse;
        return juce::Result::fail ("it is still being written");
    }
    if (file->hasFailed())
        return juce::Result::fail (file->failure->reason());

    const auto descriptor = std::exchange (file->descriptor, -1);
    // A device cannot always sync (/dev/null cannot); it is only closed.
    if (! isDevice && calls.sync (descriptor) != 0)
    {
        const auto error = errno;
        calls.close (descriptor);
        return juce::Result::fail ("it could not be synced to the disk: " + errorText (error));
    }
    if (calls.close (descriptor) != 0)
        return juce::Result::fail ("it could not be closed: " + errorText (errno));
    if (isDevice)
        return juce::Result::ok();

    const auto targetPath = std::filesystem::path (target.getFullPathName().toStdString());
    if (::rename (temporaryPath.c_str(), targetPath.c_str()) != 0)
        return juce::Result::fail ("it could not take the old file's place: " + errorText (errno));
    temporaryPath.clear();

    // The rename lives in the folder: only the folder's sync makes it last.
    const auto folder = ::open (targetPath.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    auto synced = folder >= 0 && calls.sync (folder) == 0;
    const auto error = errno;
    // Some file systems cannot sync a folder; theirs is as lasting as it gets.
    synced = synced || (folder >= 0 && (error == EINVAL || error == ENOTSUP));
    if (folder >= 0)
        ::close (folder);
    if (! synced)
        return juce::Result::fail ("it is in place, but its folder could not be synced to the disk: " + errorText (error));
    return juce::Result::ok();
}

void SafeOutputFile::removeTemporaryFile()
{
    if (file != nullptr && file->descriptor >= 0)
        calls.close (std::exchange (file->descriptor, -1));
    if (! temporaryPath.empty())
        ::unlink (temporaryPath.c_str());
    temporaryPath.clear();
    cleanup.reset();
}

juce::Result SafeOutputFile::replaceWithData (const juce::File& target, const void* data, size_t numBytes)
{
    SafeOutputFile output (target);
    if (! output.isOpen())
        return output.getOpenResult();
    output.createStream()->write (data, numBytes);
    return output.commit();
}
