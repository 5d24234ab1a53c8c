/*
 * Shows what body image, neural model and impulse response are in use and lets the player change
 * them. Clicks end in VoicingPanel methods that call the processor. After a success refresh()
 * reads paths and samples back from it, so labels and rows show the processor's state, not what
 * was clicked. After a failure the labels stay and the message line gives the reason. Controls
 * owns the child components, the folder timer and the rectangles that resized() computes and
 * paint() reads. Rebuilt folder rows start unlit, so listing the folder has to come before marking
 * what plays.
 */
#include "ui/VoicingPanel.h"

#include "engine/BodyImage.h"
#include "app/CorvaneProcessor.h"
#include "io/ResponseFile.h"
#include "ui/OverlayPanel.h"
#include "ui/Palette.h"
#include "app/VoicingFiles.h"

#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace
{
// The playing choice: the list's dark brown warmed towards copper.
const juce::Colour playingFill = Palette::darkBrown.interpolatedWith (Palette::copper, 0.22f);

// Rows are placed every 34 pixels and are 32 high, which leaves a gap of 2 between neighbours.
constexpr int rowHeight = 32, rowPitch = 34, buttonHeight = 28;

// The ellipsis is spelled as UTF-8 bytes and goes through fromUTF8, because juce::String's plain
// char constructor takes ASCII only.
juce::String loadText()
{
    return juce::String::fromUTF8 ("Load\xe2\x80\xa6");
}

juce::String fileNameOf (const juce::String& path)
{
    // A juce::File may only be made from an absolute path, so other text, such as a relative path,
    // comes back whole.
    return juce::File::isAbsolutePath (path) ? juce::File (path).getFileName() : path;
}

// The same file whichever way its path was written.
bool samePath (const juce::String& a, const juce::String& b)
{
    // Comparing as juce::File applies the platform's rule on upper and lower case and ignores a
    // trailing separator, which a text comparison would not.
    if (juce::File::isAbsolutePath (a) && juce::File::isAbsolutePath (b))
        return juce::File (a) == juce::File (b);
    // Anything else is compared as text, so the empty path matches only another empty path. Two
    // empty paths do count as the same, which callers must rule out first where empty means
    // "nothing loaded".
    return a == b;
}

juce::String imageDisplayName (const juce::String& path)
{
    // For body images an empty path does not mean "none": it selects the built-in steel-string
    // image.
    if (path.isEmpty())
        return "Steel strings (built-in)";
    if (path == BodyImage::nylonImage)
        return "Nylon strings (built-in)";
    return fileNameOf (path);
}

// How a message names an image: a built-in by what it is, a file by its name.
juce::String imageForMessage (const juce::String& path)
{
    if (path.isEmpty())
        return "the built-in steel-string image";
    if (path == BodyImage::nylonImage)
        return "the built-in nylon-string image";
    return "\"" + fileNameOf (path) + "\"";
}

// "180 ms, 48 kHz"; empty when there are no samples.
juce::String lengthAndRate (const ResponseFile* file)
{
    // The rate check also guards the division below.
    if (file == nullptr || file->sampleRate <= 0.0 || file->samples.empty())
        return {};
    // 8640 samples at 48000 Hz give 1000 * 8640 / 48000 = 180 ms.
    const auto milliseconds = 1000.0 * static_cast<double> (file->samples.size()) / file->sampleRate;
    // Short responses keep one decimal, since rounding would lose much of the value: 240 samples
    // at 48 kHz read "5.0 ms", not "5 ms".
    const auto length = milliseconds < 10.0 ? juce::String (milliseconds, 1) : juce::String (juce::roundToInt (milliseconds));
    // Zeros go first and the point second, so the first trim stops at the point and whole-number
    // zeros survive: 44100 gives "44.10", then "44.1"; 50000 gives "50.00", "50.", then "50".
    const auto kiloHertz = juce::String (file->sampleRate / 1000.0, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return length + " ms, " + kiloHertz + " kHz";
}

// The loaders' reasons, fit to follow a colon (the WAV reader's refusals
// come in its own English, dsp::reasonFor). A reason that ends with the
// file's path loses it: the message names the file already.
juce::String readableReason (const juce::String& whyNot, const juce::String& path)
{
    // Trimmed first, so that trailing blanks or a line end cannot hide the path suffix looked for
    // next.
    auto reason = whyNot.trim();
    const auto pathSuffix = ": " + path;
    // With the path "/a/b.wav", the reason "not a WAV file: /a/b.wav" becomes "not a WAV file".
    // Callers without a file path pass an empty one and the reason stays whole.
    if (path.isNotEmpty() && reason.endsWith (pathSuffix))
        reason = reason.dropLastCharacters (pathSuffix.length());
    // Tested after the suffix is cut, so a reason that held nothing but the path also gets this
    // fallback.
    if (reason.isEmpty())
        return "it could not be loaded";
    // Loaders start their sentences with a capital ("No config parser ..."),
    // which reads wrongly after a colon; names ("WaveNet") keep theirs.
    if (reason.length() > 1 && juce::CharacterFunctions::isUpperCase (reason[0]) && juce::CharacterFunctions::isLowerCase (reason[1]))
        reason = juce::String::charToString (juce::CharacterFunctions::toLowerCase (reason[0])) + reason.substring (1);
    return reason;
}

// Gives a button the panel's colours and keeps it from taking keyboard focus. The title is what
// screen readers announce, and it tells apart buttons that share the text "Load…" or "Clear";
// where it is empty, as for ChoiceRow, the button's own text is announced.
void styleTextButton (juce::TextButton& button, const juce::String& title, const juce::String& tooltip)
{
    button.setColour (juce::TextButton::buttonColourId, Palette::darkBrown);
    button.setColour (juce::TextButton::textColourOffId, Palette::cream);
    button.setColour (juce::TextButton::textColourOnId, Palette::cream);
    button.setWantsKeyboardFocus (false);
    button.setTitle (title);
    button.setTooltip (tooltip);
}

void styleLabel (juce::Label& label, const juce::String& id, const juce::Font& font, juce::Justification justification)
{
    label.setComponentID (id);
    label.setFont (font);
    label.setJustificationType (justification);
    label.setColour (juce::Label::textColourId, Palette::cream);
    // Without a border the text starts at the very edge of the label's bounds, so names line up
    // with the caption area cut from the same rectangle.
    label.setBorderSize ({});
    // A long name is squeezed to 85 % of its width at most before it is cut short with an
    // ellipsis.
    label.setMinimumHorizontalScale (0.85f);
}

// A choice of body image: a dot (copper while it plays), the name, and while
// it plays its length and rate; drawn on the list buttons' dark brown.
class ChoiceRow final : public juce::TextButton
{
public:
    // The toggle state serves as the "playing" mark. Clicking does not flip it, as
    // setClickingTogglesState is never turned on here; showPlaying sets it, so a click on an image
    // that fails to load leaves the marks as they were.
    ChoiceRow (const juce::String& name, juce::String pathToPlay, const juce::String& tooltip)
        : juce::TextButton (name), path (std::move (pathToPlay))
    {
        styleTextButton (*this, {}, tooltip);
    }

    const juce::String& getPath() const noexcept { return path; }

    void showPlaying (bool playing, const juce::String& lengthAndRateText)
    {
        // Callers hand the same text to all rows; a row that is not playing drops it.
        const auto newDetails = playing ? lengthAndRateText : juce::String();
        // The folder timer calls this once a second, so an unchanged row returns without a
        // repaint.
        if (playing == getToggleState() && newDetails == details)
            return;
        details = newDetails;
        // With a notification the button would act as if clicked, and its onClick would load the
        // image again.
        setToggleState (playing, juce::dontSendNotification);
        // Needed when only the details changed: setToggleState does nothing when the state stays
        // the same.
        repaint();
    }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        const auto playing = getToggleState();
        getLookAndFeel().drawButtonBackground (g, *this, playing ? playingFill : Palette::darkBrown, highlighted, down);

        auto area = getLocalBounds().toFloat().reduced (0.5f);
        if (playing)
        {
            g.setColour (Palette::copper);
            g.drawRoundedRectangle (area.reduced (0.75f), 5.5f, 1.5f);
        }

        // The dot's centre lies 16.5 pixels from the row's left edge, so it spans 12 to 21 and
        // leaves 9 pixels before the text, which starts at 30.
        const auto dot = juce::Rectangle<float> (9.0f, 9.0f).withCentre ({ area.getX() + 16.0f, area.getCentreY() });
        if (playing)
        {
            g.setColour (Palette::copper);
            g.fillEllipse (dot);
        }
        else
        {
            // Reduced by half the line's width, so the ring's outer edge matches the filled dot
            // and nothing seems to grow when a row starts playing.
            g.setColour (Palette::cream.withAlpha (0.3f));
            g.drawEllipse (dot.reduced (0.5f), 1.0f);
        }

        auto textArea = getLocalBounds().withTrimmedLeft (30).withTrimmedRight (10);
        if (details.isNotEmpty())
        {
            g.setFont (juce::Font (12.5f));
            g.setColour (Palette::cream.withAlpha (0.75f));
            // The font must be set before this line, as the width is measured with the current
            // one. The details get their own width plus 4 pixels of slack, but at most half: in a
            // row 300 wide the text area is 260, so they stop at 130. removeFromRight also shrinks
            // textArea, and the name is fitted into the rest.
            const auto width = juce::jmin (textArea.getWidth() / 2, g.getCurrentFont().getStringWidth (details) + 4);
            g.drawText (details, textArea.removeFromRight (width), juce::Justification::centredRight, true);
            textArea.removeFromRight (8);
        }
        g.setFont (juce::Font (15.0f, playing ? juce::Font::bold : juce::Font::plain));
        g.setColour (Palette::cream.withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
        g.drawFittedText (getButtonText(), textArea, juce::Justification::centredLeft, 1, 0.85f);
    }

private:
    juce::String path, details;
};

// "<" or ">": a chevron on a list button's background.
class StepButton final : public juce::TextButton
{
public:
    // stepDirection is -1 for "<" and 1 for ">"; resized() multiplies by it to mirror the chevron,
    // so other values would distort the shape.
    StepButton (int stepDirection, const juce::String& title, const juce::String& tooltip) : direction (stepDirection)
    {
        styleTextButton (*this, title, tooltip);
    }

    void resized() override
    {
        // The chevron is built here and only stroked in paintButton. For a 34 by 28 button, half
        // is 0.18 * 28 = 5.04, so with direction 1 the tip is at x = 17 + 2.52 = 19.52 and the
        // back at 14.48; direction -1 swaps the two.
        const auto centre = getLocalBounds().toFloat().getCentre();
        const auto half = 0.18f * static_cast<float> (juce::jmin (getWidth(), getHeight()));
        const auto tipX = centre.x + 0.5f * half * static_cast<float> (direction);
        const auto backX = centre.x - 0.5f * half * static_cast<float> (direction);
        // The path is a member and resized() may run many times; without clearing, older chevrons
        // would stay in it and be drawn too.
        chevron.clear();
        chevron.startNewSubPath (backX, centre.y - half);
        chevron.lineTo (tipX, centre.y);
        chevron.lineTo (backX, centre.y + half);
    }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        getLookAndFeel().drawButtonBackground (g, *this, Palette::darkBrown, highlighted, down);
        g.setColour (Palette::cream.withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
        g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

private:
    int direction;
    juce::Path chevron;
};

// The body images to choose from: the two built-in ones, then the Images
// folder's files (or a word on how to fill it).
class ImageList final : public juce::Component
{
public:
    explicit ImageList (std::function<void (const juce::String&)> choose) : onChoose (std::move (choose))
    {
        for (auto* row : { &steel, &nylon })
        {
            // The path can be passed straight from the row here: the two built-in rows are members
            // and outlast whatever onChoose does to the list.
            row->onClick = [this, row] { onChoose (row->getPath()); };
            addAndMakeVisible (*row);
        }
    }

    // Rows for the folder's files, rebuilt only when the files changed.
    void showImages (const std::vector<juce::File>& files)
    {
        // Compared in order, so a changed order rebuilds as well. Returning early matters because
        // the timer asks each second, and a rebuild would destroy a row under the pointer in the
        // middle of a click.
        if (files == images)
            return;
        images = files;
        fileRows.clear();
        for (const auto& file : images)
        {
            auto row = std::make_unique<ChoiceRow> (file.getFileName(), file.getFullPathName(),
                                                    "Play " + file.getFullPathName());
            // A choice lists the folder again, which may rebuild the rows
            // (this one too): the path is copied out of the row first.
            row->onClick = [this, path = file.getFullPathName()]
            {
                // The captured path lives inside the row's onClick and dies with the row. This
                // local copy lasts until onChoose returns, even if the rows are rebuilt meanwhile.
                const auto chosen = path;
                onChoose (chosen);
            };
            addAndMakeVisible (*row);
            fileRows.push_back (std::move (row));
        }
        // setSize calls resized() only when the size changes. If one file took another's place the
        // height is the same, so the explicit call below is what gives the new rows their bounds.
        setSize (getWidth(), getContentHeight());
        resized();
        repaint();
    }

    void showPlaying (const juce::String& playingPath, const juce::String& details)
    {
        // An image loaded from outside the Images folder matches no row, and then none is lit.
        forEachRow ([&] (ChoiceRow& row) { row.showPlaying (samePath (row.getPath(), playingPath), details); });
    }

    // Null when the playing image is not in the list. The pointer holds only until showImages
    // rebuilds the rows, so use it at once and don't keep it.
    const ChoiceRow* playingRow() const
    {
        const ChoiceRow* playing = nullptr;
        forEachRow ([&] (const ChoiceRow& row)
                    {
                        if (row.getToggleState())
                            playing = &row;
                    });
        return playing;
    }

    // The folder's rows start at 2 * 34 + 6 + 22 = 96. Three files give a height of 96 + 3 * 34 =
    // 198; an empty folder gives 96 + 50 = 146, room for the hint that paint() writes there.
    int getContentHeight() const noexcept
    {
        return folderRowsY + (images.empty() ? emptyHintHeight : rowPitch * static_cast<int> (images.size()));
    }

    void resized() override
    {
        const auto width = getWidth();
        steel.setBounds (0, 0, width, rowHeight);
        nylon.setBounds (0, rowPitch, width, rowHeight);
        for (size_t i = 0; i < fileRows.size(); ++i)
            fileRows[i]->setBounds (0, folderRowsY + rowPitch * static_cast<int> (i), width, rowHeight);
    }

    void paint (juce::Graphics& g) override
    {
        const auto width = getWidth();
        g.setColour (Palette::copper);
        g.setFont (juce::Font (11.0f, juce::Font::bold));
        g.drawText ("IMAGES FOLDER", juce::Rectangle<int> (2, folderHeaderY, width - 4, 18), juce::Justification::centredLeft, true);
        if (images.empty())
        {
            g.setColour (Palette::cream.withAlpha (0.6f));
            g.setFont (juce::Font (12.5f));
            // The y given to drawMultiLineText is the first line's baseline, hence the 12 pixels
            // below the top of the rows' area.
            g.drawMultiLineText ("No WAV files here yet: put your body images in the Images folder (Open folder) "
                                 "to list them and step through them.",
                                 2, folderRowsY + 12, width - 4);
        }
    }

private:
    template <typename Function>
    void forEachRow (Function&& function) const
    {
        // Visits the rows in the order they appear on screen. This const version serves
        // playingRow(), the other one showPlaying().
        function (steel);
        function (nylon);
        for (const auto& row : fileRows)
            function (*row);
    }

    template <typename Function>
    void forEachRow (Function&& function)
    {
        function (steel);
        function (nylon);
        for (auto& row : fileRows)
            function (*row);
    }

    static constexpr int folderHeaderY = 2 * rowPitch + 6, folderRowsY = folderHeaderY + 22, emptyHintHeight = 50;

    std::function<void (const juce::String&)> onChoose;
    // The empty path is the value that selects the steel strings when it reaches the processor, so
    // it must stay empty.
    ChoiceRow steel { "Steel strings (built-in)", {}, "Play the built-in steel-string body image" };
    ChoiceRow nylon { "Nylon strings (built-in)", BodyImage::nylonImage, "Play the built-in nylon-string body image" };
    // The listing that fileRows was built from: showImages replaces both together, and they keep
    // the same length and order, which getContentHeight() and resized() rely on.
    std::vector<juce::File> images;
    std::vector<std::unique_ptr<ChoiceRow>> fileRows;
};
} // namespace

// Holds the panel's children and the work behind them. It refers back to the panel, which owns it
// through a unique_ptr, so that reference stays good for as long as Controls exists.
struct VoicingPanel::Controls final : private juce::Timer
{
    // Runs while the panel's own controls pointer is still being initialised, so nothing here may
    // go through panel.controls. Callbacks may use the panel, since they run later; the buttons
    // that load, clear and step are connected in VoicingPanel's constructor.
    explicit Controls (VoicingPanel& owner) : panel (owner)
    {
        OverlayPanel::setUpCloseButton (closeButton, "voicing", [this]
        {
            if (panel.onCloseRequested)
                panel.onCloseRequested();
        });

        styleLabel (imageName, "imageName", juce::Font (16.0f, juce::Font::bold), juce::Justification::centredLeft);
        styleLabel (imageDetails, "imageDetails", juce::Font (13.0f), juce::Justification::centredRight);
        styleLabel (modelName, "modelName", juce::Font (16.0f, juce::Font::bold), juce::Justification::centredLeft);
        styleLabel (irName, "irName", juce::Font (16.0f, juce::Font::bold), juce::Justification::centredLeft);
        styleLabel (irDetails, "irDetails", juce::Font (13.0f), juce::Justification::centredRight);
        for (auto* note : { &modelNote, &irNote })
        {
            styleLabel (*note, note == &modelNote ? "modelNote" : "irNote", juce::Font (12.5f), juce::Justification::topLeft);
            note->setColour (juce::Label::textColourId, Palette::cream.withAlpha (0.65f));
            // Notes have several lines of room, so they wrap at full width instead of being
            // squeezed as the names are.
            note->setMinimumHorizontalScale (1.0f);
        }
        for (auto* details : { &imageDetails, &irDetails })
            details->setColour (juce::Label::textColourId, Palette::cream.withAlpha (0.75f));

        styleTextButton (loadImage, "Load body image", "Play any mono WAV file as the body image");
        styleTextButton (openFolder, "Open Images folder", "Show the Images folder: the WAV files in it are listed here");
        styleTextButton (capture, "Capture your guitar",
                         "Make a body image of your own guitar from its pickup and a microphone, recorded together");
        styleTextButton (loadModel, "Load model", "Load a neural model file (.nam or .json)");
        styleTextButton (clearModel, "Clear model", "Play without a neural model");
        styleTextButton (loadResponse, "Load impulse response", "Load an impulse-response WAV file, heard after the model");
        styleTextButton (clearResponse, "Clear impulse response", "Play without an impulse response");

        // The false keeps ownership here: the list is a member, and a viewport that owned it would
        // delete it.
        viewport.setViewedComponent (&list, false);
        viewport.setScrollBarsShown (true, false);
        viewport.setScrollBarThickness (8);
        for (auto* component : { static_cast<juce::Component*> (&viewport), static_cast<juce::Component*> (&viewport.getVerticalScrollBar()) })
        {
            component->setColour (juce::ScrollBar::thumbColourId, Palette::cream.withAlpha (0.7f));
            component->setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
        }
    }

    ~Controls() override
    {
        // Detaches the list while both still exist. The list is declared after the viewport and is
        // therefore destroyed before it.
        viewport.setViewedComponent (nullptr, false);
    }

    void addTo (VoicingPanel& owner)
    {
        // The image list is missing here on purpose, as it is the viewport's child and not the
        // panel's.
        for (auto* component : std::initializer_list<juce::Component*> {
                 &closeButton, &capture, &imageName, &imageDetails, &viewport, &previous, &next, &loadImage, &openFolder,
                 &modelName, &loadModel, &clearModel, &modelNote, &irName, &irDetails, &loadResponse, &clearResponse, &irNote })
            owner.addAndMakeVisible (*component);
    }

    void showImages()
    {
        // Comes first, because the content height used below depends on the files just listed.
        list.showImages (VoicingFiles::listImages());
        // Room for the scroll bar only while there is one.
        const auto scrolls = list.getContentHeight() > viewport.getHeight();
        // In a viewport 313 wide the list gets 313, or 313 - 8 - 4 = 301 when it scrolls. The
        // constructor's refresh() runs before the panel has a size; the width would then be
        // negative, which jmax turns into 0.
        list.setSize (juce::jmax (0, viewport.getWidth() - (scrolls ? viewport.getScrollBarThickness() + 4 : 0)),
                      list.getContentHeight());
    }

    void showWhatPlays()
    {
        auto& processor = panel.processor;

        const auto imagePath = processor.getBodyImagePath();
        const auto imageSamples = processor.getBodyImageSamples();
        const auto imageLength = lengthAndRate (imageSamples.get());
        imageName.setText (imageDisplayName (imagePath), juce::dontSendNotification);
        imageDetails.setText (imageLength, juce::dontSendNotification);
        // Marks the row before scrollToPlaying() runs, which finds its target by that mark.
        list.showPlaying (imagePath, imageLength);
        scrollToPlaying();

        const auto modelPath = processor.getModelPath();
        const auto builtInModel = processor.getBuiltInModelPath();
        // Emptiness is tested first: samePath treats two empty paths as equal, so with no model
        // and no built-in model path the label would otherwise read "Built-in model".
        showName (modelName, modelPath.isEmpty() ? juce::String()
                             : samePath (modelPath, builtInModel) ? juce::String ("Built-in model")
                                                                  : fileNameOf (modelPath));
        clearModel.setEnabled (modelPath.isNotEmpty());
        // Three cases: a model is loaded, so no note; none is loaded because the built-in one had
        // a problem, so its reason; or simply none. The empty path leaves the reason uncut.
        modelNote.setText (modelPath.isNotEmpty()                                  ? juce::String()
                           : processor.getBuiltInModelProblem().isNotEmpty() ? "The built-in model is not heard: "
                                                                                    + readableReason (processor.getBuiltInModelProblem(), {})
                                                                              : juce::String ("No model: the guitar goes on to the body image unchanged."),
                           juce::dontSendNotification);
        // The full text stays readable as a tooltip when the card is too small for it.
        modelNote.setTooltip (modelNote.getText());

        const auto responsePath = processor.getIrPath();
        // Also true when both paths are empty, so it is consulted only after the path is known not
        // to be empty.
        const auto isBuiltInResponse = samePath (responsePath, processor.getBuiltInResponsePath());
        showName (irName, responsePath.isEmpty() ? juce::String()
                          : isBuiltInResponse     ? juce::String ("Built-in response")
                                                  : fileNameOf (responsePath));
        irDetails.setText (responsePath.isEmpty() ? juce::String() : lengthAndRate (processor.getIrSamples().get()),
                           juce::dontSendNotification);
        clearResponse.setEnabled (responsePath.isNotEmpty());
        // Depends on the model and not on the response, so loading or clearing a model has to
        // update this card as well; showWhatPlays() does both in one go.
        irNote.setText (modelPath.isEmpty() ? "Heard only after a model: load a model to hear it." : juce::String(),
                        juce::dontSendNotification);
    }

    // "none", dimmed, for nothing loaded.
    static void showName (juce::Label& label, const juce::String& name)
    {
        label.setText (name.isEmpty() ? juce::String ("none") : name, juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, name.isEmpty() ? Palette::cream.withAlpha (0.5f) : Palette::cream);
        label.setTooltip (name.isEmpty() ? juce::String() : name);
    }

    // Moves the view just as far as needed to show the playing row whole, and not at all when it
    // is already visible. The fifth file's row spans 232 to 264; in a view 200 high at the top,
    // the position becomes 264 - 200 = 64.
    void scrollToPlaying()
    {
        const auto* row = list.playingRow();
        // No height means no layout yet; resized() calls this again once the viewport has bounds.
        if (row == nullptr || viewport.getHeight() <= 0)
            return;
        const auto rowBounds = row->getBounds();
        const auto view = viewport.getViewArea();
        if (rowBounds.getY() < view.getY())
            viewport.setViewPosition (0, rowBounds.getY());
        else if (rowBounds.getBottom() > view.getBottom())
            viewport.setViewPosition (0, rowBounds.getBottom() - view.getHeight());
    }

    // Asks through panel.askForFile, which the panel's constructor points at
    // chooseAsynchronously(). The answer comes through use, possibly long after this returns, and
    // a cancelled dialog never calls it.
    void askAndUse (const juce::String& title, const juce::String& patterns, std::function<void (const juce::File&)> use)
    {
        if (panel.askForFile)
            panel.askForFile (title, patterns, std::move (use));
    }

    // The framework's chooser, opened where the last file of its kind came
    // from (body images first from the Images folder).
    void chooseAsynchronously (const juce::String& title, const juce::String& patterns, std::function<void (const juce::File&)> use)
    {
        // Keyed by the dialog's title, so images, models and responses each remember a folder of
        // their own while the panel lives. A title not seen before yields an empty File, which is
        // no directory, and a folder deleted since fails the same test.
        auto start = lastFolders[title];
        // Impulse responses are "*.wav" too, so the title is what tells body images apart:
        // rewording "Choose a body image" would lose this starting folder.
        if (! start.isDirectory() && patterns == "*.wav" && title.contains ("body image"))
            start = VoicingFiles::imagesFolder();
        // Kept as a member because the dialog outlives this call, and destroying the chooser would
        // close it.
        chooser = std::make_unique<juce::FileChooser> (title, start.isDirectory() ? start : juce::File(), patterns);

        // These controls live exactly as long as the panel.
        auto rememberAndUse = [this, title, use = std::move (use)] (const juce::File& file)
        {
            lastFolders[title] = file.getParentDirectory();
            use (file);
        };
        juce::Component::SafePointer<VoicingPanel> safePanel (&panel);
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safePanel, rememberAndUse = std::move (rememberAndUse)] (const juce::FileChooser& finished)
                              {
                                  // An empty File means the dialog was cancelled. The safe pointer
                                  // is tested before rememberAndUse, which reaches into these
                                  // controls and must not run once the panel is gone.
                                  const auto file = finished.getResult();
                                  if (safePanel != nullptr && file != juce::File())
                                      rememberAndUse (file);
                              });
    }

    void openImagesFolder()
    {
        const auto folder = VoicingFiles::imagesFolder();
        // createDirectory also succeeds when the folder is already there, so this fails only when
        // there is no folder to show.
        if (const auto made = folder.createDirectory(); made.failed())
        {
            panel.showMessage ("The Images folder could not be made: " + made.getErrorMessage(), true);
            return;
        }
        showImages();

       #if JUCE_LINUX || JUCE_BSD
        // The path goes to the desktop's opener as an argument of its own,
        // never through a shell.
        if (folderOpener != nullptr)
            folderOpener->isRunning();   // collects the last opener once it has finished
        // Replacing the object leaves an earlier opener running, since a juce::ChildProcess does
        // not end its process when deleted. The 0 passed to start asks for no output, so no pipe
        // has to be read.
        folderOpener = std::make_unique<juce::ChildProcess>();
        if (! folderOpener->start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0))
        {
            panel.showMessage ("No file manager could be started; the Images folder is " + folder.getFullPathName(), true);
            return;
        }
       #else
        folder.revealToUser();
       #endif
        panel.showMessage ("The Images folder: " + folder.getFullPathName(), false);
    }

    void startWatchingFolder()
    {
        // Calling this while the timer runs only restarts the second's wait, so refresh() may do
        // it each time.
        startTimer (1000);
    }

    // Files dropped into the Images folder appear while the panel is open.
    void timerCallback() override
    {
        // The timer stops itself once the panel is hidden, and refresh() starts it again; a panel
        // shown anew needs a refresh() for its list to follow the folder.
        if (! panel.isShowing())
        {
            stopTimer();
            return;
        }
        showImages();
        // Rows that showImages just rebuilt are unlit, so the mark is set again, with the details
        // text already on the label. There is no scrolling here, or the list would jump back each
        // second while the player browses it.
        list.showPlaying (panel.processor.getBodyImagePath(), imageDetails.getText());
    }

    VoicingPanel& panel;

    juce::TextButton closeButton;
    juce::Label imageName, imageDetails, modelName, modelNote, irName, irDetails, irNote;
    juce::Viewport viewport;
    // The result of chooseImage can be ignored, because it reports a failure in the message line
    // itself.
    ImageList list { [this] (const juce::String& path) { panel.chooseImage (path); } };
    StepButton previous { -1, "Previous image", "Play the image before this one in the Images folder" };
    StepButton next { 1, "Next image", "Play the image after this one in the Images folder" };
    juce::TextButton loadImage { loadText() }, openFolder { "Open folder" };
    juce::TextButton capture { juce::String::fromUTF8 ("Capture your guitar\xe2\x80\xa6") };
    juce::TextButton loadModel { loadText() }, clearModel { "Clear" };
    juce::TextButton loadResponse { loadText() }, clearResponse { "Clear" };

    // What paint draws: the cards, their captions, the message line.
    juce::Rectangle<float> imageCard, modelCard, responseCard;
    juce::Rectangle<int> imageCaption, modelCaption, responseCaption, messageBounds;

    // An image of the folder that stepping could not load: the next step
    // goes on from it rather than back to it.
    juce::File steppedPast;

    std::unique_ptr<juce::FileChooser> chooser;
    // Lives in memory only: the remembered folders go when the panel does.
    std::map<juce::String, juce::File> lastFolders;
    std::unique_ptr<juce::ChildProcess> folderOpener;
};

