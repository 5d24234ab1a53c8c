/*
 * Lets the player record a take, watch the image being computed, compare it with the one before,
 * and save it. Button handlers pass the work to the session and put its answer in the status
 * window, while a timer that runs only while the panel is visible updates the session and follows
 * its phase. showPhase sets the controls from the session's state, so a method that changes that
 * state calls it afterwards. resized works out the areas and the compact flag that paint and the
 * partial repaints rely on.
 */
#include "ui/CapturePanel.h"

#include "capture/CaptureFiles.h"
#include "ui/CaptureWording.h"
#include "engine/CaptureTake.h"
#include "ui/OverlayPanel.h"
#include "ui/Palette.h"
#include "ui/PanelStyle.h"

#include <iterator>
#include <tuple>

namespace
{
using Phase = CaptureSession::Phase;

// Polls per second while the panel is visible; the meters, the progress and the phase changes are
// followed at this rate.
constexpr int pollHz = 30;
constexpr int buttonHeight = 28;

// "My guitar", or "My guitar 2" and on while an image of that name exists.
juce::String freeImageName()
{
    return CaptureFiles::freeImageName ("My guitar");
}

juce::String secondsText (double seconds)
{
    return juce::String (juce::roundToInt (seconds)) + " s";
}
} // namespace

// Styles and wires the controls, then has showSource and showPhase fill in the first texts and
// enabled states from the session, which may already hold a take. Polling does not start here but
// in visibilityChanged.
CapturePanel::CapturePanel (CaptureSession& sessionToRun, CaptureTake& inputsToShow) : session (sessionToRun), inputs (inputsToShow)
{
    setOpaque (false);
    setWantsKeyboardFocus (false);

    OverlayPanel::setUpCloseButton (closeButton, "capture", [this]
    {
        if (onCloseRequested)
            onCloseRequested();
    });

    // The panel's texts keep their letters' width: they wrap or fit as they are.
    constexpr float unnarrowed = 1.0f;
    // One row for each label, so that they are all styled by the same call below.
    const std::tuple<juce::Label*, juce::Font, juce::Colour, juce::Justification> labels[] = {
        { &instructions, juce::Font (13.0f), Palette::cream.withAlpha (0.8f), juce::Justification::topLeft },
        { &lengthCaption, juce::Font (11.0f, juce::Font::bold), Palette::copper, juce::Justification::centredLeft },
        { &lengthValue, juce::Font (14.0f), Palette::cream, juce::Justification::centredRight },
        { &progressText, juce::Font (12.5f), Palette::cream.withAlpha (0.8f), juce::Justification::centredLeft },
        { &verdict, juce::Font (13.0f), Palette::cream.withAlpha (0.85f), juce::Justification::topLeft },
        { &keepNote, juce::Font (12.0f), Palette::cream.withAlpha (0.55f), juce::Justification::topLeft },
    };
    for (const auto& [label, font, colour, justification] : labels)
        PanelStyle::styleLabel (*label, font, colour, justification, unnarrowed);
    lengthCaption.setText ("LENGTH", juce::dontSendNotification);
    sourceSelector.setSource (session.getSource());
    sourceSelector.onSourceChosen = [this] (CaptureSession::Source source) { setSource (source); };

    lengthSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    lengthSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The length moves in steps of 5 seconds.
    lengthSlider.setRange (CaptureTake::shortestSeconds, CaptureTake::longestSeconds, 5.0);
    lengthSlider.setValue (session.getLengthSeconds(), juce::dontSendNotification);
    lengthSlider.setColour (juce::Slider::backgroundColourId, Palette::darkBrown);
    lengthSlider.setColour (juce::Slider::trackColourId, Palette::copper.withAlpha (0.8f));
    lengthSlider.setColour (juce::Slider::thumbColourId, Palette::cream);
    lengthSlider.setTitle ("Length of the take");
    lengthSlider.setTooltip ("How long the take runs: " + juce::String (juce::roundToInt (CaptureTake::shortestSeconds)) + " to "
                             + secondsText (CaptureTake::longestSeconds) + "; longer takes give a surer image");
    // setLengthSeconds sets the slider again without a notification, so this does not call itself
    // in a loop.
    lengthSlider.onValueChange = [this] { setLengthSeconds (lengthSlider.getValue()); };
    lengthValue.setText (secondsText (session.getLengthSeconds()), juce::dontSendNotification);

    PanelStyle::styleButton (recordButton, "Record the take", "Record both inputs for the length chosen, then compute the image");
    recordButton.onClick = [this]
    {
        // One button does both jobs. The test must match the one for "running" in showPhase, which
        // sets the button's text, or the button would say one thing and do the other.
        if (session.getPhase() == Phase::recording || session.getPhase() == Phase::computing)
            cancel();
        else
            record();
    };
    PanelStyle::styleButton (keepButton, "Keep the recordings", "Write the take's two recordings into the recordings folder");
    keepButton.onClick = [this] { keepRecordings(); };
    PanelStyle::styleButton (saveButton, "Save the image", "Save the image into the Images folder under this name");
    saveButton.onClick = [this] { save(); };
    for (auto* button : { &beforeButton, &capturedButton })
    {
        PanelStyle::styleButton (*button, button == &beforeButton ? "A: the image before" : "B: the captured image",
                     button == &beforeButton ? "Hear the image that played before the capture"
                                             : "Hear the captured image (turn IMAGE up to hear it)");
        // The click itself flips the pair, before compare has asked the session; the radio group
        // keeps the two from being lit together.
        button->setClickingTogglesState (true);
        button->setRadioGroupId (1);
    }
    beforeButton.setToggleState (true, juce::dontSendNotification);
    beforeButton.onClick = [this] { compare (false); };
    capturedButton.onClick = [this] { compare (true); };

    nameEditor.setColour (juce::TextEditor::backgroundColourId, Palette::darkBrown);
    nameEditor.setColour (juce::TextEditor::textColourId, Palette::cream);
    nameEditor.setColour (juce::TextEditor::outlineColourId, Palette::copper.withAlpha (0.5f));
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, Palette::copper);
    nameEditor.setColour (juce::CaretComponent::caretColourId, Palette::cream);
    nameEditor.setFont (juce::Font (14.0f));
    nameEditor.setIndents (8, 6);
    nameEditor.setTitle ("Name of the image");
    nameEditor.setTextToShowWhenEmpty ("Name the image", Palette::cream.withAlpha (0.4f));
    nameEditor.onReturnKey = [this] { save(); };

    // The controls are of different classes, so the list has to name their common base.
    for (auto* component : std::initializer_list<juce::Component*> {
             &closeButton, &sourceSelector, &instructions, &pickupMeter, &microphoneMeter, &lengthCaption, &lengthValue, &lengthSlider,
             &recordButton, &progressText, &keepButton, &keepNote, &curve, &verdict, &nameEditor, &saveButton,
             &beforeButton, &capturedButton })
        addAndMakeVisible (*component);

    showSource();
    showPhase();
}

