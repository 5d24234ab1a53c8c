/*
 * Runs a signal through a convolution whose response can be swapped during playback. The message
 * thread makes a Response in build and offers it through handOff; the audio thread takes it up in
 * adoptPending, ahead of process, listen or skip in the same block. Those three share the
 * crossfade, the interrupted flag and the samples waiting in heard. The hand-off's spin lock
 * covers the exchange of responses, while fileLock covers the file and path that the getters
 * return.
 */
#include "engine/ConvolutionSlot.h"

#include <algorithm>
#include <cmath>
#include <utility>

ConvolutionSlot::ConvolutionSlot (Designer designer, int phase, Designer checker)
    : design (std::move (designer)), check (std::move (checker)), tailPhase (phase)
{
}

// A refusal by the designer and an exception, such as a failed allocation, both end as null with
// nothing published, so the callers have one failure case to handle.
std::unique_ptr<ConvolutionSlot::Response> ConvolutionSlot::build (std::shared_ptr<const ResponseFile> file,
                                                                   DeviceSettings::Values settings,
                                                                   juce::String& whyNot) const
{
    try
    {
        Design designed;
        const auto onlyChecked = ! settings.prepared && check != nullptr;
        if (! (onlyChecked ? check : design) (*file, settings.sampleRate, designed, whyNot))
            return nullptr;

        auto response = std::make_unique<Response>();
        response->onlyChecked = onlyChecked;
        response->designedRate = settings.sampleRate;
        response->file = std::move (file);
        response->gain = designed.gain;
        response->mixLevels = std::move (designed.mixLevels);
        response->length = static_cast<int> (designed.taps.size());
        response->convolver.setResponse (designed.taps.data(), designed.taps.size(), tailPhase);
        return response;
    }
    catch (const std::exception& error)
    {
        whyNot = error.what();
        return nullptr;
    }
}

bool ConvolutionSlot::load (const juce::String& path, const juce::String& file, juce::String& whyNot)
{
    {
        // Held for the comparison only, so that getFile and getPath don't wait while the file is
        // read and designed below.
        const std::scoped_lock guard (fileLock);
        if (loadedFile != nullptr && loadedPath == path && loadedFile->path == file && loadedFile->isUnchangedOnDisk())
            return true;
    }

    return load (path, ResponseFile::read (file, whyNot), whyNot);
}

bool ConvolutionSlot::load (const juce::String& path, std::shared_ptr<const ResponseFile> source, juce::String& whyNot)
{
    if (source == nullptr)
        return false;
    {
        // The same samples again (a state restored twice) change nothing.
        const std::scoped_lock guard (fileLock);
        if (loadedFile != nullptr && loadedPath == path && loadedFile->sampleRate == source->sampleRate
            && loadedFile->samples == source->samples)
            return true;
    }

    // The build may run up to maxBuilds times if the settings change meanwhile, so it gets a copy
    // of source each time and leaves the original for the next attempt.
    const auto published = deviceSettings.buildAndPublish (
        handOff.lock(),
        [&] (DeviceSettings::Values settings) { return build (source, settings, whyNot); },
        [&] (std::unique_ptr<Response> response) { return handOff.offer (std::move (response)); },
        whyNot);
    if (! published)
        return false;

    // Reached only after the response was published, so a failed load leaves the old file and path
    // in place.
    const std::scoped_lock guard (fileLock);
    loadedFile = source;
    loadedPath = path;
    return true;
}

void ConvolutionSlot::clear()
{
    // Declared outside the inner block so that the replaced responses are freed after the spin
    // lock is released; the audio thread's try-lock would fail for as long as it is held.
    HandOff<Response>::Replaced replaced;
    {
        const juce::SpinLock::ScopedLockType guard (handOff.lock());
        replaced = handOff.offer (nullptr);
    }
    const std::scoped_lock guard (fileLock);
    loadedFile.reset();
    loadedPath.clear();
}

std::shared_ptr<const ResponseFile> ConvolutionSlot::getFile() const
{
    const std::scoped_lock guard (fileLock);
    return loadedFile;
}

juce::String ConvolutionSlot::getPath() const
{
    const std::scoped_lock guard (fileLock);
    return loadedPath;
}