// Builds the controls first, then connects the buttons, which reach them through the member only
// when clicked. refresh() comes last and fills labels and list before the panel has a size;
// resized() does the measuring later.
VoicingPanel::VoicingPanel (CorvaneProcessor& processorToVoice)
    : processor (processorToVoice), controls (std::make_unique<Controls> (*this))
{
    setOpaque (false);
    setWantsKeyboardFocus (false);

    askForFile = [this] (const juce::String& title, const juce::String& patterns, std::function<void (const juce::File&)> use)
    { controls->chooseAsynchronously (title, patterns, std::move (use)); };

    auto& c = *controls;
    c.loadImage.onClick = [this]
    { controls->askAndUse ("Choose a body image", "*.wav", [this] (const juce::File& file) { chooseImage (file.getFullPathName()); }); };
    c.openFolder.onClick = [this] { controls->openImagesFolder(); };
    c.capture.onClick = [this]
    {
        if (onCaptureRequested)
            onCaptureRequested();
    };
    c.previous.onClick = [this] { stepImage (-1); };
    c.next.onClick = [this] { stepImage (1); };
    c.loadModel.onClick = [this]
    { controls->askAndUse ("Choose a neural model", "*.nam;*.json", [this] (const juce::File& file) { loadModel (file); }); };
    c.clearModel.onClick = [this] { clearModel(); };
    c.loadResponse.onClick = [this]
    { controls->askAndUse ("Choose an impulse response", "*.wav", [this] (const juce::File& file) { loadImpulseResponse (file); }); };
    c.clearResponse.onClick = [this] { clearImpulseResponse(); };
    c.addTo (*this);

    refresh();
}

