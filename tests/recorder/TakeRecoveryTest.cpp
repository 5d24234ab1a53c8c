#include "ModelTestFiles.h"
#include "TestSupport.h"
#include "recorder/TakeLock.h"
#include "recorder/TakeRecovery.h"
#include "io/WavLengthRepair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
constexpr juce::int64 headerBytes = 104;   // the framework writer's header of a 24-bit take, up to its data

// A take of 24-bit stereo as a crash leaves it: the header claims none of
// its frames, and the last frame reached the disk in part.
void writeCutOffTake (const juce::File& file, int frames)
{
    TestSupport::writeWav (file, TestSupport::sine (2, frames, 440.0f, 0.5f), 48000.0, 24);
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.writeByte (0x12));
    ASSERT_TRUE (stream.setPosition (4) && stream.writeInt (static_cast<int> (headerBytes - 8)));
    ASSERT_TRUE (stream.setPosition (headerBytes - 4) && stream.writeInt (0));
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}
} // namespace

TEST (TakeRecovery, KnowsTheRecordersNames)
{
    for (const auto* name : { "recording_20250101_120000.wav", "recording_20250101_120000_2.wav", "recording_20991231_235959_10.wav" })
        EXPECT_TRUE (TakeRecovery::isTakeName (name)) << name;
    for (const auto* name : { "recording_.wav", "recording_20250101_12000.wav", "recording_20250101_120000_.wav",
                              "recording_20250101_120000_x.wav", "recording_2025O101_120000.wav", "Recording_20250101_120000.wav",
                              "recording_20250101_120000.wav.bak", "recording_20250101-120000.wav", "take.wav" })
        EXPECT_FALSE (TakeRecovery::isTakeName (name)) << name;
}

// Only takes of ours are repaired: no other file in the folder changes,
// not one named like a take, not one a recorder still writes, not a link's
// target, and nothing blocks on a pipe.
TEST (TakeRecovery, RepairsCutOffTakesOfOursAndNothingElse)
{
    const TestSupport::ScratchFolder scratch;
    const auto folder = scratch.file ("takes");
    ASSERT_TRUE (folder.createDirectory());
    const auto elsewhere = scratch.file ("elsewhere.wav");
    writeCutOffTake (elsewhere, 100);

    writeCutOffTake (folder.getChildFile ("recording_20250101_120000.wav"), 24000);
    writeCutOffTake (folder.getChildFile ("recording_20250101_120000_2.wav"), 4800);
    TestSupport::writeWav (folder.getChildFile ("recording_20250101_120001.wav"), TestSupport::sine (2, 480, 440.0f, 0.5f), 48000.0, 24);
    writeCutOffTake (folder.getChildFile ("notes.wav"), 100);
    writeCutOffTake (folder.getChildFile ("recording_20250101_120002.wav.bak"), 100);
    // Another program's file under our name: its header is laid out otherwise.
    ModelTestFiles::writeFile (folder.getChildFile ("recording_20250101_120003.wav").getFullPathName().toStdString(),
                               ModelTestFiles::WavBytes().format (1, 2, 48000, 24).data ("").bytes() + std::string (600, '\x01'));
    ASSERT_TRUE (elsewhere.createSymbolicLink (folder.getChildFile ("recording_20250101_120004.wav"), false));
    ASSERT_TRUE (TestSupport::makeNamedPipe (folder.getChildFile ("recording_20250101_120005.wav")));
    ASSERT_TRUE (folder.getChildFile ("recording_20250101_120006.wav").createDirectory());
    // A take that a recorder (of this or another instance) still writes.
    const auto written = folder.getChildFile ("recording_20250101_120007.wav");
    writeCutOffTake (written, 100);
    const auto recorderLock = TakeLock::acquire (written);
    ASSERT_TRUE (recorderLock.isHeld());

    const auto before = TestSupport::regularFilesIn (folder);
    const auto elsewhereBefore = bytesOf (elsewhere);
    const auto recovered = TakeRecovery::recoverTakesIn (folder);

    ASSERT_EQ (recovered.size(), 2u);
    EXPECT_EQ (recovered[0].fileName, "recording_20250101_120000.wav");
    EXPECT_DOUBLE_EQ (recovered[0].seconds, 0.5);
    EXPECT_EQ (recovered[1].fileName, "recording_20250101_120000_2.wav");
    EXPECT_DOUBLE_EQ (recovered[1].seconds, 0.1);

    auto after = TestSupport::regularFilesIn (folder);
    for (const auto& [name, bytes] : before)
    {
        if (name != recovered[0].fileName && name != recovered[1].fileName)
        {
            EXPECT_EQ (after[name], bytes) << name << " changed";
        }
    }
    EXPECT_EQ (bytesOf (elsewhere), elsewhereBefore) << "a link's target changed";
    EXPECT_TRUE (TestSupport::isNamedPipe (folder.getChildFile ("recording_20250101_120005.wav")));

    // The repaired takes hold every whole frame they held, and nothing else.
    const auto sine = TestSupport::sine (2, 24000, 440.0f, 0.5f);
    const auto take = TestSupport::readWav (folder.getChildFile (recovered[0].fileName));
    ASSERT_EQ (take.audio.getNumSamples(), 24000);
    for (int i = 0; i < 24000; ++i)
        ASSERT_NEAR (take.audio.getSample (0, i), sine.getSample (0, i), 1.0f / 4194304.0f) << i;
    EXPECT_EQ (folder.getChildFile (recovered[0].fileName).getSize(), headerBytes + 6 * 24000);

    EXPECT_TRUE (TakeRecovery::recoverTakesIn (folder).empty()) << "a second scan finds nothing to do";
}

TEST (TakeRecovery, SaysWhatItRecovered)
{
    EXPECT_EQ (TakeRecovery::describe ({}), "");
    EXPECT_EQ (TakeRecovery::describe ({ { "recording_20250101_120000.wav", 754.3 } }),
               "Recovered recording_20250101_120000.wav (754.3 s)");
    EXPECT_EQ (TakeRecovery::describe ({ { "recording_a.wav", 1.0 }, { "recording_b.wav", 2.0 } }),
               "Recovered 2 cut-off takes: recording_a.wav, recording_b.wav");
}

// The scan runs once, on a thread of its own, and its report is given once.
TEST (TakeRecovery, ScansOnceAndReportsOnce)
{
    const TestSupport::ScratchFolder scratch;
    writeCutOffTake (scratch.file ("recording_20250101_120000.wav"), 4800);

    TakeRecovery recovery;
    EXPECT_EQ (recovery.takeReport(), "");
    recovery.start (scratch.path());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (! recovery.hasFinished() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    ASSERT_TRUE (recovery.hasFinished());

    EXPECT_TRUE (recovery.takeReport().startsWith ("Recovered recording_20250101_120000.wav (0.1 s)"));
    EXPECT_EQ (recovery.takeReport(), "") << "given once";

    // A later start, even of a folder with a cut-off take, does nothing.
    writeCutOffTake (scratch.file ("recording_20250101_120001.wav"), 4800);
    recovery.start (scratch.path());
    EXPECT_EQ (WavLengthRepair::measure (scratch.file ("recording_20250101_120001.wav"))->declaredFrames, 0);
}