CapturePanel::~CapturePanel()
{
    // No poll may come in once the members start to go.
    stopTimer();
}

void CapturePanel::visibilityChanged()
{
    if (isVisible())
    {
        // Set before the first poll, so that the time spent hidden does not count as time for the
        // meters.
        lastPollSeconds = juce::Time::getMillisecondCounterHiRes() / 1000.0;
        startTimerHz (pollHz);
        // Shows the present state at once, without waiting for the first tick.
        poll();
        return;
    }
    stopTimer();
    // A hidden panel leaves nothing running: a take under way is dropped. A captured image that
    // was never saved gives way to the one from before, while a saved one goes on playing.
    if (session.getPhase() == Phase::recording || session.getPhase() == Phase::computing)
        cancel();
    else if (session.isComparingCaptured() && session.getSavedFile() == juce::File())
        compare (false);
}

void CapturePanel::record()
{
    // A refused start changes nothing but the message: the last curve and the controls stay as
    // they were.
    if (const auto started = session.record(); started.failed())
    {
        showMessage (started.getErrorMessage(), true);
        return;
    }
    // The clipping warning is given once per take, so a new take arms it again.
    clipWarned = false;
    curve.clear();
    showMessage ({}, false);
    showPhase();
}

void CapturePanel::cancel()
{
    session.cancel();
    showMessage ("The take was dropped; nothing was kept.", false);
    // Brings the button back from "Cancel" and frees the source and the length for the next take.
    showPhase();
}

