/*
 * Plays synthetic guitar takes through a processor's block callback and follows a capture session
 * from recording through computing to a finished or refused take. One fixture feeds a pickup and a
 * microphone on two inputs; the other feeds a pickup alone and has the session fit it to an
 * acoustic. Session and test share one processor: the take is fed through it, and the image under
 * comparison is loaded into it. The tests call update() after each block and while the image is
 * computed, and read the phase to know when to go on. The images folder is shared between tests,
 * so the fixtures delete it first.
 */
#include "capture/CaptureSession.h"

#include "GuitarSignals.h"
#include "TestSupport.h"
#include "dsp/SpectrumAverage.h"
#include "engine/BodyImage.h"
#include "app/CorvaneProcessor.h"
#include "engine/ParamIDs.h"
#include "app/VoicingFiles.h"
#include "recorder/Recorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <numeric>
#include <cmath>
#include <random>
#include <thread>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// Plucked notes over the guitar's range, some overlapping: the pickup.
std::vector<float> pluckedPhrase (double seconds)
{
    std::vector<float> phrase (static_cast<size_t> (seconds * rate));
    // MIDI note numbers from 40 (82.4 Hz) to 76 (659 Hz). The last of the 22 starts at 9.8 s, so a
    // take of 10 s reaches the whole table before it begins again.
    const int notes[] = { 40, 45, 50, 55, 59, 64, 47, 52, 57, 62, 67, 43, 48, 53, 60, 65, 71, 76, 41, 46, 69, 74 };
    size_t start = 0;
    for (size_t index = 0; start < phrase.size(); ++index)
    {
        const auto midi = notes[index % std::size (notes)];
        const auto hertz = static_cast<float> (440.0 * std::pow (2.0, (midi - 69) / 12.0));
        const auto note = GuitarSignals::make (GuitarSignals::Kind::pluckedString, hertz, static_cast<int> (1.2 * rate), rate, 0.25f);
        // Notes are added to the phrase, not written over it, because a note of 1.2 s still rings
        // when the next ones start. The second bound cuts notes that would run past the end.
        for (size_t i = 0; i < note.size() && start + i < phrase.size(); ++i)
            phrase[start + i] += note[i];
        // Three notes take 0.3 + 0.55 + 0.55 = 1.4 s: they start at 0, 0.3, 0.85, 1.4, 1.7 s and
        // so on, and up to three sound together.
        start += static_cast<size_t> ((index % 3 != 0 ? 0.55 : 0.3) * rate);
    }
    return phrase;
}

// A body-like colour (a low resonance, a presence cut, some air), 3 ms
// late, with a little noise: the microphone.
std::vector<float> throughBody (const std::vector<float>& pickup)
{
    struct Peak
    {
        double hertz, q, gainDb;
    };
    const Peak peaks[] = { { 110.0, 1.5, 9.0 }, { 250.0, 2.0, 4.0 }, { 2500.0, 1.0, -7.0 }, { 7000.0, 0.7, 5.0 } };
    auto filtered = pickup;
    for (const auto& peak : peaks)
    {
        // A new filter for each peak starts with empty state. Each works on the output of the one
        // before, so their gains in dB add up.
        juce::IIRFilter filter;
        filter.setCoefficients (juce::IIRCoefficients::makePeakFilter (rate, peak.hertz, peak.q,
                                                                       juce::Decibels::decibelsToGain (static_cast<float> (peak.gainDb))));
        filter.processSamples (filtered.data(), static_cast<int> (filtered.size()));
    }
    // At 48 kHz this is 144 samples, the delay that the first test expects the session to find.
    const auto delay = static_cast<size_t> (0.003 * rate);
    std::vector<float> microphone (pickup.size(), 0.0f);
    // The fixed seed repeats the same noise in each run. Its deviation of 0.001 is 60 dB below
    // full scale, and it also fills the first 144 samples, where the pickup has not arrived yet.
    std::mt19937 random (9);
    std::normal_distribution<float> noise (0.0f, 1.0e-3f);
    for (size_t i = 0; i < microphone.size(); ++i)
        microphone[i] = (i >= delay ? 0.5f * filtered[i - delay] : 0.0f) + noise (random);
    return microphone;
}

