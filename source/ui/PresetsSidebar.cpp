/*
 * Shows a centred panel of presets and carries out the loads, saves and deletes asked for on it.
 * The content list makes a button for each factory name and each preset file, and their clicks
 * come back to the sidebar's load and delete methods. After a save or delete the list is rebuilt
 * from the files, which are the only record of what exists. Results go to the message line, and
 * loads and saves that succeed also go to the callbacks. Questions may be answered after the
 * sidebar has gone, so their continuations check for it before touching it.
 */
#include "ui/PresetsSidebar.h"

#include "app/FactoryPresets.h"
#include "ui/ImageButtonLook.h"
#include "ui/OverlayPanel.h"
#include "ui/Palette.h"
#include "app/PresetFiles.h"

#include <BinaryData.h>

namespace
{
const juce::Colour burgundy { 0xFF61191E };

std::unique_ptr<juce::TextButton> listButton (const juce::String& name)
{
    auto button = std::make_unique<juce::TextButton> (name);
    button->setColour (juce::TextButton::buttonColourId, Palette::darkBrown);
    button->setColour (juce::TextButton::textColourOffId, Palette::cream);
    button->setWantsKeyboardFocus (false);
    return button;
}

// Returns at once: with a callback given, the box runs asynchronously and the answer comes later.
// The result is 0 for the second button, so onYes runs only on agreement and a refusal needs no
// handling by the caller.
void askInADialog (const juce::String& title, const juce::String& question, const juce::String& yes,
                   const juce::String& no, std::function<void()> onYes)
{
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, question, yes, no, nullptr,
                                        juce::ModalCallbackFunction::create ([onYes] (int result)
                                                                             {
                                                                                 if (result != 0)
                                                                                     onYes();
                                                                             }));
}

void askBeforeDeleting (const juce::File& file, std::function<void()> deleteForGood)
{
    askInADialog ("Delete preset", "There is no trash to move \"" + PresetFiles::displayName (file) + "\" to. Delete it for good?",
                  "Delete", "Keep", std::move (deleteForGood));
}

void askBeforeReplacing (const juce::File& file, std::function<void()> replace)
{
    askInADialog ("Replace preset", "A preset named \"" + PresetFiles::displayName (file) + "\" exists. Replace it?",
                  "Replace", "Keep", std::move (replace));
}
} // namespace

// Both confirm functions start as the dialogs above and can be replaced before use. The tree is
// held by pointer and must outlive the sidebar.
PresetsSidebar::PresetsSidebar (juce::AudioProcessorValueTreeState& parameterTree)
    : confirmPermanentDelete (askBeforeDeleting), confirmReplace (askBeforeReplacing), parameters (&parameterTree)
{
    setOpaque (false);
    setWantsKeyboardFocus (false);

    content = std::make_unique<ContentComponent> (*this);
    // The false leaves ownership with the content pointer; with true the viewport would delete the
    // list as well.
    viewport.setViewedComponent (content.get(), false);
    viewport.setScrollBarsShown (true, false);
    for (auto* component : { static_cast<juce::Component*> (&viewport), static_cast<juce::Component*> (&viewport.getVerticalScrollBar()) })
    {
        component->setColour (juce::ScrollBar::thumbColourId, Palette::cream);
        component->setColour (juce::ScrollBar::trackColourId, burgundy);
    }
    addAndMakeVisible (viewport);

    nameEditor.setMultiLine (false);
    nameEditor.setTextToShowWhenEmpty ("Preset name...", juce::Colour (0xFF6A6A6A));
    nameEditor.setColour (juce::TextEditor::backgroundColourId, Palette::darkBrown);
    nameEditor.setColour (juce::TextEditor::textColourId, Palette::cream);
    nameEditor.setColour (juce::TextEditor::outlineColourId, Palette::darkBrown);
    nameEditor.setTitle ("Preset name");
    nameEditor.setTooltip ("The name to save the current settings under (Return saves)");
    nameEditor.onReturnKey = [this] { saveCurrentPreset(); };
    nameEditor.onEscapeKey = [this]
    {
        if (onCloseRequested)
            onCloseRequested();
    };
    addAndMakeVisible (nameEditor);

    saveButton.setColour (juce::TextButton::buttonColourId, Palette::darkBrown);
    saveButton.setColour (juce::TextButton::textColourOffId, Palette::cream);
    saveButton.onClick = [this] { saveCurrentPreset(); };
    saveButton.setTooltip ("Save the current settings as a preset under the name above");
    addAndMakeVisible (saveButton);

    OverlayPanel::setUpCloseButton (closeButton, "presets", [this]
    {
        if (onCloseRequested)
            onCloseRequested();
    });
    addAndMakeVisible (closeButton);

    // The sidebar has no size yet, so this creates the buttons and works out the content height;
    // resized() supplies the real width later.
    content->rebuild();
}

