/*
 * Presses the voicing panel's buttons and compares what it shows with what the processor's voicing
 * holds. A test writes small WAV or model files, sets the file the chooser will answer with,
 * clicks a button found by its title or text, then reads the labels, marked row and message back
 * from the component tree. The processor's paths are the other half of each check, so a panel that
 * shows one thing and plays another fails. Steps in a table share one panel and run in order, each
 * starting from what the last one left.
 */
#include "ModelTestFiles.h"
#include "TestSupport.h"
#include "engine/BodyImage.h"
#include "app/VoicingFiles.h"
#include "ui/VoicingPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
// A panel on a fresh processor, with no Images folder; the files the panel
// asks for are answered with `answer`.
class Voicing : public testing::Test
{
protected:
    // The members, and so the panel, are built before this body empties the folder. Tests that put
    // files there therefore call panel.refresh() before they look at the rows.
    Voicing()
    {
        VoicingFiles::imagesFolder().deleteRecursively();
        // Answers at once, inside the click, with no dialog and no message loop. `answer` is read
        // when the button is pressed, so a test must set it before the click; the patterns are
        // kept to show what the chooser would have offered.
        panel.askForFile = [this] (const juce::String&, const juce::String& patterns, std::function<void (const juce::File&)> use)
        {
            askedPatterns.add (patterns);
            use (answer);
        };
        panel.onCloseRequested = [this] { ++closeRequests; };
        panel.setBounds (0, 0, 800, 500);
    }

    // The Images folder is not part of the scratch folder, so it needs its own clearing, or one
    // test's files would show up as rows elsewhere.
    ~Voicing() override { VoicingFiles::imagesFolder().deleteRecursively(); }

    // A mono float WAV file: a decaying resonance over a click, lasting
    // `milliseconds` at the rate.
    static juce::File writeImage (const juce::File& file, int milliseconds, int sampleRate = 48000)
    {
        std::string body;
        // Multiplying before dividing keeps the fraction of a rate such as 44100: 25 ms gives 1102
        // samples (1102.5 cut down), where dividing first would give 25 * 44 = 1100.
        const auto length = milliseconds * sampleRate / 1000;
        // Sample 0 is exactly 1, since the sine starts at zero. The ring is counted in samples,
        // not seconds: at 48000 Hz it is near 150 Hz and falls to about a third in 500 samples, so
        // even a 10 ms file is finite and far from silent.
        for (int n = 0; n < length; ++n)
            body += ModelTestFiles::leFloat ((n == 0 ? 1.0f : 0.0f)
                                             + 0.3f * std::exp (-0.002f * static_cast<float> (n)) * std::sin (0.0196f * static_cast<float> (n)));
        // Format code 3 is IEEE float in a WAV header, followed by the channels, the rate and the
        // bits per sample.
        writeBytes (file, ModelTestFiles::WavBytes().format (3, 1, sampleRate, 32).data (body).bytes());
        return file;
    }

    static juce::File writeBytes (const juce::File& file, const std::string& bytes)
    {
        // The parent may be missing, because the constructor deletes the Images folder. EXPECT is
        // used since googletest's ASSERT macros cannot stand in a function that returns a value.
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        ModelTestFiles::writeFile (file.getFullPathName().toStdString(), bytes);
        return file;
    }

    static juce::File inImagesFolder (const char* name) { return VoicingFiles::imagesFolder().getChildFile (name); }

    // Every visible component of a type under the panel, in the order a
    // reader meets them (children in order, depth first).
    template <typename Type>
    std::vector<Type*> visible()
    {
        std::vector<Type*> found;
        // A std::function, so that the lambda can call itself. A hidden component is skipped with
        // everything below it. isVisible() reads the component's own flag, so this works though
        // the panel is never put on a screen.
        std::function<void (juce::Component&)> walk = [&] (juce::Component& component)
        {
            for (auto* child : component.getChildren())
            {
                if (! child->isVisible())
                    continue;
                if (auto* typed = dynamic_cast<Type*> (child))
                    found.push_back (typed);
                walk (*child);
            }
        };
        walk (panel);
        return found;
    }