// Defined here, where Controls is a complete type, as the unique_ptr needs that to delete it.
VoicingPanel::~VoicingPanel() = default;

void VoicingPanel::refresh()
{
    // Listing comes before marking: the rows may be rebuilt, and showWhatPlays() then lights the
    // right one.
    controls->showImages();
    controls->showWhatPlays();
    controls->startWatchingFolder();
}

// Takes a file's path or a built-in image's, the empty one included. On failure the labels and
// steppedPast are left alone, which stepImage() builds on.
bool VoicingPanel::chooseImage (const juce::String& pathOrBuiltIn)
{
    juce::String whyNot;
    if (! processor.loadBodyImage (pathOrBuiltIn, whyNot))
    {
        showMessage (imageForMessage (pathOrBuiltIn) + " was not loaded: " + readableReason (whyNot, pathOrBuiltIn), true);
        return false;
    }
    // Something plays again, so the next step starts from that image and not from a file that
    // failed earlier.
    controls->steppedPast = juce::File();
    refresh();
    showMessage ("Playing " + imageForMessage (pathOrBuiltIn), false);
    return true;
}

// Say a.wav plays and b.wav, the next one, cannot be loaded: the first step fails and notes b in
// steppedPast, and the second starts from b and can reach c.wav. Starting from the playing image
// each time would try b again and again.
void VoicingPanel::stepImage (int direction)
{
    const auto playing = processor.getBodyImagePath();
    auto from = controls->steppedPast;
    // A built-in image has no place in the folder, and a juce::File needs an absolute path; in
    // both cases from stays empty.
    if (from == juce::File() && ! BodyImage::isBuiltIn (playing) && juce::File::isAbsolutePath (playing))
        from = juce::File (playing);

    const auto image = VoicingFiles::neighbour (from, direction);
    // chooseImage() lists the folder only on success, so it is listed here to be up to date even
    // when the step fails or finds nothing.
    controls->showImages();
    if (image == juce::File())
    {
        showMessage ("The Images folder holds no WAV files yet: put some in it (Open folder)", true);
        return;
    }
    // Set after the call, because a successful chooseImage() clears it.
    if (! chooseImage (image.getFullPathName()))
        controls->steppedPast = image;
}

