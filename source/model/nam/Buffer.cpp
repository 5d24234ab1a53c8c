/*
 * Keeps each channel's past input directly in front of the current block, so a model can read its
 * whole window as one contiguous run. For each block, a derived class calls fillInputBuffers,
 * computes from inputOffset backwards, then calls advanceInputOffset. When the next block would
 * overrun the buffer, the history moves back to the front.
 */
#include "model/nam/Buffer.h"

#include <algorithm>
#include <stdexcept>

namespace nam
{
namespace
{
constexpr size_t blocksPerBuffer = 32;
}

Buffer::Buffer (int inputChannels, int outputChannels, int field, double modelSampleRate)
    : DSP (inputChannels, outputChannels, modelSampleRate)
{
    if (field < 0)
        throw std::runtime_error ("Receptive field must not be negative");

    receptiveField = field;
    inputBuffers.assign (static_cast<size_t> (inputChannels),
                         std::vector<float> (blocksPerBuffer * static_cast<size_t> (receptiveField), 0.0f));
    outputBuffers.resize (static_cast<size_t> (outputChannels));
    inputOffset = receptiveField;
}

void Buffer::setMaxBlockSize (int size)
{
    DSP::setMaxBlockSize (size);
    growInputBuffers (size);
    for (auto& buffer : outputBuffers)
        buffer.reserve (static_cast<size_t> (std::max (size, 0)));
}

void Buffer::growInputBuffers (int numFrames)
{
    const auto frames = static_cast<size_t> (std::max (numFrames, 0));
    // With a receptive field of 100 and 64 frames the minimum is 100 + 32 * 64 = 2148, which the
    // doubling below rounds up to 4096.
    const auto minimum = static_cast<size_t> (receptiveField) + blocksPerBuffer * frames;

    for (auto& buffer : inputBuffers)
        if (buffer.size() < minimum)
        {
            size_t length = 2;
            while (length < minimum)
                length *= 2;
            buffer.assign (length, 0.0f);
        }
}

void Buffer::fillInputBuffers (const double* const* input, int numFrames)
{
    const auto frames = static_cast<size_t> (std::max (numFrames, 0));
    growInputBuffers (numFrames);

    // Must follow the growth, which guarantees that the block fits once the offset is back at
    // receptiveField.
    if (static_cast<size_t> (inputOffset) + frames > inputBuffers.front().size())
        rewindInputBuffers();

    for (size_t channel = 0; channel < inputBuffers.size(); ++channel)
        for (size_t i = 0; i < frames; ++i)
            inputBuffers[channel][static_cast<size_t> (inputOffset) + i] = static_cast<float> (input[channel][i]);

    for (auto& buffer : outputBuffers)
        buffer.assign (frames, 0.0f);
}

void Buffer::rewindInputBuffers()
{
    // The ranges may overlap. Copying forwards works because the destination starts before the
    // source.
    const auto start = static_cast<size_t> (inputOffset - receptiveField);
    for (auto& buffer : inputBuffers)
        std::copy (buffer.begin() + static_cast<std::ptrdiff_t> (start),
                   buffer.begin() + static_cast<std::ptrdiff_t> (inputOffset), buffer.begin());
    inputOffset = receptiveField;
}

// The offset can stay where it is, since the window before it is now zero wherever it lies.
void Buffer::clearHistory() noexcept
{
    for (auto& buffer : inputBuffers)
        std::fill (buffer.begin(), buffer.end(), 0.0f);
}

void Buffer::advanceInputOffset (int numFrames)
{
    inputOffset += numFrames;
}
} // namespace nam