    // A button by its text or its title.
    juce::TextButton& button (const juce::String& textOrTitle)
    {
        // A title takes precedence: a button that has one is not found by its text. If nothing
        // matches, the test is marked as failed and the spare button is returned, whose empty
        // onClick then stops click() before it calls anything.
        for (auto* candidate : visible<juce::TextButton>())
            if (candidate->getTitle() == textOrTitle || (candidate->getTitle().isEmpty() && candidate->getButtonText() == textOrTitle))
                return *candidate;
        ADD_FAILURE() << "no button " << textOrTitle;
        return missingButton;
    }

    void click (const juce::String& textOrTitle)
    {
        auto& target = button (textOrTitle);
        // A failed ASSERT leaves this function, not the test that called it, so the checks after
        // the click still run and report.
        ASSERT_TRUE (target.isEnabled()) << textOrTitle;
        ASSERT_TRUE (target.onClick != nullptr) << textOrTitle;
        // Called directly rather than through triggerClick(), which posts a message and would need
        // a running message loop. The effects are complete when click() returns.
        target.onClick();
    }

    juce::String label (const juce::String& id)
    {
        for (auto* candidate : visible<juce::Label>())
            if (candidate->getComponentID() == id)
                return candidate->getText();
        // The failure is recorded here as well as returning an empty text, so a missing label
        // cannot pass where an empty one is expected.
        ADD_FAILURE() << "no label " << id;
        return {};
    }

    // The choices of body image, top to bottom.
    std::vector<juce::TextButton*> rows()
    {
        // Reads the direct children of each visible viewport's content, without asking whether
        // they are visible or scrolled into view, so a long list is returned whole.
        std::vector<juce::TextButton*> found;
        for (auto* viewport : visible<juce::Viewport>())
            if (auto* list = viewport->getViewedComponent(); list != nullptr)
                for (auto* child : list->getChildren())
                    if (auto* row = dynamic_cast<juce::TextButton*> (child))
                        found.push_back (row);
        return found;
    }

    // The rows' names, joined by "|"; and those of the marked rows.
    juce::String imageRows()
    {
        juce::StringArray names;
        for (auto* row : rows())
            names.add (row->getButtonText());
        return names.joinIntoString ("|");
    }

    juce::String markedRows()
    {
        // Joining all marked rows makes a second mark show: two would read "A.wav|c.wav" and match
        // neither name. With no mark the result is empty, as expected for an image from outside
        // the folder.
        juce::StringArray marked;
        for (auto* row : rows())
            if (row->getToggleState())
                marked.add (row->getButtonText());
        return marked.joinIntoString ("|");
    }

    // The order matters: the panel is built from the processor's voicing, so the processor must
    // come first, and it is destroyed after the panel.
    CorvaneProcessor processor;
    VoicingPanel panel { processor.voicing() };
    juce::TextButton missingButton;
    TestSupport::ScratchFolder scratch;
    juce::File answer;
    juce::StringArray askedPatterns;
    int closeRequests = 0;
};

// These are the texts of the built-in rows and also what the "imageName" label shows. Messages
// word the same images differently, as in "the built-in nylon-string image".
const juce::String steelRow = "Steel strings (built-in)", nylonRow = "Nylon strings (built-in)";
} // namespace