bool VoicingPanel::loadModel (const juce::File& file)
{
    juce::String whyNot;
    const auto path = file.getFullPathName();
    if (! processor.loadModel (path, whyNot))
    {
        // The model loader's words for a missing file are its own; say it
        // as the response and image readers do.
        if (const auto missing = ResponseFile::whyNotAnExistingFile (path); missing.isNotEmpty())
            whyNot = missing;
        showMessage ("The model \"" + file.getFileName() + "\" was not loaded: " + readableReason (whyNot, path), true);
        return false;
    }
    refresh();
    showMessage ("Playing through the model \"" + file.getFileName() + "\"", false);
    return true;
}

void VoicingPanel::clearModel()
{
    processor.clearModel();
    // Updates both file cards, as the note under the impulse response also depends on whether
    // there is a model.
    refresh();
    showMessage ("No model: the impulse response waits for one", false);
}

bool VoicingPanel::loadImpulseResponse (const juce::File& file)
{
    juce::String whyNot;
    const auto path = file.getFullPathName();
    if (! processor.loadImpulseResponse (path, whyNot))
    {
        showMessage ("The impulse response \"" + file.getFileName() + "\" was not loaded: " + readableReason (whyNot, path), true);
        return false;
    }
    refresh();
    // The model is looked up after the load, so the message says truthfully whether the response
    // can be heard yet.
    showMessage (processor.getModelPath().isEmpty() ? "Loaded the impulse response \"" + file.getFileName() + "\": it is heard once a model is loaded"
                                                    : "Playing the impulse response \"" + file.getFileName() + "\"",
                 false);
    return true;
}