void CapturePanel::save()
{
    // The name goes to the session as typed; whatever the session finds wrong with it comes back
    // as the message.
    if (const auto saved = session.save (nameEditor.getText()); saved.failed())
    {
        showMessage (saved.getErrorMessage(), true);
        return;
    }
    showMessage ("Saved \"" + session.getSavedFile().getFileName() + "\" in the Images folder: the voicing panel lists it.", false);
    showPhase();
}

void CapturePanel::keepRecordings()
{
    // Filled in by the session when the recordings were written, and then shown as the message.
    juce::String kept;
    if (const auto result = session.keepRecordings (nameEditor.getText(), kept); result.failed())
        showMessage (result.getErrorMessage(), true);
    else
        showMessage (kept, false);
}

void CapturePanel::compare (bool captured)
{
    // When the captured image is chosen but cannot be heard, the message names the control that
    // silences it. Going back to the image before needs no such check.
    if (const auto result = session.compare (captured); result.failed())
        showMessage (result.getErrorMessage(), true);
    else if (captured && session.howTheImageIsHeard() == CaptureSession::Hearing::acousticOff)
        showMessage ("Playing the captured image; the Acoustic footswitch is off: switch it on to hear it.", false);
    else if (captured && session.howTheImageIsHeard() == CaptureSession::Hearing::imageAtZero)
        showMessage ("Playing the captured image; IMAGE is at 0 %: turn it up to hear it.", false);
    else
        showMessage (captured ? "Playing the captured image." : "Playing the image from before the capture.", false);
    // Runs after a failure too: the click has already flipped the buttons, and this sets them back
    // to what the session really plays.
    showPhase();
}

void CapturePanel::setLengthSeconds (double seconds)
{
    session.setLengthSeconds (seconds);
    // The slider and the text show the length the session holds after the call, not the one asked
    // for, so the two cannot differ from what the next take uses.
    lengthSlider.setValue (session.getLengthSeconds(), juce::dontSendNotification);
    lengthValue.setText (secondsText (session.getLengthSeconds()), juce::dontSendNotification);
}

void CapturePanel::setSource (CaptureSession::Source source)
{
    // The session may refuse a source. Its own source is then read back, which puts the selector
    // back as it was.
    if (const auto chosen = session.setSource (source); chosen.failed())
        showMessage (chosen.getErrorMessage(), true);
    sourceSelector.setSource (session.getSource());
    showSource();
    showPhase();
}

// The texts and the microphone's meter follow what the next take is matched to.
void CapturePanel::showSource()
{
    const auto source = session.getSource();
    instructions.setText (CaptureWording::instructions (source), juce::dontSendNotification);
    keepNote.setText (CaptureWording::keepNote (source), juce::dontSendNotification);
    recordButton.setTooltip (CaptureWording::recordTooltip (source));
    keepButton.setTooltip (CaptureWording::keepTooltip (source));
    // When an acoustic is fitted the microphone plays no part, so "not used" goes before "not
    // connected", whether or not there is such an input.
    microphoneMeter.setAbsent (session.fitsAnAcoustic() || ! session.hasMicrophoneInput(),
                               session.fitsAnAcoustic() ? "not used" : "not connected");
    // paint takes the status window's hint from the source, and showMessage does not repaint while
    // the message stays the same.
    repaint (messageBounds);
}

