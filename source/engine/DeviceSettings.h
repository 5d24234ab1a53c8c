#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// The device's rate and block size as the last prepareToPlay left them, for
// stages whose loaders build things for them on the message thread (the
// impulse response, the body image). prepareToPlay stores new settings
// before it takes the stage's lock and then rebuilds what it finds there;
// a loader publishes what it built only while, under that lock, the
// settings it built for still hold, and builds again otherwise. So a load
// and a prepare always end at the prepared rate.
class DeviceSettings
{
public:
    struct Values
    {
        double sampleRate = 48000.0;
        int blockSize = 512;
        bool prepared = false; // false: no prepareToPlay yet, the rate and size are the defaults
        bool operator== (const Values&) const = default;
    };

    void store (double sampleRate, int blockSize) noexcept
    {
        rate = sampleRate;
        block = blockSize;
        stored = true;
    }

    Values load() const noexcept { return { rate.load(), block.load(), stored.load() }; }

    // build (Values) returns a pointer-like result (null: failed, whyNot
    // set); publish (result) runs under the lock and returns what it
    // replaced, which is freed only after the lock is released.
    template <typename Build, typename Publish>
    bool buildAndPublish (juce::SpinLock& lock, Build&& build, Publish&& publish, juce::String& whyNot) const
    {
        for (int attempt = 0; attempt < maxBuilds; ++attempt)
        {
            const auto values = load();
            auto built = build (values);
            if (built == nullptr)
                return false;

            decltype (publish (std::move (built))) replaced;
            {
                const juce::SpinLock::ScopedLockType guard (lock);
                if (load() != values)
                    continue;
                replaced = publish (std::move (built));
            }
            return true;
        }

        whyNot = "the audio device kept changing its settings meanwhile";
        return false;
    }

    // prepareToPlay does not run this often while one thing is built.
    static constexpr int maxBuilds = 4;

private:
    std::atomic<double> rate { 48000.0 };
    std::atomic<int> block { 512 };
    std::atomic<bool> stored { false };
};