// Each way of choosing an image plays it, names it with its length and rate,
// and marks its row (an image loaded from elsewhere has none).
TEST_F (Voicing, ChoosingAnImagePlaysItAndMarksIt)
{
    const auto folderImage = writeImage (inImagesFolder ("my guitar.wav"), 180);
    const auto otherImage = writeImage (scratch.file ("parlour.wav"), 25, 44100);
    // The file in the Images folder was written after the panel was built; the rows must be listed
    // again before its row can be clicked.
    panel.refresh();

    struct Case
    {
        std::function<void()> choose;
        juce::String expectedPath, name, marked, message;
    };
    // The order makes the mark move each time: from nylon to a file, to no row at all, to steel
    // and back to nylon. The steel image is the one whose path is empty.
    const Case cases[] = {
        { [&] { click (nylonRow); }, BodyImage::nylonImage, nylonRow, nylonRow, "Playing the built-in nylon-string image" },
        { [&] { click ("my guitar.wav"); }, folderImage.getFullPathName(), "my guitar.wav", "my guitar.wav", "Playing \"my guitar.wav\"" },
        { [&]
          {
              answer = otherImage;
              click ("Load body image");
          },
          otherImage.getFullPathName(), "parlour.wav", {}, "Playing \"parlour.wav\"" },
        { [&] { click (steelRow); }, {}, steelRow, steelRow, "Playing the built-in steel-string image" },
        { [&] { panel.chooseImage (BodyImage::nylonImage); }, BodyImage::nylonImage, nylonRow, nylonRow, "Playing the built-in nylon-string image" },
    };
    for (const auto& c : cases)
    {
        c.choose();
        EXPECT_EQ (processor.voicing().getBodyImagePath(), c.expectedPath) << c.name;
        EXPECT_EQ (label ("imageName"), c.name);
        EXPECT_EQ (markedRows(), c.marked) << c.name;
        EXPECT_EQ (panel.getMessage(), c.message);
        EXPECT_FALSE (panel.isMessageError()) << c.name;
        // The lengths of the built-in images are not fixed here, so only the ending is checked;
        // the exact texts are checked below on files of known length.
        EXPECT_TRUE (label ("imageDetails").endsWith (" kHz")) << c.name << ": " << label ("imageDetails");
    }
    // Five choices were made but the chooser was opened once: rows and chooseImage() must not ask
    // for a file.
    EXPECT_EQ (askedPatterns, juce::StringArray ("*.wav"));

    panel.chooseImage (folderImage.getFullPathName());
    EXPECT_EQ (label ("imageDetails"), "180 ms, 48 kHz");
    panel.chooseImage (otherImage.getFullPathName());
    // The file holds 1102 samples, which is 24.99 ms at 44100 Hz and is shown rounded.
    EXPECT_EQ (label ("imageDetails"), "25 ms, 44.1 kHz");
}

// A file that cannot be an image is named with the reason in the reader's
// words (its path left out: the name says which), and the image playing
// before goes on playing and stays marked.
TEST_F (Voicing, AnImageThatCannotPlaySaysWhyAndTheLastOneStays)
{
    // Nylon rather than steel, which has the empty path: a refused load that fell back to steel
    // would then change both the path and the mark.
    ASSERT_TRUE (panel.chooseImage (BodyImage::nylonImage));
    const auto folder = scratch.file ("folder.wav");
    ASSERT_TRUE (folder.createDirectory());

    struct Case
    {
        juce::File file;
        const char* reason;
    };
    // Each file has a single thing wrong with it. The stereo file's four bytes make one whole
    // frame of two 16-bit samples; the NaN file starts with a good sample, so the later one must
    // be looked at; the silent file's 400 zero bytes are 100 valid float samples.
    const Case cases[] = {
        { scratch.file ("missing.wav"), "the file does not exist" },
        { writeBytes (scratch.file ("notes.wav"), "just some text, no RIFF here"), "it is not a WAV file" },
        { writeBytes (scratch.file ("stereo.wav"), ModelTestFiles::WavBytes().format (1, 2, 48000, 16).data ("abcd").bytes()),
          "it is not a mono file" },
        { writeBytes (scratch.file ("nan.wav"), ModelTestFiles::WavBytes()
                                                     .format (3, 1, 48000, 32)
                                                     .data (ModelTestFiles::leFloat (1.0f) + ModelTestFiles::leFloat (std::numeric_limits<float>::quiet_NaN()))
                                                     .bytes()),
          "not finite" },
        { writeBytes (scratch.file ("silent.wav"), ModelTestFiles::WavBytes().format (3, 1, 48000, 32).data (std::string (400, '\0')).bytes()),
          "silent" },
        { folder, "not a regular file" },
    };
    testing::internal::CaptureStderr();   // the WAV reader reports on stderr too
    for (const auto& c : cases)
    {
        answer = c.file;
        click ("Load body image");
        const auto& message = panel.getMessage();
        EXPECT_TRUE (panel.isMessageError()) << message;
        EXPECT_TRUE (message.startsWith ("\"" + c.file.getFileName() + "\" was not loaded: ")) << message;
        EXPECT_TRUE (message.contains (c.reason)) << message;
        EXPECT_FALSE (message.contains (scratch.path().getFullPathName())) << message;
        EXPECT_EQ (processor.voicing().getBodyImagePath(), BodyImage::nylonImage) << message;
        EXPECT_EQ (label ("imageName"), nylonRow);
        EXPECT_EQ (markedRows(), nylonRow);
    }
    // Ends the capture and drops the text. googletest allows one capture of stderr at a time, so
    // each must be ended before another begins.
    testing::internal::GetCapturedStderr();
}