void CapturePanel::setImageName (const juce::String& name)
{
    // Sets the name without a change notice. showPhase fills in a name only when the field is
    // empty, so one set here stays.
    nameEditor.setText (name, false);
}

void CapturePanel::timerCallback()
{
    poll();
}

void CapturePanel::poll()
{
    const auto now = juce::Time::getMillisecondCounterHiRes() / 1000.0;
    // The meters get the real time since the last poll, as timer ticks can come late. It is held
    // to one second: after a stall of 3 seconds they move on by 1.
    showMeters (juce::jlimit (0.0, 1.0, now - lastPollSeconds));
    lastPollSeconds = now;

    // The session is updated before its phase is read, so that a take which has just ended shows
    // in this same poll.
    session.update();
    // showPhase stores the phase it shows, so a change is handled once here, and one that record
    // or cancel has already shown is not handled again.
    if (session.getPhase() != shownPhase)
    {
        if (session.getPhase() == Phase::refused)
            showMessage (session.getRefusal(), true);
        else if (session.getPhase() == Phase::finished)
            showMessage ({}, false);
        showPhase();
    }
    warnAboutClipping();

    // showPhase does this as well, but it runs only when the phase changes; between changes the
    // progress moves on here.
    showProgress (session.getProgress());
}

void CapturePanel::showProgress (double newProgress)
{
    // An unchanged value costs no repaint and no new text.
    if (newProgress != progress)
    {
        progress = newProgress;
        repaint (progressBounds);
        // A progress of 0.3 in a take of 60 seconds reads "Recording: 18 s of 60 s". The length
        // slider is disabled while a take runs, so the total holds still.
        if (session.getPhase() == Phase::recording)
            progressText.setText ("Recording: " + secondsText (progress * session.getLengthSeconds()) + " of "
                                      + secondsText (session.getLengthSeconds()),
                                  juce::dontSendNotification);
        else if (session.getPhase() == Phase::computing)
            progressText.setText ("Computing the image: " + juce::String (juce::roundToInt (100.0 * progress)) + " %",
                                  juce::dontSendNotification);
    }
}

void CapturePanel::showMeters (double secondsSinceLast)
{
    // Asked again at each poll, so that a microphone input that comes or goes while the panel is
    // open shows on its meter.
    microphoneMeter.setAbsent (session.fitsAnAcoustic() || ! session.hasMicrophoneInput(),
                               session.fitsAnAcoustic() ? "not used" : "not connected");
    pickupMeter.show (inputs.takePeak (0), inputs.takeClipped (0), secondsSinceLast);
    microphoneMeter.show (inputs.takePeak (1), inputs.takeClipped (1), secondsSinceLast);
}

void CapturePanel::warnAboutClipping()
{
    // Looks only while recording and stops after the first warning, so a later message is not
    // overwritten at each tick.
    if (session.getPhase() != Phase::recording || clipWarned)
        return;
    // Goes by the source of the take under way. Unless it uses the microphone, only the first
    // input counts, and clipping on the other one is no concern.
    const auto recordedInputs = session.getTakeSource() == CaptureSession::Source::microphone ? CaptureTake::numInputs : 1;
    for (int input = 0; input < recordedInputs; ++input)
        if (inputs.getClippedSamples (input) > 0)
        {
            clipWarned = true;
            // Inputs are counted from 0 in the code and from 1 for the player.
            showMessage ("Input " + juce::String (input + 1) + " clips: turn its gain down. A take with much clipping is refused.",
                         true);
            return;
        }
}