PresetsSidebar::~PresetsSidebar()
{
    // Takes the list out of the viewport while both still exist, since the viewport does not own
    // it.
    viewport.setViewedComponent (nullptr, false);
}

// Has no failure path, so it just clears any earlier message. The values are applied before
// onPresetLoaded runs, and restoreFromLoadedPreset is not called here: that is for user presets.
void PresetsSidebar::loadFactoryPreset (const juce::String& name)
{
    FactoryPresets::apply (name, *parameters);
    showMessage ({}, false);
    if (onPresetLoaded)
        onPresetLoaded (name);
}

void PresetsSidebar::loadUserPreset (const juce::File& file, const juce::String& name)
{
    // A preset that cannot be read changes nothing, and is not named as loaded.
    if (! PresetFiles::load (*parameters, file))
    {
        showMessage ("\"" + name + "\" could not be loaded: it is missing or not a preset file", true);
        return;
    }
    // The rest of the preset plays even when a file it names is gone.
    const auto problems = restoreFromLoadedPreset != nullptr ? restoreFromLoadedPreset (parameters->copyState())
                                                             : juce::StringArray();
    if (problems.isEmpty())
        showMessage ({}, false);
    else
        showMessage ("\"" + name + "\" loaded without its " + problems.joinIntoString ("; "), true);
    // Also reached when some files could not be restored, because the parameters have been loaded
    // by then.
    if (onPresetLoaded)
        onPresetLoaded (name);
}

// Turns the typed text into a file first, then tests that file's display name against the factory
// names, so a spelling that ends up as a factory name is refused too. Each refusal returns before
// anything is written and leaves the text in the field.
void PresetsSidebar::saveCurrentPreset()
{
    const auto typed = nameEditor.getText().trim();
    if (typed.isEmpty())
    {
        showMessage ("Type a name for the preset first", true);
        return;
    }

    // What the name becomes as a file name decides what it may replace.
    const auto file = PresetFiles::fileFor (typed);
    if (file == juce::File())
    {
        showMessage ("\"" + typed + "\" cannot name a file: use letters or digits", true);
        return;
    }
    const auto name = PresetFiles::displayName (file);
    if (FactoryPresets::isFactoryName (name))
    {
        showMessage ("\"" + name + "\" is a factory preset: choose another name", true);
        return;
    }

    if (! file.exists())
    {
        writePreset (file);
        return;
    }
    // The answer may come after the editor has closed. The file is captured by value, so what gets
    // replaced is what was asked about, even if the name field has changed since.
    juce::Component::SafePointer<PresetsSidebar> safeThis (this);
    confirmReplace (file, [safeThis, file]
                    {
                        if (safeThis != nullptr)
                            safeThis->writePreset (file);
                    });
}

// Writes without asking, so callers must have settled whether the file may be replaced. The
// settings are those at the time of writing: after a question, that is when the user agreed, not
// when Save was pressed.
void PresetsSidebar::writePreset (const juce::File& file)
{
    const auto name = PresetFiles::displayName (file);
    auto tree = parameters->copyState();
    // Works on a copy of the state, so what is added here goes into the file and not into the live
    // parameters.
    if (addToSavedPreset)
        addToSavedPreset (tree);
    if (const auto saved = PresetFiles::save (tree, file); saved.failed())
    {
        showMessage ("\"" + name + "\" was not saved: " + saved.getErrorMessage(), true);
        return;
    }
    // Comes after the failure return, so a name whose save failed stays in the field for another
    // try.
    nameEditor.clear();   // also forgets the editor's undo history
    content->rebuild();
    showMessage ("Saved \"" + name + "\"", false);
    if (onPresetSaved)
        onPresetSaved (name);
}