// The pickup through a processor as the session makes its chain (engaged,
// the default settings), with an image at 100 % or none; mono.
std::vector<float> render (const std::vector<float>& pickup, const juce::File& image)
{
    // A processor of its own keeps the render apart from the settings and filter state of the one
    // the session uses.
    CorvaneProcessor processor;
    TestSupport::setParameter (processor, ParamIDs::bypass, 1.0f);
    // A default juce::File does not exist, so a caller that passes {} gets a mix of 0 and skips
    // the loading below.
    TestSupport::setParameter (processor, ParamIDs::bodyMix, image.exists() ? 100.0f : 0.0f);
    if (juce::String whyNot; image.exists())
    {
        EXPECT_TRUE (processor.voicing().loadBodyImage (image.getFullPathName(), whyNot)) << whyNot;
    }
    TestSupport::prepare (processor, 1, 2, rate, blockSize);
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // A rest shorter than one block is dropped. The 10 s that the test passes are 480000 / 256 =
    // 1875 whole blocks, so nothing is lost there.
    for (size_t start = 0; start + blockSize <= pickup.size(); start += blockSize)
    {
        // processBlock leaves its output in this same buffer. Without clearing, the second channel
        // would carry the last block's output back in.
        buffer.clear();
        buffer.copyFrom (0, 0, pickup.data() + start, blockSize);
        processor.processBlock (buffer, midi);
        for (int i = 0; i < blockSize; ++i)
            out.push_back (0.5f * (buffer.getSample (0, i) + buffer.getSample (1, i)));
    }
    return out;
}

// Mean distance in dB of two sounds' third-octave spectra, 80 Hz .. 12.5
// kHz, each first scaled to the same total power in that range.
double thirdOctaveDistanceDb (std::vector<float> a, std::vector<float> b)
{
    const auto length = std::min (a.size(), b.size());
    a.resize (length);
    b.resize (length);
    // Swapping the arguments makes each sound the source once, so sourcePower can be read for
    // both. They are cut to one length first, as the loop below uses one bin index for both
    // spectra.
    const auto first = SpectrumAverage::measure (a, b, rate);
    const auto second = SpectrumAverage::measure (b, a, rate);
    EXPECT_TRUE (first.has_value() && second.has_value());
    // EXPECT_TRUE does not leave the function, so this guards the dereferences below. The huge
    // distance also fails the caller's limit of 1.5 dB.
    if (! first || ! second)
        return 1.0e9;

    std::vector<double> differences;
    // The centres rise by a factor of 1.26, in 22 bands from 80 Hz to 10240 Hz; the next, about
    // 12902 Hz, is over the limit.
    for (auto centre = 80.0; centre <= 12600.0; centre *= std::pow (2.0, 1.0 / 3.0))
    {
        double powerA = 0.0, powerB = 0.0;
        // A band reaches a sixth of an octave to either side of its centre, 71.3 to 89.8 Hz for
        // the first. The lower edge belongs to the band and the upper to its neighbour, so a bin
        // is not counted in both.
        for (size_t bin = 0; bin < first->frequenciesHz.size(); ++bin)
            if (const auto f = first->frequenciesHz[bin]; f >= centre / std::pow (2.0, 1.0 / 6.0) && f < centre * std::pow (2.0, 1.0 / 6.0))
            {
                powerA += first->sourcePower[bin];
                powerB += second->sourcePower[bin];
            }
        // The small constant keeps the logarithm finite when a band holds no power; two empty
        // bands differ by 0 dB.
        differences.push_back (10.0 * std::log10 ((powerA + 1e-30) / (powerB + 1e-30)));
    }
    // Subtracting the mean takes out the overall level, so just the shape counts. Band differences
    // of 3, 5 and 7 dB have the mean 5 and give a distance of (2 + 0 + 2) / 3 = 1.33 dB.
    const auto mean = std::accumulate (differences.begin(), differences.end(), 0.0) / static_cast<double> (differences.size());
    double distance = 0.0;
    for (const auto difference : differences)
        distance += std::abs (difference - mean);
    return distance / static_cast<double> (differences.size());
}

class CaptureSessionFixture : public testing::Test
{
protected:
    // Both members exist before this body runs. The folder is removed because an image saved by an
    // earlier test would upset the checks that nothing is written before a save.
    CaptureSessionFixture()
    {
        TestSupport::prepare (processor, 2, 2, rate, blockSize);
        session.setLengthSeconds (10.0);
        VoicingFiles::imagesFolder().deleteRecursively();
    }

