/*
 * Creates a file and writes to it through its descriptor, gathering small writes in a buffer. A
 * full buffer, a seek, a flush and the destructor all go through writeBuffered, and writeAll
 * carries the bytes to the system. A failed write or seek is recorded in the shared OpenFile,
 * which stops further ones by any stream on it.
 */
#include "io/DescriptorStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

DescriptorStream::OpenFile::~OpenFile()
{
    if (descriptor >= 0)
        ::close (descriptor);
}

std::shared_ptr<DescriptorStream::OpenFile> DescriptorStream::OpenFile::createNew (const juce::File& target, juce::String& whyNot)
{
    auto file = std::make_shared<OpenFile>();
    // O_CLOEXEC keeps the descriptor out of programs this process starts.
    file->descriptor = ::open (target.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file->descriptor >= 0)
        return file;
    whyNot = std::generic_category().message (errno);
    return nullptr;
}

DescriptorStream::DescriptorStream (std::shared_ptr<OpenFile> openFile, size_t bufferBytes)
    : file (std::move (openFile)), bufferSize (juce::jmax<size_t> (bufferBytes, 1))
{
    buffer.malloc (bufferSize);
    // A device may not know positions; it starts at 0 then.
    if (const auto start = ::lseek (file->descriptor, 0, SEEK_CUR); start > 0)
        filePosition = start;
}

DescriptorStream::~DescriptorStream()
{
    // The file member is released after this body, so the descriptor is still open here.
    writeBuffered();
}

bool DescriptorStream::writeAll (const char* data, size_t numBytes)
{
    // The system may take only part: if it accepts 600 of 1000 bytes, the next pass offers 400,
    // and filePosition has already moved by 600.
    while (numBytes > 0)
    {
        const auto written = ::write (file->descriptor, data, numBytes);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A return of 0 sets no errno, so 0 is recorded instead of a stale code.
            file->failure->recordError (written < 0 ? errno : 0);
            return false;
        }
        data += written;
        numBytes -= static_cast<size_t> (written);
        filePosition += written;
    }
    return true;
}

bool DescriptorStream::writeBuffered()
{
    if (bytesInBuffer == 0)
        return ! file->hasFailed();
    const auto count = bytesInBuffer;
    bytesInBuffer = 0;
    return ! file->hasFailed() && writeAll (buffer.get(), count);
}

bool DescriptorStream::write (const void* data, size_t numBytes)
{
    if (file->hasFailed())
        return false;
    if (bytesInBuffer + numBytes <= bufferSize)
    {
        std::memcpy (buffer.get() + bytesInBuffer, data, numBytes);
        bytesInBuffer += numBytes;
        return true;
    }
    // Too much for the buffer: what it holds first, then the rest straight.
    return writeBuffered() && writeAll (static_cast<const char*> (data), numBytes);
}

bool DescriptorStream::setPosition (juce::int64 newPosition)
{
    if (! writeBuffered())
        return false;
    // Without this, a seek to the current position would fail on a descriptor that cannot seek,
    // and that failure would end all writing.
    if (newPosition == filePosition)
        return true;
    if (::lseek (file->descriptor, static_cast<off_t> (newPosition), SEEK_SET) < 0)
    {
        file->failure->recordError (errno);
        return false;
    }
    filePosition = newPosition;
    return true;
}

juce::int64 DescriptorStream::getPosition()
{
    return filePosition + static_cast<juce::int64> (bytesInBuffer);
}

void DescriptorStream::flush()
{
    writeBuffered();
}