// Repaints only the message line, and nothing when both the text and its error state are
// unchanged. An empty text clears the line.
void PresetsSidebar::showMessage (const juce::String& text, bool isError)
{
    if (text == message && isError == messageIsError)
        return;
    message = text;
    messageIsError = isError;
    repaint (messageBounds);
}

void PresetsSidebar::deleteUserPreset (const juce::File& file)
{
    // The trash keeps a mis-click from losing a preset for good.
    if (file.moveToTrash())
    {
        content->rebuild();
        return;
    }

    juce::Component::SafePointer<PresetsSidebar> safeThis (this);
    confirmPermanentDelete (file, [safeThis, file]
                            {
                                // Deletes before checking for the sidebar: the user has agreed, so
                                // the file goes even if the panel has closed meanwhile. Only the
                                // list and the message need the sidebar.
                                const auto deleted = file.deleteFile();
                                if (safeThis == nullptr)
                                    return;
                                // Runs whether or not the delete worked, so the list shows what is
                                // really there.
                                safeThis->content->rebuild();
                                if (! deleted)
                                    safeThis->showMessage ("\"" + PresetFiles::displayName (file) + "\" could not be deleted", true);
                            });
}

void PresetsSidebar::mouseDown (const juce::MouseEvent& event)
{
    if (OverlayPanel::isOutside (panelBounds, event.position) && onCloseRequested)
        onCloseRequested();
}

void PresetsSidebar::paint (juce::Graphics& g)
{
    const auto p = panelBounds;
    OverlayPanel::paintBackdrop (g, p, Palette::darkBrown);

    g.setColour (Palette::cream);
    g.setFont (juce::Font (20.0f, juce::Font::bold));
    g.drawText ("Presets", juce::Rectangle<int> (static_cast<int> (p.getX() + 20.0f), static_cast<int> (p.getY() + 14.0f),
                                                 static_cast<int> (p.getWidth()) - 40, 28),
                juce::Justification::centredLeft, true);

    // The lines are inset by 10 on each side, so a panel 20 wide or less has no room for them.
    if (p.getWidth() - 20.0f > 0.0f)
    {
        g.setColour (Palette::darkBrown);
        for (const auto y : { static_cast<int> (p.getY() + 50.0f), static_cast<int> (p.getBottom() - 86.0f) })
            g.fillRect (juce::Rectangle<float> (p.getX() + 10.0f, static_cast<float> (y), p.getWidth() - 20.0f, 1.0f));
    }

    if (message.isNotEmpty())
    {
        g.setColour (messageIsError ? juce::Colour (0xFFFF9A7A) : Palette::cream.withAlpha (0.75f));
        g.setFont (juce::Font (13.0f));
        // One line only: text that is too long is squeezed to no less than 85% of its width, then
        // cut short.
        g.drawFittedText (message, messageBounds, juce::Justification::centredLeft, 1, 0.85f);
    }
}

// Places everything from one panel rectangle, which paint() and mouseDown() reuse. With a panel
// 550 high, measured from its top, the list spans 54 to 438, the message 442 to 460, the name
// field 472 to 500 and the save button 506 to 536. The lower line in paint() falls at 464, between
// message and field, so these offsets must change together.
void PresetsSidebar::resized()
{
    const auto panel = OverlayPanel::centred (getWidth(), getHeight(), 420, 550);
    const auto panelX = panel.getX(), panelY = panel.getY(), panelW = panel.getWidth(), panelH = panel.getHeight();
    panelBounds = panel.toFloat();

    viewport.setBounds (panelX + 6, panelY + 54, panelW - 12, panelH - 166);
    messageBounds = { panelX + 14, panelY + panelH - 108, panelW - 28, 18 };
    // 12 narrower than the viewport, which leaves space at the right for the vertical scroll bar.
    content->setSize (panelW - 24, content->getContentHeight());
    nameEditor.setBounds (panelX + 14, panelY + panelH - 78, panelW - 28, 28);
    saveButton.setBounds (panelX + 14, panelY + panelH - 44, panelW - 28, 30);
    closeButton.setBounds (panelX + panelW - 40, panelY + 10, 30, 30);
}

PresetsSidebar::ContentComponent::ContentComponent (PresetsSidebar& sidebar) : owner (sidebar) {}