void CapturePanel::showPhase()
{
    const auto phase = session.getPhase();
    // Stored for poll, which compares it with the session's phase to notice the next change.
    shownPhase = phase;
    const auto running = phase == Phase::recording || phase == Phase::computing;
    // Null while there is no image to show; saving, naming and comparing are enabled by this, not
    // by the phase.
    const auto* outcome = session.getOutcome();
    // What the shown image, or the next take, is matched to.
    const auto shownSource = outcome != nullptr ? session.getTakeSource() : session.getSource();

    sourceSelector.setEnabled (! running);
    recordButton.setButtonText (running ? "Cancel" : phase == Phase::ready ? "Record" : "Record again");
    lengthSlider.setEnabled (! running);
    // Recordings can be kept without an image, so this asks for the recordings and not for the
    // outcome.
    keepButton.setEnabled (session.hasRecordings());
    saveButton.setEnabled (outcome != nullptr);
    nameEditor.setEnabled (outcome != nullptr);
    beforeButton.setEnabled (outcome != nullptr);
    capturedButton.setEnabled (outcome != nullptr);
    capturedButton.setButtonText (CaptureWording::compareText (shownSource));
    capturedButton.setTooltip (CaptureWording::compareTooltip (shownSource));
    // Without a microphone there is no second recording to agree with, so the curve gets the whole
    // height.
    curve.setShowsAgreement (shownSource == CaptureSession::Source::microphone);
    (session.isComparingCaptured() ? capturedButton : beforeButton).setToggleState (true, juce::dontSendNotification);

    // This words the recording and computing phases; the lines below word the other three.
    showProgress (session.getProgress());
    if (phase == Phase::ready || phase == Phase::refused)
        progressText.setText (phase == Phase::ready ? CaptureWording::ready (session.getSource()) : "No image from this take.",
                              juce::dontSendNotification);
    else if (phase == Phase::finished)
        progressText.setText ("Done: the image is ready to hear and save.", juce::dontSendNotification);

    if (outcome != nullptr)
    {
        const auto& report = outcome->report;
        // The image's own curve is drawn when the report has one, otherwise the measured curve
        // stands in. Both are laid on the same frequencies.
        curve.show (report.curveFrequenciesHz, report.imageDb.empty() ? report.curveDb : report.imageDb,
                    report.octaveCoherence,
                    std::vector<int> (std::begin (BodyCapture::octaveBandCentresHz), std::end (BodyCapture::octaveBandCentresHz)));
        verdict.setText (session.getVerdict().joinIntoString (" "), juce::dontSendNotification);
        // A name the player has typed is kept; only an empty field gets a free one.
        if (nameEditor.isEmpty())
            nameEditor.setText (freeImageName(), false);
    }
    else
    {
        // In the finished phase a missing outcome does not wipe the curve; in the other phases it
        // does.
        if (phase != Phase::finished)
            curve.clear();
        verdict.setText ({}, juce::dontSendNotification);
    }
}

void CapturePanel::showMessage (const juce::String& text, bool isError)
{
    // The error flag is compared too, since the same words can change from a notice to an error.
    if (text == message && isError == messageIsError)
        return;
    message = text;
    messageIsError = isError;
    repaint (messageBounds);
}

void CapturePanel::mouseDown (const juce::MouseEvent& event)
{
    // A press on the backdrop closes the panel; one inside it does nothing here.
    if (OverlayPanel::isOutside (panelBounds, event.position) && onCloseRequested)
        onCloseRequested();
}