    // Plays the two inputs through the processor's block callback, as a
    // two-input device would, until the take is in, then waits for the image.
    void playTake (const std::vector<float>& input1, const std::vector<float>& input2) { playTake (session, input1, input2); }

    // Takes the session as an argument so that a test can also play to one it made itself. input2
    // must be at least as long as input1, since the loop checks the length of input1 alone.
    void playTake (CaptureSession& running, const std::vector<float>& input1, const std::vector<float>& input2)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        // The inputs must outlast the take: 10 s are 1875 blocks, and the phrases of 11 s give
        // 2062. The phase is read before each block, so playing stops once update() has moved the
        // session on.
        for (size_t start = 0; start + blockSize <= input1.size() && running.getPhase() == CaptureSession::Phase::recording;
             start += blockSize)
        {
            buffer.copyFrom (0, 0, input1.data() + start, blockSize);
            buffer.copyFrom (1, 0, input2.data() + start, blockSize);
            processor.processBlock (buffer, midi);
            running.update();
        }
        // Waits up to 60 s. Running out of time is not reported here, so callers must check the
        // phase afterwards.
        for (int waited = 0; waited < 1200 && running.getPhase() == CaptureSession::Phase::computing; ++waited)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            running.update();
        }
    }

    // The processor is declared before the session, which refers to it, so it is built first and
    // destroyed last.
    CorvaneProcessor processor;
    CaptureSession session { processor };
};
} // namespace

TEST_F (CaptureSessionFixture, ATakeThroughTheBlockCallbackGivesAnImageThatMakesThePickupSoundLikeTheMicrophone)
{
    const auto pickup = pluckedPhrase (11.0);
    const auto microphone = throughBody (pickup);
    ASSERT_TRUE (session.record().wasOk());
    playTake (pickup, microphone);
    ASSERT_EQ (session.getPhase(), CaptureSession::Phase::finished) << session.getRefusal();

    const auto* outcome = session.getOutcome();
    ASSERT_NE (outcome, nullptr);
    // The tolerance of 0.5 ms is 24 samples around the 144 that throughBody() put in.
    EXPECT_NEAR (outcome->report.delaySeconds, 0.003, 0.0005);
    EXPECT_FALSE (VoicingFiles::imagesFolder().exists()) << "nothing is written before the player saves";

    ASSERT_TRUE (session.save ("Test guitar").wasOk());
    const auto saved = VoicingFiles::imagesFolder().getChildFile ("Test guitar.wav");
    ASSERT_EQ (session.getSavedFile(), saved);
    const auto contents = TestSupport::readWav (saved);
    EXPECT_EQ (contents.sampleRate, 48000.0);
    ASSERT_EQ (contents.audio.getNumChannels(), 1);
    EXPECT_EQ (contents.audio.getNumSamples(), 4096);
    for (int i = 0; i < contents.audio.getNumSamples(); ++i)
        ASSERT_TRUE (std::isfinite (contents.audio.getSample (0, i)));

    // The take's first 10 s, through the chain with and without the image.
    const std::vector<float> played (pickup.begin(), pickup.begin() + static_cast<long> (10.0 * rate));
    // The pickup is cut to the length of the take, and the microphone to match. Its 3 ms delay
    // needs no correction, because the distance compares the power in bands and not the waveforms.
    const std::vector<float> heard (microphone.begin(), microphone.begin() + static_cast<long> (10.0 * rate));
    const auto withImage = thirdOctaveDistanceDb (render (played, saved), heard);
    const auto without = thirdOctaveDistanceDb (render (played, {}), heard);
    EXPECT_LT (withImage, 1.5) << "without the image: " << without;
    std::cout << "distance to the microphone: " << without << " dB without the image, " << withImage << " dB with it\n";
    // The limit above could be met by an image that does little if the two sounds were alike from
    // the start. This asks that the image at least halve the distance.
    EXPECT_GT (without, 2.0 * withImage);
}