// Destroys every button and makes new ones, so it must not run inside the click of one of them.
// Destroying a button also removes it from this component.
void PresetsSidebar::ContentComponent::rebuild()
{
    factoryButtons.clear();
    userButtons.clear();
    deleteButtons.clear();
    userPresetNames.clear();
    factoryHeaderY = 0;

    for (const auto* name : FactoryPresets::names())
    {
        auto button = listButton (name);
        button->onClick = [this, presetName = juce::String (name)] { owner.loadFactoryPreset (presetName); };
        button->setTooltip ("Load the factory preset \"" + juce::String (name) + "\"");
        addAndMakeVisible (*button);
        factoryButtons.push_back (std::move (button));
    }

    // Fixed positions that fit five factory rows: 26 for the header plus 5 * 34 gives 196. The
    // first user row starts at 208 + 26 = 234, which is also the starting height. Another factory
    // preset means moving all three numbers.
    separatorY = 196;
    userHeaderY = 208;
    auto height = 234;

    const auto bin = juce::ImageCache::getFromMemory (BinaryData::bin_png, BinaryData::bin_pngSize);
    for (const auto& file : PresetFiles::list())
    {
        const auto name = PresetFiles::displayName (file);
        userPresetNames.add (name);

        auto button = listButton (name);
        button->onClick = [this, file, name] { owner.loadUserPreset (file, name); };
        button->setTooltip ("Load \"" + name + "\"");
        addAndMakeVisible (*button);
        userButtons.push_back (std::move (button));

        auto remove = std::make_unique<juce::ImageButton> ("del");
        ImageButtonLook::set (*remove, bin, bin, 0.7f, 1.0f, 0.5f);
        remove->setTitle ("Delete " + name);
        remove->setTooltip ("Delete the preset \"" + name + "\"");
        // After the click has finished: deleting rebuilds the list, and with it this button.
        remove->onClick = [this, file]
        {
            // The list itself may be gone by the time the posted call runs.
            juce::Component::SafePointer<ContentComponent> safeThis (this);
            juce::MessageManager::callAsync ([safeThis, file]
                                             {
                                                 if (safeThis != nullptr)
                                                     safeThis->owner.deleteUserPreset (file);
                                             });
        };
        // Added after the row's load button, so it lies in front and gets the clicks where the two
        // overlap.
        addAndMakeVisible (*remove);
        deleteButtons.push_back (std::move (remove));
        height += 40;
    }

    // Three user presets give 234 + 3 * 40 + 16 = 370, the 16 being space below the last row.
    contentHeight = height + 16;
    setSize (getWidth(), contentHeight);
    // setSize() calls resized() only when the size changes. A rebuild with the same number of
    // presets keeps the size, and without this call the new buttons would have no bounds.
    resized();
    repaint();
}

void PresetsSidebar::ContentComponent::resized()
{
    const auto width = getWidth();
    for (size_t i = 0; i < factoryButtons.size(); ++i)
        factoryButtons[i]->setBounds (4, factoryHeaderY + 26 + 34 * static_cast<int> (i), width - 8, 34);
    // One index serves both vectors, because rebuild() adds one button to each for every file.
    for (size_t i = 0; i < userButtons.size(); ++i)
    {
        const auto y = userHeaderY + 26 + 40 * static_cast<int> (i);
        userButtons[i]->setBounds (4, y, width - 8, 40);
        // In a list 396 wide the load button spans 4 to 392 and the delete button 334 to 390 on
        // top of it.
        deleteButtons[i]->setBounds (width - 62, y + 2, 56, 36);
    }
}

void PresetsSidebar::ContentComponent::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.setColour (Palette::copper);
    g.drawText ("FACTORY PRESETS", juce::Rectangle<int> (6, factoryHeaderY + 4, width - 12, 18),
                juce::Justification::centredLeft, true);
    if (width - 4 > 4)
    {
        g.setColour (Palette::darkBrown);
        g.fillRect (4, separatorY + 4, width - 8, 1);
    }
    g.setColour (Palette::copper);
    g.drawText ("MY PRESETS", juce::Rectangle<int> (6, userHeaderY + 4, width - 12, 18),
                juce::Justification::centredLeft, true);
}