void VoicingPanel::clearImpulseResponse()
{
    processor.clearImpulseResponse();
    refresh();
    showMessage ("No impulse response", false);
}

void VoicingPanel::showMessage (const juce::String& text, bool isError)
{
    // The flag counts too: the same words as an error and as plain news are two different
    // messages.
    if (text == message && isError == messageIsError)
        return;
    message = text;
    messageIsError = isError;
    // Repaints the message line's area alone, which spares the cards and the list.
    repaint (controls->messageBounds);
}

void VoicingPanel::mouseDown (const juce::MouseEvent& event)
{
    // Clicks on the buttons, labels and list go to those children, so what arrives here hit the
    // panel's own surface or the backdrop around it. Only the backdrop closes.
    if (OverlayPanel::isOutside (panelBounds, event.position) && onCloseRequested)
        onCloseRequested();
}

void VoicingPanel::paint (juce::Graphics& g)
{
    const auto& c = *controls;
    OverlayPanel::paintBackdrop (g, panelBounds, Palette::darkBrown);
    OverlayPanel::paintTitle (g, panelBounds, "Voicing");

    // Uses the rectangles from the last resized(); the labels and buttons are children and are
    // drawn over these cards afterwards.
    for (const auto& card : { c.imageCard, c.modelCard, c.responseCard })
        OverlayPanel::paintCard (g, card);

    const std::pair<juce::Rectangle<int>, const char*> captions[] = {
        { c.imageCaption, "BODY IMAGE" }, { c.modelCaption, "NEURAL MODEL" }, { c.responseCaption, "IMPULSE RESPONSE" }
    };
    for (const auto& [area, caption] : captions)
        OverlayPanel::paintCaption (g, area, caption);

    OverlayPanel::paintStatus (g, c.messageBounds, message, messageIsError,
                               "A choice plays at once; a file that cannot play is named here, with the reason.");
}