TEST_F (CaptureSessionFixture, RefusesATakeAsTheCommandDoesAndKeepsNothingUnlessAsked)
{
    // The phrase lasts 11 s but the session takes 10 s, so the kept file below has 480000 samples,
    // not 528000.
    const auto pickup = pluckedPhrase (11.0);
    const std::vector<float> silence (pickup.size(), 0.0f);
    ASSERT_TRUE (session.record().wasOk());
    playTake (pickup, silence);
    EXPECT_EQ (session.getPhase(), CaptureSession::Phase::refused);
    EXPECT_EQ (session.getRefusal(), "MIC is silent (below -60 dBFS)");
    EXPECT_TRUE (session.save ("x").failed());

    const auto folder = processor.recorder().getRecordingsFolder();
    // Counts the files in the whole folder, so it must hold none when the test starts.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);
    juce::String message;
    ASSERT_TRUE (session.keepRecordings ("Try", message).wasOk()) << message;
    const auto kept = TestSupport::readWav (folder.getChildFile ("Try pickup.wav"));
    ASSERT_EQ (kept.audio.getNumSamples(), 480000);
    // Compared for equality, not within a tolerance: the kept file must hold the input itself, not
    // the processor's output, and begin with the first sample played.
    EXPECT_EQ (kept.audio.getSample (0, 12345), pickup[12345]);
    EXPECT_TRUE (folder.getChildFile ("Try mic.wav").existsAsFile());
    ASSERT_TRUE (session.keepRecordings ("Try", message).wasOk());
    EXPECT_TRUE (message.contains ("Try pickup 2.wav")) << "nothing is replaced: " << message;
}

TEST_F (CaptureSessionFixture, ComparesWithTheImageBeforeAndNeverReplacesAnImage)
{
    juce::String whyNot;
    // Loaded before the take, so that compare (false) has a known image to return to.
    ASSERT_TRUE (processor.voicing().loadBodyImage (BodyImage::nylonImage, whyNot));
    const auto pickup = pluckedPhrase (11.0);
    ASSERT_TRUE (session.record().wasOk());
    playTake (pickup, throughBody (pickup));
    ASSERT_EQ (session.getPhase(), CaptureSession::Phase::finished) << session.getRefusal();

    ASSERT_TRUE (session.compare (true).wasOk());
    EXPECT_TRUE (processor.voicing().getBodyImagePath().endsWith ("Unsaved capture.wav"));
    ASSERT_TRUE (session.compare (false).wasOk());
    EXPECT_EQ (processor.voicing().getBodyImagePath(), BodyImage::nylonImage);

    // The captured image is made to play again before saving, since the last check asks that the
    // processor then moves from the unsaved file to the saved one.
    ASSERT_TRUE (session.compare (true).wasOk());
    VoicingFiles::imagesFolder().createDirectory();
    const auto existing = VoicingFiles::imagesFolder().getChildFile ("Mine.wav");
    // Plain text is enough here, because the test just needs to see whether the file was
    // overwritten.
    ASSERT_TRUE (existing.replaceWithText ("not mine to replace"));
    EXPECT_TRUE (session.save ("Mine").getErrorMessage().contains ("exists"));
    EXPECT_EQ (existing.loadFileAsString(), "not mine to replace");
    // The refused name has not used up the image, so a second save may follow. The \"../\" must
    // not lead out of the folder: the file is expected inside it as \"Mine 2.wav\".
    ASSERT_TRUE (session.save ("../Mine 2").wasOk());
    EXPECT_EQ (processor.voicing().getBodyImagePath(), VoicingFiles::imagesFolder().getChildFile ("Mine 2.wav").getFullPathName())
        << "B plays the saved file";
}

TEST_F (CaptureSessionFixture, AnUnsavedImageGivesWayToTheOneBeforeWhenTheSessionEnds)
{
    juce::String whyNot;
    ASSERT_TRUE (processor.voicing().loadBodyImage (BodyImage::nylonImage, whyNot));
    {
        // A session in its own block, because the fixture's one outlives the test body. Its
        // destructor must put the image back while the processor is still there to be asked.
        CaptureSession another (processor);
        another.setLengthSeconds (10.0);
        const auto pickup = pluckedPhrase (11.0);
        ASSERT_TRUE (another.record().wasOk());
        playTake (another, pickup, throughBody (pickup));
        ASSERT_EQ (another.getPhase(), CaptureSession::Phase::finished) << another.getRefusal();
        ASSERT_TRUE (another.compare (true).wasOk());
    }
    EXPECT_EQ (processor.voicing().getBodyImagePath(), BodyImage::nylonImage);
}