void CapturePanel::paint (juce::Graphics& g)
{
    OverlayPanel::paintBackdrop (g, panelBounds, Palette::darkBrown);
    OverlayPanel::paintTitle (g, panelBounds, "Capture your guitar");
    OverlayPanel::paintCard (g, recordCard);
    OverlayPanel::paintCard (g, imageCard);
    OverlayPanel::paintCaption (g, recordCaption, "THE TAKE");
    OverlayPanel::paintCaption (g, imageCaption, "THE IMAGE");
    const auto source = session.getSource();
    // The compact layout hides the instructions label, so their short form goes to the status
    // window.
    OverlayPanel::paintStatus (g, messageBounds, message, messageIsError,
                               compact ? CaptureWording::shortInstructions (source) : CaptureWording::hint (source));

    // The progress of the take, then of the computation: a copper fill in a
    // dark slot.
    const auto slot = progressBounds.toFloat();
    g.setColour (Palette::darkBrown.withAlpha (0.85f));
    g.fillRoundedRectangle (slot, 4.0f);
    if (progress > 0.0)
    {
        g.setColour (Palette::copper);
        // A slot 304 wide has 300 inside, so at 0.5 the fill is 150 wide. A progress above 1 is
        // held at 1, or the fill would run out of the slot.
        g.fillRoundedRectangle (slot.reduced (2.0f).withWidth ((slot.getWidth() - 4.0f) * static_cast<float> (juce::jmin (1.0, progress))),
                                3.0f);
    }
    g.setColour (Palette::darkBrown);
    g.drawRoundedRectangle (slot.reduced (0.5f), 4.0f, 1.0f);
}

