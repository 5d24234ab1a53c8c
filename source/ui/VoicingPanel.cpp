#include "ui/VoicingPanel.h"

#include "app/VoicingLibrary.h"
#include "app/VoicingFiles.h"
#include "engine/BodyImage.h"
#include "io/ResponseFile.h"
#include "ui/BodyImageList.h"
#include "ui/ChevronButton.h"
#include "ui/OverlayPanel.h"
#include "ui/Palette.h"
#include "ui/PanelStyle.h"
#include "ui/RememberingFileChooser.h"
#include "ui/VoicingText.h"

#include <initializer_list>
#include <utility>

namespace
{
using VoicingText::fileNameOf, VoicingText::samePath, VoicingText::imageDisplayName, VoicingText::imageForMessage,
    VoicingText::lengthAndRate, VoicingText::readableReason;

constexpr int buttonHeight = 28;

juce::String loadText()
{
    return juce::String::fromUTF8 ("Load\xe2\x80\xa6");
}

// The panel's labels narrow their letters a little before they end in "...".
constexpr float narrowest = 0.85f;

void styleLabel (juce::Label& label, const juce::String& id, const juce::Font& font, juce::Justification justification)
{
    label.setComponentID (id);
    PanelStyle::styleLabel (label, font, Palette::cream, justification, narrowest);
}
} // namespace


struct VoicingPanel::Controls final : private juce::Timer
{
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
            note->setMinimumHorizontalScale (1.0f);
        }
        for (auto* details : { &imageDetails, &irDetails })
            details->setColour (juce::Label::textColourId, Palette::cream.withAlpha (0.75f));

        PanelStyle::styleButton (loadImage, "Load body image", "Play any mono WAV file as the body image");
        PanelStyle::styleButton (openFolder, "Open Images folder", "Show the Images folder: the WAV files in it are listed here");
        PanelStyle::styleButton (capture, "Capture your guitar",
                         "Make a body image of your own guitar from its pickup and a microphone, recorded together");
        PanelStyle::styleButton (loadModel, "Load model", "Load a neural model file (.nam or .json)");
        PanelStyle::styleButton (clearModel, "Clear model", "Play without a neural model");
        PanelStyle::styleButton (loadResponse, "Load impulse response", "Load an impulse-response WAV file, heard after the model");
        PanelStyle::styleButton (clearResponse, "Clear impulse response", "Play without an impulse response");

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
        viewport.setViewedComponent (nullptr, false);
    }

    void addTo (VoicingPanel& owner)
    {
        for (auto* component : std::initializer_list<juce::Component*> {
                 &closeButton, &capture, &imageName, &imageDetails, &viewport, &previous, &next, &loadImage, &openFolder,
                 &modelName, &loadModel, &clearModel, &modelNote, &irName, &irDetails, &loadResponse, &clearResponse, &irNote })
            owner.addAndMakeVisible (*component);
    }

    void showImages()
    {
        list.showImages (VoicingFiles::listImages());
        // Room for the scroll bar only while there is one.
        const auto scrolls = list.getContentHeight() > viewport.getHeight();
        list.setSize (juce::jmax (0, viewport.getWidth() - (scrolls ? viewport.getScrollBarThickness() + 4 : 0)),
                      list.getContentHeight());
    }

    void showWhatPlays()
    {
        auto& voicing = panel.voicing;

        const auto imagePath = voicing.getBodyImagePath();
        const auto imageSamples = voicing.getBodyImageSamples();
        const auto imageLength = lengthAndRate (imageSamples.get());
        imageName.setText (imageDisplayName (imagePath), juce::dontSendNotification);
        imageDetails.setText (imageLength, juce::dontSendNotification);
        list.showPlaying (imagePath, imageLength);
        scrollToPlaying();

        const auto modelPath = voicing.getModelPath();
        const auto builtInModel = voicing.getBuiltInModelPath();
        showName (modelName, modelPath.isEmpty() ? juce::String()
                             : samePath (modelPath, builtInModel) ? juce::String ("Built-in model")
                                                                  : fileNameOf (modelPath));
        clearModel.setEnabled (modelPath.isNotEmpty());
        modelNote.setText (modelPath.isNotEmpty()                                  ? juce::String()
                           : voicing.getBuiltInModelProblem().isNotEmpty() ? "The built-in model is not heard: "
                                                                                    + readableReason (voicing.getBuiltInModelProblem(), {})
                                                                              : juce::String ("No model: the guitar goes on to the body image unchanged."),
                           juce::dontSendNotification);
        modelNote.setTooltip (modelNote.getText());

        const auto responsePath = voicing.getIrPath();
        const auto isBuiltInResponse = samePath (responsePath, voicing.getBuiltInResponsePath());
        showName (irName, responsePath.isEmpty() ? juce::String()
                          : isBuiltInResponse     ? juce::String ("Built-in response")
                                                  : fileNameOf (responsePath));
        irDetails.setText (responsePath.isEmpty() ? juce::String() : lengthAndRate (voicing.getIrSamples().get()),
                           juce::dontSendNotification);
        clearResponse.setEnabled (responsePath.isNotEmpty());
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

    void scrollToPlaying()
    {
        const auto* row = list.playingRow();
        if (row == nullptr || viewport.getHeight() <= 0)
            return;
        const auto rowBounds = row->getBounds();
        const auto view = viewport.getViewArea();
        if (rowBounds.getY() < view.getY())
            viewport.setViewPosition (0, rowBounds.getY());
        else if (rowBounds.getBottom() > view.getBottom())
            viewport.setViewPosition (0, rowBounds.getBottom() - view.getHeight());
    }

    void askAndUse (const juce::String& title, const juce::String& patterns, std::function<void (const juce::File&)> use)
    {
        if (panel.askForFile)
            panel.askForFile (title, patterns, std::move (use));
    }

    // Body images first from the Images folder.
    void chooseAsynchronously (const juce::String& title, const juce::String& patterns, std::function<void (const juce::File&)> use)
    {
        const auto isBodyImage = patterns == "*.wav" && title.contains ("body image");
        chooser.choose (title, patterns, isBodyImage ? VoicingFiles::imagesFolder() : juce::File(), std::move (use));
    }

    void openImagesFolder()
    {
        const auto folder = VoicingFiles::imagesFolder();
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
        startTimer (1000);
    }

    // Files dropped into the Images folder appear while the panel is open.
    void timerCallback() override
    {
        if (! panel.isShowing())
        {
            stopTimer();
            return;
        }
        showImages();
        list.showPlaying (panel.voicing.getBodyImagePath(), imageDetails.getText());
    }

    VoicingPanel& panel;

    juce::TextButton closeButton;
    juce::Label imageName, imageDetails, modelName, modelNote, irName, irDetails, irNote;
    juce::Viewport viewport;
    BodyImageList list { [this] (const juce::String& path) { panel.chooseImage (path); } };
    ChevronButton previous { -1, "Previous image", "Play the image before this one in the Images folder" };
    ChevronButton next { 1, "Next image", "Play the image after this one in the Images folder" };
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

    RememberingFileChooser chooser { panel };
    std::unique_ptr<juce::ChildProcess> folderOpener;
};