// The arrows play the Images folder's files one after another in the
// listed order, wrapping round at both ends; a file that cannot play is
// said and stepped over on the next press.
TEST_F (Voicing, StepsThroughTheImagesFolderInOrderAndWrapsRound)
{
    // No Images folder exists yet. The press must explain itself, choose nothing and, as checked
    // below, not create the folder merely by looking for files.
    click ("Next image");
    EXPECT_TRUE (panel.isMessageError());
    EXPECT_TRUE (panel.getMessage().contains ("no WAV files")) << panel.getMessage();
    EXPECT_EQ (processor.voicing().getBodyImagePath(), "");
    EXPECT_FALSE (VoicingFiles::imagesFolder().exists());

    // Written out of order and in mixed case on purpose. The list ignores case: comparing plain
    // character codes would give A, D, b, c. The unreadable b.wav is listed like the others and is
    // refused when its turn comes.
    writeImage (inImagesFolder ("c.wav"), 40);
    writeImage (inImagesFolder ("D.wav"), 50);
    writeImage (inImagesFolder ("A.wav"), 20);
    writeBytes (inImagesFolder ("b.wav"), "not a WAV file at all");
    panel.refresh();
    EXPECT_EQ (imageRows(), steelRow + "|" + nylonRow + "|A.wav|b.wav|c.wav|D.wav");

    struct Step
    {
        const char* button;
        const char* playing;
        bool refused;
    };
    // `playing` is what should be heard after the press, so on a refused step it is still the
    // previous file. After b.wav is refused the path stays at A.wav, yet the next press goes on to
    // c.wav: the position in the list moves even when the image does not. Starting from an image
    // outside the folder, the first press takes the first file.
    const Step steps[] = {
        { "Next image", "A.wav", false },     { "Next image", "A.wav", true },   // b.wav
        { "Next image", "c.wav", false },     { "Next image", "D.wav", false },
        { "Next image", "A.wav", false },     { "Previous image", "D.wav", false },
        { "Previous image", "c.wav", false }, { "Previous image", "c.wav", true },   // b.wav
        { "Previous image", "A.wav", false },
    };
    testing::internal::CaptureStderr();
    for (const auto& step : steps)
    {
        click (step.button);
        EXPECT_EQ (processor.voicing().getBodyImagePath(), inImagesFolder (step.playing).getFullPathName()) << step.button;
        // On a refused step the mark stays with the image that plays and does not move to b.wav,
        // the file that was tried.
        EXPECT_EQ (markedRows(), step.playing);
        EXPECT_EQ (panel.isMessageError(), step.refused) << panel.getMessage();
        EXPECT_TRUE (panel.getMessage().contains (step.refused ? "\"b.wav\" was not loaded" : juce::String ("Playing \"") + step.playing + "\""))
            << panel.getMessage();
    }
    testing::internal::GetCapturedStderr();
}