namespace
{
// A player without a microphone: a device with one input, the session
// fitting to a built-in acoustic.
class FitSessionFixture : public testing::Test
{
protected:
    // The source is chosen here because setSource() is refused once a capture runs. EXPECT_TRUE is
    // used because GoogleTest's ASSERT macros cannot be used in a constructor.
    FitSessionFixture()
    {
        TestSupport::prepare (processor, 1, 2, rate, blockSize);
        session.setLengthSeconds (10.0);
        VoicingFiles::imagesFolder().deleteRecursively();
        EXPECT_TRUE (session.setSource (CaptureSession::Source::steelAcoustic).wasOk());
    }

    // Plays the pickup through the block callback, as a one-input device
    // would, until the take is in, then waits for the image.
    void playTake (const std::vector<float>& pickup)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (size_t start = 0; start + blockSize <= pickup.size() && session.getPhase() == CaptureSession::Phase::recording;
             start += blockSize)
        {
            // Only the first channel is filled below, so the second must be emptied of the output
            // that processBlock left in it.
            buffer.clear();
            buffer.copyFrom (0, 0, pickup.data() + start, blockSize);
            processor.processBlock (buffer, midi);
            session.update();
        }
        for (int waited = 0; waited < 1200 && session.getPhase() == CaptureSession::Phase::computing; ++waited)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            session.update();
        }
    }

    CorvaneProcessor processor;
    CaptureSession session { processor };
};
} // namespace

TEST_F (FitSessionFixture, FitsAnImageFromThePickupAloneOnAOneInputDeviceAndSavesIt)
{
    EXPECT_FALSE (session.hasMicrophoneInput());
    const auto pickup = pluckedPhrase (11.0);
    ASSERT_TRUE (session.record().wasOk());
    // Asked while the take is still recording: the change must fail and leave the source as it
    // was.
    EXPECT_EQ (session.setSource (CaptureSession::Source::microphone).getErrorMessage(), "A capture runs: cancel it first.");
    EXPECT_EQ (session.getSource(), CaptureSession::Source::steelAcoustic);
    playTake (pickup);
    ASSERT_EQ (session.getPhase(), CaptureSession::Phase::finished) << session.getRefusal();

    const auto* outcome = session.getOutcome();
    ASSERT_NE (outcome, nullptr);
    EXPECT_TRUE (outcome->report.octaveCoherence.empty()) << "no microphone, no agreement to report";
    EXPECT_FALSE (outcome->report.imageDb.empty());
    const auto verdict = session.getVerdict().joinIntoString (" ");
    EXPECT_TRUE (verdict.contains ("steel-string acoustic")) << verdict;
    EXPECT_TRUE (verdict.contains ("Most lift")) << verdict;
    EXPECT_FALSE (VoicingFiles::imagesFolder().exists()) << "nothing is written before the player saves";

    ASSERT_TRUE (session.save ("Fitted steel").wasOk());
    const auto contents = TestSupport::readWav (VoicingFiles::imagesFolder().getChildFile ("Fitted steel.wav"));
    EXPECT_EQ (contents.sampleRate, 48000.0);
    ASSERT_EQ (contents.audio.getNumChannels(), 1);
    ASSERT_EQ (contents.audio.getNumSamples(), 4096);
    for (int i = 0; i < contents.audio.getNumSamples(); ++i)
        ASSERT_TRUE (std::isfinite (contents.audio.getSample (0, i)));
    // An image of zeros would pass the finite check above, so at least one tap must differ from
    // zero.
    EXPECT_GT (contents.audio.getMagnitude (0, 0, 4096), 0.0f);
}

TEST_F (FitSessionFixture, TheNylonFitDiffersFromTheSteelOne)
{
    const auto pickup = pluckedPhrase (11.0);
    ASSERT_TRUE (session.record().wasOk());
    playTake (pickup);
    ASSERT_EQ (session.getPhase(), CaptureSession::Phase::finished) << session.getRefusal();
    // Copied, not referenced, because the second take puts a new outcome in the session. The same
    // pickup is played in both, so a difference comes from the chosen acoustic.
    const auto steel = session.getOutcome()->report.imageDb;

    ASSERT_TRUE (session.setSource (CaptureSession::Source::nylonAcoustic).wasOk());
    EXPECT_NE (session.getOutcome(), nullptr) << "a finished image stays when the next take's source changes";
    ASSERT_TRUE (session.record().wasOk());
    playTake (pickup);
    ASSERT_EQ (session.getPhase(), CaptureSession::Phase::finished) << session.getRefusal();
    EXPECT_TRUE (session.getVerdict()[0].contains ("nylon-string")) << session.getVerdict()[0];
    const auto& nylon = session.getOutcome()->report.imageDb;
    ASSERT_EQ (nylon.size(), steel.size());
    double largestDifferenceDb = 0.0;
    for (size_t i = 0; i < steel.size(); ++i)
        largestDifferenceDb = std::max (largestDifferenceDb, std::abs (nylon[i] - steel[i]));
    EXPECT_GT (largestDifferenceDb, 3.0);
}