VoicingPanel::VoicingPanel (VoicingLibrary& filesToShow)
    : voicing (filesToShow), controls (std::make_unique<Controls> (*this))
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

VoicingPanel::~VoicingPanel() = default;

void VoicingPanel::refresh()
{
    controls->showImages();
    controls->showWhatPlays();
    controls->startWatchingFolder();
}

bool VoicingPanel::chooseImage (const juce::String& pathOrBuiltIn)
{
    juce::String whyNot;
    if (! voicing.loadBodyImage (pathOrBuiltIn, whyNot))
    {
        showMessage (imageForMessage (pathOrBuiltIn) + " was not loaded: " + readableReason (whyNot, pathOrBuiltIn), true);
        return false;
    }
    controls->steppedPast = juce::File();
    refresh();
    showMessage ("Playing " + imageForMessage (pathOrBuiltIn), false);
    return true;
}

void VoicingPanel::stepImage (int direction)
{
    const auto playing = voicing.getBodyImagePath();
    auto from = controls->steppedPast;
    if (from == juce::File() && ! BodyImage::isBuiltIn (playing) && juce::File::isAbsolutePath (playing))
        from = juce::File (playing);

    const auto image = VoicingFiles::neighbour (from, direction);
    controls->showImages();
    if (image == juce::File())
    {
        showMessage ("The Images folder holds no WAV files yet: put some in it (Open folder)", true);
        return;
    }
    if (! chooseImage (image.getFullPathName()))
        controls->steppedPast = image;
}

bool VoicingPanel::loadModel (const juce::File& file)
{
    juce::String whyNot;
    const auto path = file.getFullPathName();
    if (! voicing.loadModel (path, whyNot))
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
    voicing.clearModel();
    refresh();
    showMessage ("No model: the impulse response waits for one", false);
}

bool VoicingPanel::loadImpulseResponse (const juce::File& file)
{
    juce::String whyNot;
    const auto path = file.getFullPathName();
    if (! voicing.loadImpulseResponse (path, whyNot))
    {
        showMessage ("The impulse response \"" + file.getFileName() + "\" was not loaded: " + readableReason (whyNot, path), true);
        return false;
    }
    refresh();
    showMessage (voicing.getModelPath().isEmpty() ? "Loaded the impulse response \"" + file.getFileName() + "\": it is heard once a model is loaded"
                                                    : "Playing the impulse response \"" + file.getFileName() + "\"",
                 false);
    return true;
}

void VoicingPanel::clearImpulseResponse()
{
    voicing.clearImpulseResponse();
    refresh();
    showMessage ("No impulse response", false);
}

void VoicingPanel::showMessage (const juce::String& text, bool isError)
{
    if (text == message && isError == messageIsError)
        return;
    message = text;
    messageIsError = isError;
    repaint (controls->messageBounds);
}

void VoicingPanel::mouseDown (const juce::MouseEvent& event)
{
    if (OverlayPanel::isOutside (panelBounds, event.position) && onCloseRequested)
        onCloseRequested();
}

void VoicingPanel::paint (juce::Graphics& g)
{
    const auto& c = *controls;
    OverlayPanel::paintBackdrop (g, panelBounds, Palette::darkBrown);
    OverlayPanel::paintTitle (g, panelBounds, "Voicing");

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

void VoicingPanel::resized()
{
    auto& c = *controls;
    const auto panel = OverlayPanel::centred (getWidth(), getHeight(), 720, 520);
    panelBounds = panel.toFloat();
    c.closeButton.setBounds (panel.getRight() - 40, panel.getY() + 10, 30, 30);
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
        if (details != nullptr)
            details->setBounds (nameRow.removeFromRight (juce::jmin (nameRow.getWidth() / 3, 110)));
        name.setBounds (nameRow);
        inside.removeFromTop (8);
        inside.removeFromBottom (padding);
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
    c.openFolder.setBounds (footer.removeFromRight (juce::jmin (104, juce::jmax (0, footer.getWidth() - 8))));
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
    placeFileCard (modelArea, c.modelCaption, c.modelName, nullptr, c.loadModel, c.clearModel, c.modelNote);
    placeFileCard (right, c.responseCaption, c.irName, &c.irDetails, c.loadResponse, c.clearResponse, c.irNote);
}