// Cuts slices off one rectangle, so the order of the calls is the layout. In a panel of 720 by 520
// the area starts 688 wide and 460 high; margin, message line and gap take 16 + 40 + 12 and leave
// 392. The columns are (688 - 14) / 2 = 337 wide, and the two right-hand cards (392 - 14) / 2 =
// 189 high.
void VoicingPanel::resized()
{
    auto& c = *controls;
    const auto panel = OverlayPanel::centred (getWidth(), getHeight(), 720, 520);
    panelBounds = panel.toFloat();
    c.closeButton.setBounds (panel.getRight() - 40, panel.getY() + 10, 30, 30);
    // Placed from the close button leftwards, with 12 pixels between them: in a panel 720 wide it
    // spans 498 to 668 from the panel's left edge.
    c.capture.setBounds (c.closeButton.getX() - 12 - 170, panel.getY() + 11, 170, buttonHeight);

    // Title and rule above, the status window below, and between them the
    // body image's card on the left and the model's and response's cards
    // stacked on the right. In each card what plays is at the top and the
    // buttons that change it sit along the bottom.
    constexpr int margin = 16, gap = 14, padding = 12, captionHeight = 18, nameHeight = 24;
    auto area = panel.withTrimmedTop (60).reduced (margin, 0);
    area.removeFromBottom (margin);
    c.messageBounds = area.removeFromBottom (40);
    area.removeFromBottom (12);

    auto left = area.removeFromLeft ((area.getWidth() - gap) / 2);
    area.removeFromLeft (gap);
    auto right = area;
    auto modelArea = right.removeFromTop ((right.getHeight() - gap) / 2);
    right.removeFromTop (gap);
    c.imageCard = left.toFloat();
    c.modelCard = modelArea.toFloat();
    c.responseCard = right.toFloat();

    // Caption, then the name with its length and rate on the right; the
    // buttons' row along the bottom; returns what is left between them.
    const auto placeCard = [&] (juce::Rectangle<int> card, juce::Rectangle<int>& caption, juce::Label& name,
                                juce::Label* details) -> std::pair<juce::Rectangle<int>, juce::Rectangle<int>>
    {
        auto inside = card.reduced (padding, 0);
        inside.removeFromTop (8);
        caption = inside.removeFromTop (captionHeight);
        auto nameRow = inside.removeFromTop (nameHeight);
        // A third of the row, 110 pixels at most: a row of 313 gives the details 104 and the name
        // 209. Without a details label the name takes the whole row.
        if (details != nullptr)
            details->setBounds (nameRow.removeFromRight (juce::jmin (nameRow.getWidth() / 3, 110)));
        name.setBounds (nameRow);
        inside.removeFromTop (8);
        inside.removeFromBottom (padding);
        // Taken from the bottom before the remainder is returned, so a lower card shrinks the list
        // or note and the buttons keep their height. A card 189 high leaves 83 for its note.
        const auto buttons = inside.removeFromBottom (buttonHeight);
        inside.removeFromBottom (8);
        return { inside, buttons };
    };

    auto [list, footer] = placeCard (left, c.imageCaption, c.imageName, &c.imageDetails);
    c.viewport.setBounds (list);
    c.previous.setBounds (footer.removeFromLeft (34));
    footer.removeFromLeft (4);
    c.next.setBounds (footer.removeFromLeft (34));
    footer.removeFromLeft (10);
    c.loadImage.setBounds (footer.removeFromLeft (juce::jmin (78, footer.getWidth())));
    // Narrow panels shrink this button first and keep 8 pixels before it. With a footer of 313,
    // 153 remain here, so it gets its full 104.
    c.openFolder.setBounds (footer.removeFromRight (juce::jmin (104, juce::jmax (0, footer.getWidth() - 8))));
    // Has to follow the viewport's setBounds, since the list's width depends on whether it scrolls
    // at this height; the scroll position in turn needs the list's final size.
    c.showImages();
    c.scrollToPlaying();

    const auto placeFileCard = [&] (juce::Rectangle<int> card, juce::Rectangle<int>& caption, juce::Label& name, juce::Label* details,
                                    juce::TextButton& load, juce::TextButton& clear, juce::Label& note)
    {
        auto [noteArea, buttons] = placeCard (card, caption, name, details);
        note.setBounds (noteArea);
        load.setBounds (buttons.removeFromLeft (78));
        buttons.removeFromLeft (6);
        clear.setBounds (buttons.removeFromLeft (70));
    };
    // The model gets no details label, because length and rate are shown for sampled responses
    // only.
    placeFileCard (modelArea, c.modelCaption, c.modelName, nullptr, c.loadModel, c.clearModel, c.modelNote);
    placeFileCard (right, c.responseCaption, c.irName, &c.irDetails, c.loadResponse, c.clearResponse, c.irNote);
}