TEST_F (FitSessionFixture, RefusesASilentOrClippedPickupAsTheCommandDoesAndKeepsThePickupOnly)
{
    struct Case
    {
        const char* name;
        float gain;
        const char* refusal;
    };
    const Case cases[] = {
        { "silent", 0.0f, "PICKUP is silent (below -60 dBFS)" },
        { "clipped", 40.0f, "PICKUP is clipped" },
    };
    const auto folder = processor.recorder().getRecordingsFolder();
    for (const auto& c : cases)
    {
        auto pickup = pluckedPhrase (11.0);
        // With a gain of 40, samples beyond 0.025 in magnitude reach full scale and are held at 1.
        // With a gain of 0 the whole take is silent.
        for (auto& sample : pickup)
            sample = juce::jlimit (-1.0f, 1.0f, c.gain * sample);
        // The second case records on the session that has just refused the first, so a refusal
        // must not block a new take.
        ASSERT_TRUE (session.record().wasOk()) << c.name;
        playTake (pickup);
        EXPECT_EQ (session.getPhase(), CaptureSession::Phase::refused) << c.name;
        EXPECT_TRUE (session.getRefusal().startsWith (c.refusal)) << c.name << ": " << session.getRefusal();
        EXPECT_TRUE (session.save ("x").failed()) << c.name;
        EXPECT_TRUE (session.compare (true).failed()) << c.name;
    }

    juce::String message;
    ASSERT_TRUE (session.keepRecordings ("Try", message).wasOk()) << message;
    EXPECT_TRUE (message.contains ("\"Try pickup.wav\"")) << message;
    EXPECT_EQ (TestSupport::readWav (folder.getChildFile ("Try pickup.wav")).audio.getNumSamples(), 480000);
    EXPECT_FALSE (folder.getChildFile ("Try mic.wav").exists()) << "a fit records no microphone";
    // Two takes were refused but just the last one was kept, so one file shows that a refusal
    // writes nothing by itself.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (FitSessionFixture, ComparesTheFittedImageWithTheOneBeforeAndBPlaysTheSavedFile)
{
    juce::String whyNot;
    ASSERT_TRUE (processor.voicing().loadBodyImage (BodyImage::nylonImage, whyNot));
    ASSERT_TRUE (session.record().wasOk());
    playTake (pluckedPhrase (11.0));
    ASSERT_EQ (session.getPhase(), CaptureSession::Phase::finished) << session.getRefusal();

    ASSERT_TRUE (session.compare (true).wasOk());
    EXPECT_TRUE (session.isComparingCaptured());
    EXPECT_TRUE (processor.voicing().getBodyImagePath().endsWith ("Unsaved capture.wav"));
    ASSERT_TRUE (session.compare (false).wasOk());
    EXPECT_EQ (processor.voicing().getBodyImagePath(), BodyImage::nylonImage);

    ASSERT_TRUE (session.compare (true).wasOk());
    ASSERT_TRUE (session.save ("My steel fit").wasOk());
    EXPECT_EQ (processor.voicing().getBodyImagePath(),
               VoicingFiles::imagesFolder().getChildFile ("My steel fit.wav").getFullPathName());
}

TEST_F (FitSessionFixture, AMicrophoneTakeOnAOneInputDeviceIsStillRefused)
{
    ASSERT_TRUE (session.setSource (CaptureSession::Source::microphone).wasOk());
    // Choosing the microphone succeeds with one input; the refusal comes from record(), which must
    // leave the session ready for another try.
    EXPECT_TRUE (session.record().getErrorMessage().contains ("needs two inputs"));
    EXPECT_EQ (session.getPhase(), CaptureSession::Phase::ready);
}