void CapturePanel::resized()
{
    const auto panel = OverlayPanel::centred (getWidth(), getHeight(), 1000, 620);
    panelBounds = panel.toFloat();
    closeButton.setBounds (panel.getRight() - 40, panel.getY() + 10, 30, 30);

    // The take's card on the left, the image's on the right, the status
    // window under both; in each card its caption on top.
    constexpr int margin = 16, gap = 14, padding = 12, captionHeight = 18;
    // The top 60 pixels belong to the title and the close button. What follows is cut off this
    // area piece by piece, so the order of the calls is the layout.
    auto area = panel.withTrimmedTop (60).reduced (margin, 0);
    area.removeFromBottom (margin);
    messageBounds = area.removeFromBottom (40);
    area.removeFromBottom (12);

    // Half the width, but at most 340. A panel 1000 wide leaves 968 inside the margins: 340 for
    // the take, 14 for the gap and 614 for the image.
    auto left = area.removeFromLeft (juce::jmin (340, area.getWidth() / 2));
    area.removeFromLeft (gap);
    recordCard = left.toFloat();
    imageCard = area.toFloat();

    // A card's inside: its caption taken off the top, padding all round.
    const auto inside = [] (juce::Rectangle<int> card, juce::Rectangle<int>& caption)
    {
        // Takes 12 pixels off each side and 40 off the height: 8 above the caption, 18 for it, 2
        // below it and 12 at the bottom. The caption's place goes back through the reference, for
        // paint.
        auto content = card.reduced (padding, 0).withTrimmedBottom (padding).withTrimmedTop (8);
        caption = content.removeFromTop (captionHeight);
        return content.withTrimmedTop (2);
    };

    // The take's column from the top. A card too short for all of it (a
    // small window) leaves the instructions to the status window, drops the
    // note under Keep recordings and puts the length on one row.
    constexpr int selectorHeight = 26, instructionsHeight = 66, meterHeight = 32, lengthCaptionHeight = 18,
                  sliderHeight = 26, recordHeight = 36, slotHeight = 14, progressTextHeight = 18, keepNoteHeight = 46;
    // Adds up to 436, the height of the whole roomy column. It repeats the heights and gaps used
    // below, so a change there must be made here too, or the column overflows before the compact
    // layout sets in. A panel 620 high leaves 452 inside the card, enough for the roomy one.
    constexpr int roomyHeight = selectorHeight + 10 + instructionsHeight + 10 + meterHeight + 12 + meterHeight + 16
                                + lengthCaptionHeight + sliderHeight + 14 + recordHeight + 12 + slotHeight + 6
                                + progressTextHeight + 8 + buttonHeight + 6 + keepNoteHeight;
    auto take = inside (left, recordCaption);
    // Kept as a member because paint picks the status window's hint by it.
    compact = take.getHeight() < roomyHeight;
    // Takes a gap off the top of the column: the first number in the roomy layout, the second in
    // the compact one.
    const auto space = [&take, this] (int roomy, int tight) { take.removeFromTop (compact ? tight : roomy); };
    instructions.setVisible (! compact);
    keepNote.setVisible (! compact);

    sourceSelector.setBounds (take.removeFromTop (compact ? selectorHeight - 2 : selectorHeight));
    space (10, 6);
    if (! compact)
    {
        instructions.setBounds (take.removeFromTop (instructionsHeight));
        space (10, 0);
    }
    pickupMeter.setBounds (take.removeFromTop (meterHeight));
    space (12, 6);
    microphoneMeter.setBounds (take.removeFromTop (meterHeight));
    space (16, 8);
    if (compact)
    {
        // Caption, slider and value share one row: of 316 pixels, 62 go to the caption and 40 to
        // the value, and the slider gets 202 after its margins.
        auto lengthRow = take.removeFromTop (24);
        lengthCaption.setBounds (lengthRow.removeFromLeft (62));
        lengthValue.setBounds (lengthRow.removeFromRight (40));
        lengthSlider.setBounds (lengthRow.reduced (6, 0));
    }
    else
    {
        auto lengthRow = take.removeFromTop (lengthCaptionHeight);
        lengthCaption.setBounds (lengthRow.removeFromLeft (80));
        lengthValue.setBounds (lengthRow);
        lengthSlider.setBounds (take.removeFromTop (sliderHeight));
    }
    space (14, 8);
    recordButton.setBounds (take.removeFromTop (compact ? 30 : recordHeight));
    space (12, 8);
    progressBounds = take.removeFromTop (compact ? slotHeight - 2 : slotHeight);
    space (6, 4);
    progressText.setBounds (take.removeFromTop (compact ? progressTextHeight - 2 : progressTextHeight));
    if (! compact)
    {
        // The column is now filled from the bottom: the note first, then the button above it.
        // Height to spare ends up between the progress text and the button.
        keepNote.setBounds (take.removeFromBottom (keepNoteHeight));
        take.removeFromBottom (6);
    }
    keepButton.setBounds (take.removeFromBottom (buttonHeight));

    // The image's column: the curve over the verdict, and at the bottom the
    // name, Save and A/B on a row, or, in a narrow card, A/B over the rest.
    constexpr int saveWidth = 70, beforeWidth = 100, capturedWidth = 110, shortestNameWidth = 120;
    auto image = inside (area, imageCaption);
    auto bottomRow = image.removeFromBottom (buttonHeight);
    // The fixed widths and the gaps of 4, 16 and 6 add up to 426. A card 590 wide inside keeps it
    // all on one row; one narrower than 426 moves A/B to a row of its own, so that the name keeps
    // a usable width.
    if (image.getWidth() < shortestNameWidth + saveWidth + beforeWidth + capturedWidth + 26)
    {
        image.removeFromBottom (6);
        auto compareRow = image.removeFromBottom (buttonHeight);
        // The halves give up 2 pixels each where they meet, which makes the same gap of 4 as in
        // the wide layout.
        capturedButton.setBounds (compareRow.removeFromRight (compareRow.getWidth() / 2).withTrimmedLeft (2));
        beforeButton.setBounds (compareRow.withTrimmedRight (2));
    }
    else
    {
        capturedButton.setBounds (bottomRow.removeFromRight (capturedWidth));
        bottomRow.removeFromRight (4);
        beforeButton.setBounds (bottomRow.removeFromRight (beforeWidth));
        bottomRow.removeFromRight (16);
    }
    saveButton.setBounds (bottomRow.removeFromRight (saveWidth));
    bottomRow.removeFromRight (6);
    // The name gets what the buttons leave: in a card 590 wide inside, 284 pixels.
    nameEditor.setBounds (bottomRow);
    image.removeFromBottom (10);
    // A short card is a narrow one too: the verdict gets a third line.
    verdict.setBounds (image.removeFromBottom (compact ? 50 : 36));
    image.removeFromBottom (6);
    // The curve comes last and takes the height that is left, so it is the part that grows and
    // shrinks with the window.
    curve.setBounds (image);
}
