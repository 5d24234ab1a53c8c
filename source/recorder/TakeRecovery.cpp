/*
 * Repairs takes whose header disagrees with the audio they hold, once per object and on a
 * background thread. The scan filters the folder's files by name, type, lock and measured length,
 * repairs what is left and turns the result into one line of text. That text waits under the
 * shared lock until takeReport collects it.
 */
#include "recorder/TakeRecovery.h"

#include "recorder/TakeLock.h"
#include "io/WavLengthRepair.h"

#include <algorithm>
#include <filesystem>
#include <utility>

void TakeRecovery::start (const juce::File& folder)
{
    const std::scoped_lock guard (lock);
    // Never reset, so a later call does nothing, even with another folder.
    if (started)
        return;
    started = true;
    // The folder is captured by value because the scan outlives this call. The thread takes no
    // stop token, so destroying it waits for the whole scan.
    scan = std::jthread ([this, folder]
                         {
                             // Runs before the lock is taken, so hasFinished and takeReport never
                             // wait for the disk.
                             auto text = describe (recoverTakesIn (folder));
                             const std::scoped_lock done (lock);
                             report = std::move (text);
                             finished = true;
                         });
}

bool TakeRecovery::hasFinished() const
{
    const std::scoped_lock guard (lock);
    return finished;
}

juce::String TakeRecovery::takeReport()
{
    const std::scoped_lock guard (lock);
    // Leaves the report empty, so each text is handed out once; before the scan ends the result is
    // empty too.
    return std::exchange (report, {});
}

bool TakeRecovery::isTakeName (const juce::String& fileName)
{
    const auto stem = fileName.upToLastOccurrenceOf (".wav", false, false);
    const auto numbered = stem.fromFirstOccurrenceOf ("recording_", false, false);
    const auto isDigits = [] (const juce::String& text) { return text.isNotEmpty() && text.containsOnly ("0123456789"); };
    // Only the shape is checked, not the calendar: "recording_99999999_999999_2.wav" passes, with
    // eight digits, "_", six digits, then "_" and a number.
    return fileName.endsWith (".wav") && stem.startsWith ("recording_") && numbered.length() >= 15
           && isDigits (numbered.substring (0, 8)) && numbered[8] == '_' && isDigits (numbered.substring (9, 15))
           && (numbered.length() == 15 || (numbered[15] == '_' && isDigits (numbered.substring (16))));
}

std::vector<TakeRecovery::Recovered> TakeRecovery::recoverTakesIn (const juce::File& folder)
{
    std::vector<Recovered> recovered;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "recording_*.wav", juce::File::findFiles))
    {
        const auto take = entry.getFile();
        std::error_code error;
        // Does not follow links, so a symbolic link is skipped even when it points to a take.
        const auto status = std::filesystem::symlink_status (std::filesystem::path (take.getFullPathName().toStdString()), error);
        if (! isTakeName (take.getFileName()) || error || ! std::filesystem::is_regular_file (status))
            continue;

        // Held while the take is examined and repaired: a recorder that
        // starts meanwhile waits.
        const auto lock = TakeLock::tryAcquire (take);
        if (! lock.isHeld())
            continue;   // a recorder writes it
        const auto lengths = WavLengthRepair::measure (take);
        // Equal counts mean there is nothing to repair. The negated comparison also rejects a NaN
        // rate, and it guards the division below: 72000 frames at 48000 Hz give 1.5 s.
        if (! lengths || ! lengths->hasRecorderLayout || lengths->declaredFrames == lengths->heldFrames
            || ! (lengths->sampleRate > 0.0))
            continue;
        if (const auto frames = WavLengthRepair::repair (take); frames >= 0)
            recovered.push_back ({ take.getFileName(), static_cast<double> (frames) / lengths->sampleRate });
    }
    // The directory is listed in no fixed order.
    std::sort (recovered.begin(), recovered.end(), [] (const auto& a, const auto& b) { return a.fileName < b.fileName; });
    return recovered;
}

juce::String TakeRecovery::describe (const std::vector<Recovered>& recovered)
{
    if (recovered.empty())
        return {};
    // Short enough for the recorder's message line, which shortens what does not fit.
    if (recovered.size() == 1)
        return "Recovered " + recovered.front().fileName + " (" + juce::String (recovered.front().seconds, 1) + " s)";
    juce::StringArray names;
    for (const auto& take : recovered)
        names.add (take.fileName);
    return "Recovered " + juce::String (static_cast<int> (recovered.size())) + " cut-off takes: " + names.joinIntoString (", ");
}
