/*
 * Gathers small writes in a buffer and passes them on when the next does not fit, or before a
 * seek, a flush or destruction. A failed file write goes through fail, which records the cause;
 * write and writeBuffered test that record first.
 */
#include "io/CheckedFileStream.h"

#include <cstring>
#include <utility>

void CheckedFileStream::Failure::record (const juce::String& reason)
{
    const std::scoped_lock guard (lock);
    if (! failed)
        text = reason;
    failed = true;
}

bool CheckedFileStream::Failure::happened() const
{
    const std::scoped_lock guard (lock);
    return failed;
}

juce::String CheckedFileStream::Failure::reason() const
{
    const std::scoped_lock guard (lock);
    return text;
}

CheckedFileStream::CheckedFileStream (const juce::File& target, size_t bufferBytes, std::shared_ptr<Failure> failureRecord)
    : file (target, 0), buffer (bufferBytes), bufferSize (bufferBytes), failure (std::move (failureRecord))
{
    // A null record is replaced, so the other methods use it without a test.
    if (failure == nullptr)
        failure = std::make_shared<Failure>();
}

CheckedFileStream::~CheckedFileStream()
{
    writeBuffered();
}

bool CheckedFileStream::fail()
{
    // A short write sets no error; the disk had no room for the rest.
    const auto status = file.getStatus();
    failure->record (status.failed() ? status.getErrorMessage() : juce::String ("the disk is full"));
    bytesInBuffer = 0;
    return false;
}

bool CheckedFileStream::writeBuffered()
{
    if (failure->happened() || ! file.openedOk())
        return false;
    // The count is zeroed before the write, so these bytes are handed over once, whatever the
    // outcome.
    const auto count = std::exchange (bytesInBuffer, size_t { 0 });
    return count == 0 || file.write (buffer.get(), count) || fail();
}

bool CheckedFileStream::write (const void* data, size_t numBytes)
{
    if (failure->happened() || ! file.openedOk())
        return false;

    if (bytesInBuffer + numBytes <= bufferSize)
    {
        std::memcpy (buffer.get() + bytesInBuffer, data, numBytes);
        bytesInBuffer += numBytes;
        return true;
    }
    if (! writeBuffered())
        return false;
    // The buffer is empty now, so this call takes the copying branch. With a 100-byte buffer
    // holding 80, a write of 30 flushes the 80 and is buffered; one of 150 goes straight to the
    // file.
    if (numBytes <= bufferSize)
        return write (data, numBytes);
    return file.write (data, numBytes) || fail();
}

bool CheckedFileStream::setPosition (juce::int64 newPosition)
{
    return writeBuffered() && file.setPosition (newPosition);
}

juce::int64 CheckedFileStream::getPosition()
{
    return file.getPosition() + static_cast<juce::int64> (bytesInBuffer);
}

void CheckedFileStream::flush()
{
    if (writeBuffered())
        file.flush();
}