// The model and the response rows show what plays after every load, refused
// load and clear; the response is said to wait while there is no model.
TEST_F (Voicing, LoadsAndClearsTheModelAndTheResponse)
{
    const auto model = writeBytes (scratch.file ("tap.nam"), ModelTestFiles::linearModel ({ 0.5f }, 1, false));
    // The JSON breaks off after a key, so it cannot be parsed.
    const auto brokenModel = writeBytes (scratch.file ("broken.nam"), "{ \"architecture\": ");
    const auto response = writeImage (scratch.file ("room.wav"), 12);
    const auto notAResponse = writeBytes (scratch.file ("notes.wav"), "plain text");
    const auto waiting = juce::String ("Heard only after a model");

    // What the built-in model lacks is said while no model plays.
    const auto& problem = processor.voicing().getBuiltInModelProblem();
    // Whether the built-in model plays depends on the build and its files, so these checks apply
    // only when the voicing starts with no model.
    if (processor.voicing().getModelPath().isEmpty())
    {
        EXPECT_EQ (label ("modelName"), "none");
        if (problem.isNotEmpty())
        {
            EXPECT_TRUE (label ("modelNote").startsWith ("The built-in model is not heard: ")) << label ("modelNote");
            // The first character is left out of the comparison because the panel may change its
            // case to suit the words before it.
            EXPECT_TRUE (label ("modelNote").endsWith (problem.substring (1).trim())) << label ("modelNote");
        }
        EXPECT_TRUE (label ("irNote").startsWith (waiting));
    }

    struct Step
    {
        const char* what;
        std::function<void()> act;
        juce::String modelPath, modelName, responsePath, responseName, responseDetails;
        bool refused;
    };
    // The response present at the start is read rather than assumed. The two model steps expect
    // these values unchanged, which shows that loading or refusing a model does not touch the
    // response.
    const auto responseBefore = processor.voicing().getIrPath();
    const auto responseNameBefore = label ("irName");
    const auto responseDetailsBefore = label ("irDetails");
    // Each step builds on the one before: a refused file must leave the name and details of the
    // last good one. Clearing the response gives "none", not the response from the start. The last
    // step loads a response with no model, the state the final message is checked in.
    const Step steps[] = {
        { "load model", [&] { answer = model; click ("Load model"); },
          model.getFullPathName(), "tap.nam", responseBefore, responseNameBefore, responseDetailsBefore, false },
        { "refused model", [&] { answer = brokenModel; click ("Load model"); },
          model.getFullPathName(), "tap.nam", responseBefore, responseNameBefore, responseDetailsBefore, true },
        { "load response", [&] { answer = response; click ("Load impulse response"); },
          model.getFullPathName(), "tap.nam", response.getFullPathName(), "room.wav", "12 ms, 48 kHz", false },
        { "refused response", [&] { answer = notAResponse; click ("Load impulse response"); },
          model.getFullPathName(), "tap.nam", response.getFullPathName(), "room.wav", "12 ms, 48 kHz", true },
        { "clear response", [&] { click ("Clear impulse response"); }, model.getFullPathName(), "tap.nam", {}, "none", {}, false },
        { "clear model", [&] { click ("Clear model"); }, {}, "none", {}, "none", {}, false },
        { "response alone", [&] { panel.loadImpulseResponse (response); }, {}, "none", response.getFullPathName(), "room.wav",
          "12 ms, 48 kHz", false },
    };
    testing::internal::CaptureStderr();
    for (const auto& step : steps)
    {
        step.act();
        EXPECT_EQ (panel.isMessageError(), step.refused) << step.what << ": " << panel.getMessage();
        EXPECT_EQ (processor.voicing().getModelPath(), step.modelPath) << step.what;
        EXPECT_EQ (label ("modelName"), step.modelName) << step.what;
        EXPECT_EQ (processor.voicing().getIrPath(), step.responsePath) << step.what;
        EXPECT_EQ (label ("irName"), step.responseName) << step.what;
        EXPECT_EQ (label ("irDetails"), step.responseDetails) << step.what;
        // A clear button is enabled exactly while there is something to clear, a refused load
        // included.
        EXPECT_EQ (button ("Clear model").isEnabled(), step.modelPath.isNotEmpty()) << step.what;
        EXPECT_EQ (button ("Clear impulse response").isEnabled(), step.responsePath.isNotEmpty()) << step.what;
        // The waiting note follows the model alone. It is expected after "clear model" too, when
        // there is no response either.
        EXPECT_EQ (label ("irNote").startsWith (waiting), step.modelPath.isEmpty()) << step.what;
        if (step.modelPath.isNotEmpty())
        {
            EXPECT_EQ (label ("modelNote"), "") << step.what;
        }
    }
    testing::internal::GetCapturedStderr();

    // Two model loads and two response loads opened the chooser, refused ones included. The clear
    // buttons and the direct loadImpulseResponse() call did not.
    EXPECT_EQ (askedPatterns, juce::StringArray ({ "*.nam;*.json", "*.nam;*.json", "*.wav", "*.wav" }));
    EXPECT_TRUE (panel.getMessage().contains ("heard once a model is loaded")) << panel.getMessage();

    // Refused models are named with the reason; a pipe would have blocked the window for ever.
    const auto pipe = scratch.file ("pipe.nam");
    ASSERT_TRUE (TestSupport::makeNamedPipe (pipe));
    const std::pair<juce::File, const char*> refusals[] = {
        { brokenModel, "" }, { scratch.file ("missing.nam"), "the file does not exist" }, { scratch.path(), "not a regular file" },
        { pipe, "not a regular file" }
    };
    for (const auto& [file, reason] : refusals)
    {
        answer = file;
        click ("Load model");
        const auto& message = panel.getMessage();
        EXPECT_TRUE (message.startsWith ("The model \"" + file.getFileName() + "\" was not loaded: ")) << message;
        // More than three characters must follow the colon, so a stray full stop or space does not
        // pass as a reason.
        EXPECT_GT (message.fromFirstOccurrenceOf ("loaded: ", false, false).length(), 3) << message;
        EXPECT_TRUE (message.contains (reason)) << message;
        EXPECT_EQ (processor.voicing().getModelPath(), "");
    }
}