void ConvolutionSlot::prepare (double sampleRate, int blockSize)
{
    // Stored before settle takes the lock: a loader publishing later sees the new rate and builds
    // again, and one that published earlier is adopted by settle and rebuilt below.
    deviceSettings.store (sampleRate, blockSize);
    handOff.settle (static_cast<int> (std::lround (crossfadeSeconds * sampleRate)));

    const auto frames = static_cast<size_t> (std::max (blockSize, 1));
    fadingOut.assign (frames, 0.0f);
    fadingIn.assign (frames, 0.0f);
    heard.assign (static_cast<size_t> (dsp::PartitionedConvolver::headPartition), 0.0f);
    heardOutput.assign (heard.size(), 0.0f);
    heardCount = 0;
    interrupted = false;

    // Built again for the rate from the samples in memory; the file may be
    // gone. One the new rate makes nothing of plays on as it was designed
    // for the rate before (one only checked then is designed for it now).
    if (const auto* playing = handOff.current())
    {
        juce::String ignored;
        auto rebuilt = build (playing->file, deviceSettings.load(), ignored);
        // The true marks these settings as prepared, which makes build choose the designer over
        // the checker.
        if (rebuilt == nullptr && playing->onlyChecked)
            rebuilt = build (playing->file, { playing->designedRate, blockSize, true }, ignored);
        if (rebuilt != nullptr)
            handOff.replaceCurrent (std::move (rebuilt));
        else
            handOff.current()->convolver.reset();
    }
}

void ConvolutionSlot::adoptPending() noexcept
{
    const auto* before = handOff.current();
    handOff.adopt();
    // The hold equals the response's length. With a fade of 2400 samples and a length of 4800, the
    // new response has share 0 for 4800 samples and then rises over 2400. A cleared slot adopts
    // null and fades at once.
    if (const auto* adopted = handOff.current(); adopted != before && adopted != nullptr)
        handOff.holdFade (adopted->length);
}

void ConvolutionSlot::convolve (Response* response, const float* input, float* output, int numSamples) noexcept
{
    if (response == nullptr)
    {
        if (input != output)
            std::copy_n (input, numSamples, output);
        return;
    }

    response->convolver.process (input, output, numSamples);
    const auto gain = response->gain;
    for (int i = 0; i < numSamples; ++i)
        output[i] *= gain;
}

void ConvolutionSlot::clearHistories() noexcept
{
    if (auto* playing = handOff.current())
        playing->convolver.reset();
    if (auto* leaving = handOff.fadingOut())
        leaving->convolver.reset();
    handOff.endFade();
}

void ConvolutionSlot::restartIfInterrupted() noexcept
{
    if (! interrupted)
        return;
    clearHistories();
    heardCount = 0;
    interrupted = false;
}

// The output is discarded; the call only brings the convolver's history up to date.
void ConvolutionSlot::feedHeard() noexcept
{
    if (heardCount > 0)
        if (auto* playing = handOff.current())
            playing->convolver.process (heard.data(), heardOutput.data(), heardCount);
    heardCount = 0;
}

void ConvolutionSlot::listen (const float* input, int numSamples) noexcept
{
    restartIfInterrupted();
    handOff.endFade();
    auto* playing = handOff.current();
    if (playing == nullptr || heard.empty())
    {
        heardCount = 0;
        return;
    }

    for (int done = 0; done < numSamples;)
    {
        // The convolver hasn't heard the waiting samples, so its boundary still counts from before
        // them. With a boundary of 64 and 48 waiting, a block of 32 adds 16, feeds all 64 and
        // begins again with the other 16.
        const auto boundary = std::min (playing->convolver.samplesToBoundary(), static_cast<int> (heard.size()));
        const auto count = std::min (numSamples - done, boundary - heardCount);
        std::copy_n (input + done, count, heard.begin() + heardCount);
        heardCount += count;
        done += count;
        if (heardCount >= boundary)
            feedHeard();
    }
}

void ConvolutionSlot::process (const float* input, float* output, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    // This order matters: a restart drops the waiting samples before they could be fed into the
    // cleared history.
    restartIfInterrupted();
    feedHeard();

    if (! handOff.isFading() || fadingIn.empty())
    {
        // Unprepared, a crossfade still runs its course (unheard), so that
        // the old response is retired and the next one can come in.
        convolve (handOff.current(), input, output, numSamples);
        handOff.advance (numSamples);
        return;
    }

    // Both responses hear the same input; a linear crossfade keeps the
    // level of what they share.
    const auto piece = static_cast<int> (fadingIn.size());
    for (int start = 0; start < numSamples; start += piece)
    {
        const auto count = std::min (piece, numSamples - start);
        // Both responses read this piece before any output is written, which lets input and output
        // be the same array.
        convolve (handOff.fadingOut(), input + start, fadingOut.data(), count);
        convolve (handOff.current(), input + start, fadingIn.data(), count);
        for (int i = 0; i < count; ++i)
        {
            // The offset runs over the whole block because the fade position moves on only after
            // the loop.
            const auto in = handOff.fadeInGain (start + i);
            const auto index = static_cast<size_t> (i);
            output[start + i] = fadingOut[index] + in * (fadingIn[index] - fadingOut[index]);
        }
    }
    handOff.advance (numSamples);
}

void ConvolutionSlot::skip (int) noexcept
{
    // Only a flag is set here; the next process or listen does the clearing once, however many
    // blocks were skipped.
    interrupted = true;
    heardCount = 0;
    handOff.endFade();
}