// The panel is centred on the editor, at most 720 x 520; every control sits
// inside it, clear of the others, names itself and has a tooltip.
TEST_F (Voicing, ControlsFitThePanelAtEverySizeAndNameThemselves)
{
    // Eight files and the two built-in images make the ten rows counted at the end.
    for (const auto* name : { "a.wav", "b.wav", "c.wav", "d.wav", "e.wav", "f.wav", "g.wav", "h.wav" })
        writeImage (inImagesFolder (name), 10);
    panel.refresh();

    struct Size
    {
        int width, height;
        juce::Rectangle<float> panelBounds;
    };
    // The expected sizes are 85 % of the editor up to the limit. At 800 x 500 that is 680 x 425,
    // with x = (800 - 680) / 2 = 60 and y = 37.5 brought down to 37. At 1024 x 700 it would be 870
    // x 595, so the limit of 720 x 520 applies and x = (1024 - 720) / 2 = 152.
    const Size sizes[] = {
        { 800, 500, { 60.0f, 37.0f, 680.0f, 425.0f } },
        { 1600, 900, { 440.0f, 190.0f, 720.0f, 520.0f } },
        { 1024, 700, { 152.0f, 90.0f, 720.0f, 520.0f } },
    };
    for (const auto& size : sizes)
    {
        panel.setBounds (0, 0, size.width, size.height);
        EXPECT_EQ (panel.getPanelBounds(), size.panelBounds);

        // These are the panel's direct children, hidden ones included. The image rows lie inside
        // the viewport and may extend past it, so they are not measured here.
        const auto children = panel.getChildren();
        for (auto* child : children)
        {
            EXPECT_FALSE (child->getBounds().isEmpty()) << child->getComponentID() << " " << child->getTitle();
            EXPECT_TRUE (size.panelBounds.toNearestInt().contains (child->getBounds()))
                << size.width << "x" << size.height << " " << child->getComponentID() << " " << child->getTitle();
            // Controls that merely touch along an edge do not intersect.
            for (auto* other : children)
                EXPECT_TRUE (other == child || ! other->getBounds().intersects (child->getBounds()))
                    << child->getComponentID() << child->getTitle() << " overlaps " << other->getComponentID() << other->getTitle();
        }
    }

    // Unlike the loop above, this reaches the rows inside the viewport. A text button may be named
    // by its text; another kind of button needs a title.
    for (auto* control : visible<juce::Button>())
    {
        const auto* text = dynamic_cast<juce::TextButton*> (control);
        EXPECT_TRUE (control->getTitle().isNotEmpty() || (text != nullptr && text->getButtonText().isNotEmpty()));
        EXPECT_TRUE (control->getTooltip().isNotEmpty()) << control->getTitle() << control->getButtonText();
    }
    EXPECT_EQ (rows().size(), 10u);
}

TEST_F (Voicing, ClosesFromTheCrossOrAPressBesideThePanel)
{
    // At 800 x 500 the panel covers x from 60 up to but not including 740, and y from 37 up to
    // 462. The left and top edges belong to it, the right and bottom ones do not.
    TestSupport::pressAt (panel, 400.0f, 250.0f);   // on the panel
    TestSupport::pressAt (panel, 60.0f, 37.0f);     // its top-left corner
    EXPECT_EQ (closeRequests, 0);
    TestSupport::pressAt (panel, 20.0f, 20.0f);
    TestSupport::pressAt (panel, 740.0f, 250.0f);   // the right edge is outside
    EXPECT_EQ (closeRequests, 2);
    // The count runs on through the test: two presses outside, then the button, give three. The
    // panel only asks to be closed; acting on it is left to whoever set onCloseRequested.
    click ("Close voicing");
    EXPECT_EQ (closeRequests, 3);
}
