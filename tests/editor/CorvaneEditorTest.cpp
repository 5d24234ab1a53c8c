#include "editor/CorvaneEditor.h"
#include "app/CorvaneProcessor.h"
#include "engine/BodyImage.h"
#include "engine/ParamIDs.h"
#include "app/PresetFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using TestSupport::getParameter;
using TestSupport::setParameter;

namespace
{
const char* const eqIds[] = { ParamIDs::eq31, ParamIDs::eq62, ParamIDs::eq125, ParamIDs::eq250,
                              ParamIDs::eq500, ParamIDs::eq1k, ParamIDs::eq2k, ParamIDs::eq4k,
                              ParamIDs::eq8k, ParamIDs::eq16k, ParamIDs::eqVol, ParamIDs::eqGain };

class EditorFixture : public testing::Test
{
protected:
    CorvaneProcessor processor { &CorvaneEditor::create };
    std::unique_ptr<CorvaneEditor> editor { dynamic_cast<CorvaneEditor*> (processor.createEditorIfNeeded()) };

    template <typename ComponentType>
    ComponentType* findChild (const std::function<bool (ComponentType&)>& match)
    {
        for (auto* child : editor->getChildren())
            if (auto* typed = dynamic_cast<ComponentType*> (child); typed != nullptr && match (*typed))
                return typed;
        return nullptr;
    }

    // A knob by its parameter, wherever it sits in the window (the footer's
    // knobs hold their dial with their caption).
    juce::Slider* knobFor (const char* parameterId)
    {
        std::function<juce::Slider* (juce::Component&)> search = [&] (juce::Component& parent) -> juce::Slider*
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* slider = dynamic_cast<juce::Slider*> (child); slider != nullptr && slider->getComponentID() == parameterId)
                    return slider;
                if (auto* found = search (*child))
                    return found;
            }
            return nullptr;
        };
        return search (*editor);
    }

    juce::Button& button (const juce::String& text)
    {
        auto* found = findChild<juce::Button> ([&] (juce::Button& b) { return b.getButtonText() == text || b.getName() == text; });
        EXPECT_NE (found, nullptr) << text;
        return *found;
    }
};
} // namespace

TEST_F (EditorFixture, OpensAtItsDefaultSizeAndRefusesToShrinkBelowTheMinimum)
{
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1600);
    EXPECT_EQ (editor->getHeight(), 900);
    ASSERT_NE (editor->getConstrainer(), nullptr);
    EXPECT_EQ (editor->getConstrainer()->getMinimumWidth(), 800);
    EXPECT_EQ (editor->getConstrainer()->getMinimumHeight(), 500);

    // Whatever the state, a new editor names the default preset.
    EXPECT_NE (findChild<juce::Label> ([] (juce::Label& l) { return l.getText() == "Default Voss"; }), nullptr);

    editor->setBoundsConstrained ({ 0, 0, 300, 200 });
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 500);
}

TEST_F (EditorFixture, SwitchingTheEqualiserOffZeroesItAndOnRestoresTheValuesItHadThen)
{
    setParameter (processor, ParamIDs::eq1k, 5.0f);
    setParameter (processor, ParamIDs::eqVol, -3.0f);
    auto& eq = button ("EQ");
    ASSERT_TRUE (eq.getToggleState());

    eq.setToggleState (false, juce::sendNotificationSync);
    for (const auto* id : eqIds)
        EXPECT_FLOAT_EQ (getParameter (processor, id), 0.0f) << id;

    // Something else (a preset, say) changes a band while the equaliser is off.
    setParameter (processor, ParamIDs::eq1k, -8.0f);

    eq.setToggleState (true, juce::sendNotificationSync);
    EXPECT_NEAR (getParameter (processor, ParamIDs::eq1k), 5.0f, 1e-4f);
    EXPECT_NEAR (getParameter (processor, ParamIDs::eqVol), -3.0f, 1e-4f);
    EXPECT_FLOAT_EQ (getParameter (processor, ParamIDs::eq16k), 0.0f);
}

// The curve put aside lives in the processor's state: closing the window or
// quitting with the equaliser off keeps it.
TEST_F (EditorFixture, TheEqualiserCurveOutlivesTheWindowAndARestart)
{
    setParameter (processor, ParamIDs::eq1k, 5.0f);
    button ("EQ").setToggleState (false, juce::sendNotificationSync);
    ASSERT_FLOAT_EQ (getParameter (processor, ParamIDs::eq1k), 0.0f);
    processor.editorBeingDeleted (editor.get());
    editor.reset();

    editor.reset (dynamic_cast<CorvaneEditor*> (processor.createEditorIfNeeded()));
    ASSERT_NE (editor, nullptr);
    EXPECT_FALSE (editor->getEqSwitch().isOn());
    EXPECT_FALSE (editor->getEqPanel().getChildren().getFirst()->isEnabled());

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    CorvaneProcessor restarted { &CorvaneEditor::create };
    restarted.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    const std::unique_ptr<CorvaneEditor> window { dynamic_cast<CorvaneEditor*> (restarted.createEditorIfNeeded()) };
    ASSERT_NE (window, nullptr);
    EXPECT_FALSE (window->getEqSwitch().isOn());
    window->getEqSwitch().setOn (true);
    EXPECT_NEAR (getParameter (restarted, ParamIDs::eq1k), 5.0f, 1e-4f);
    restarted.editorBeingDeleted (window.get());

    // On again brings back the curve as it was put aside, over what changed
    // meanwhile; switching on what is on changes nothing.
    setParameter (processor, ParamIDs::eq250, 4.0f);
    editor->getEqSwitch().setOn (true);
    EXPECT_NEAR (getParameter (processor, ParamIDs::eq250), 0.0f, 1e-4f);
    EXPECT_NEAR (getParameter (processor, ParamIDs::eq1k), 5.0f, 1e-4f);
    setParameter (processor, ParamIDs::eq1k, 2.0f);
    editor->getEqSwitch().setOn (true);
    EXPECT_NEAR (getParameter (processor, ParamIDs::eq1k), 2.0f, 1e-4f);
}

// A preset loaded with the curve aside shows the switch off, one without it on.
TEST_F (EditorFixture, TheEqualiserSwitchFollowsALoadedState)
{
    juce::MemoryBlock withEqOn;
    processor.getStateInformation (withEqOn);
    editor->getEqSwitch().setOn (false);
    processor.setStateInformation (withEqOn.getData(), static_cast<int> (withEqOn.getSize()));
    editor->refreshFromProcessor();
    EXPECT_TRUE (editor->getEqSwitch().isOn());
    EXPECT_TRUE (editor->getEqPanel().getChildren().getFirst()->isEnabled());
}

// Tall, narrow windows would stack the footer's controls: the window keeps
// its proportions within the range where the layout holds.
TEST_F (EditorFixture, TheWindowKeepsProportionsWhereTheLayoutHolds)
{
    editor->setBoundsConstrained ({ 0, 0, 900, 1400 });
    EXPECT_GE (static_cast<double> (editor->getWidth()) / editor->getHeight(), EditorSizeLimits::narrowestAspect - 0.01);
    editor->setBoundsConstrained ({ 0, 0, 1280, 720 });
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1280, 720));
}

TEST_F (EditorFixture, EscapeClosesTheOpenOverlay)
{
    editor->showPresets();
    ASSERT_TRUE (editor->getPresetsSidebar().isVisible());
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (editor->getPresetsSidebar().isVisible());

    editor->showSettings();
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (editor->getSettingsOverlay().isVisible());
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST_F (EditorFixture, SwitchingTheTunerOffClearsTheReading)
{
    auto* tuner = findChild<juce::ImageButton> ([] (juce::ImageButton& b) { return b.getComponentID() == "tuner"; });
    ASSERT_NE (tuner, nullptr);

    tuner->setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (processor.tunerTap().enabled.load());

    processor.tunerTap().frequency = 440.0f;
    processor.tunerTap().note = 69;
    processor.tunerTap().cents = 12.0f;
    tuner->setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (processor.tunerTap().enabled.load());
    EXPECT_EQ (processor.tunerTap().frequency.load(), 0.0f);
    EXPECT_EQ (processor.tunerTap().note.load(), -1);
    EXPECT_EQ (processor.tunerTap().cents.load(), 0.0f);
}

// Closing the window leaves the tuner as it was; the next window shows it so.
TEST_F (EditorFixture, ANewWindowShowsTheTunerAsTheLastOneLeftIt)
{
    const auto tunerOf = [] (CorvaneEditor& window)
    {
        for (auto* child : window.getChildren())
            if (child->getComponentID() == "tuner")
                return dynamic_cast<juce::Button*> (child);
        return static_cast<juce::Button*> (nullptr);
    };
    ASSERT_NE (tunerOf (*editor), nullptr);
    tunerOf (*editor)->setToggleState (true, juce::sendNotificationSync);
    processor.editorBeingDeleted (editor.get());   // as the wrapper does before it deletes one
    editor.reset();

    EXPECT_TRUE (processor.tunerTap().enabled.load());
    const std::unique_ptr<CorvaneEditor> next { dynamic_cast<CorvaneEditor*> (processor.createEditorIfNeeded()) };
    ASSERT_NE (next, nullptr);
    ASSERT_NE (tunerOf (*next), nullptr);
    EXPECT_TRUE (tunerOf (*next)->getToggleState());
    EXPECT_TRUE (processor.tunerTap().enabled.load());
    processor.editorBeingDeleted (next.get());
}

TEST_F (EditorFixture, FootswitchesFollowTheirParameters)
{
    setParameter (processor, ParamIDs::bypass, 1.0f);
    EXPECT_TRUE (button ("Acoustic").getToggleState());

    button ("Reverb").setToggleState (true, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (getParameter (processor, ParamIDs::reverbOn), 1.0f);
}

TEST_F (EditorFixture, EveryKnobIsBoundToItsParameter)
{
    struct Case
    {
        const char* id;
        double value;
    };
    const Case knobs[] = {
        { ParamIDs::inputGain, 6.5 },  { ParamIDs::outputGain, -4.0 }, { ParamIDs::attack, 0.7 },
        { ParamIDs::body, 0.2 },       { ParamIDs::air, 0.9 },         { ParamIDs::brilliance, 0.35 },
        { ParamIDs::capo, -5.0 },      { ParamIDs::gateThresh, -42.5 }, { ParamIDs::compAmount, 63.0 },
        { ParamIDs::doublerSpread, 12.5 }, { ParamIDs::globalIn, 3.5 }, { ParamIDs::globalOut, -9.0 },
        { ParamIDs::bodyMix, 40.0 },
    };
    for (const auto& c : knobs)
    {
        auto* knob = knobFor (c.id);
        ASSERT_NE (knob, nullptr) << c.id;
        auto* parameter = processor.parameters.getParameter (c.id);

        knob->setValue (c.value, juce::sendNotificationSync);
        EXPECT_NEAR (getParameter (processor, c.id), c.value, 1e-3) << c.id;

        setParameter (processor, c.id, static_cast<float> (knob->getMinimum()));
        EXPECT_NEAR (knob->getValue(), knob->getMinimum(), 1e-3) << c.id;

        // A double-click goes back to the parameter's default.
        EXPECT_TRUE (knob->isDoubleClickReturnEnabled()) << c.id;
        EXPECT_NEAR (knob->getDoubleClickReturnValue(),
                     parameter->convertFrom0to1 (parameter->getDefaultValue()), 1e-3) << c.id;
    }
}

TEST (CorvaneEditorText, TransposeReadsInSignedSemitones)
{
    const std::pair<double, const char*> cases[] = {
        { 12.0, "+12 st" }, { 3.0, "+3 st" }, { 0.0, "0 st" }, { -5.0, "-5 st" }, { -12.0, "-12 st" }, { 2.9, "+2 st" },
    };
    for (const auto& [semitones, text] : cases)
        EXPECT_EQ (CorvaneEditor::transposeText (semitones), text);
}

TEST_F (EditorFixture, PaintsTheBandsAndThePedal)
{
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    // Header band at the top left: the red gradient.
    const auto header = image.getPixelAt (2, 2);
    EXPECT_GT (header.getRed(), header.getBlue() + 20);
    // The header's copper edge line is strong at the right end.
    const auto line = image.getPixelAt (1590, 71);
    EXPECT_GT (line.getRed(), image.getPixelAt (1590, 60).getRed());
    // The stage picture covers the centre of the stage bounds (no cream fallback there).
    EXPECT_NE (image.getPixelAt (800, 500), juce::Colour (0xFFF2F0D5));
}

TEST_F (EditorFixture, TimerShowsRecorderAndTuner)
{
    auto& panel = editor->getRecorderPanel();
    editor->refreshFromProcessor();
    EXPECT_EQ (panel.getStatusText(), "READY");
    EXPECT_EQ (panel.getTimeText(), "00:00");

    // Levels follow the screen's width once the panel has painted.
    panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    editor->refreshFromProcessor();
    EXPECT_EQ (static_cast<int> (panel.getLevels().size()), panel.getDisplayBounds().getWidth());

    // The tuner strip moves only while the tuner is on, cents a quarter of the way per tick.
    processor.tunerTap().frequency = 440.0f;
    processor.tunerTap().note = 69;
    processor.tunerTap().cents = 8.0f;
    editor->refreshFromProcessor();
    EXPECT_EQ (editor->getTunerStrip().getNote(), -1);
    editor->toggleTuner();   // reads the button: still off
    auto* tuner = findChild<juce::ImageButton> ([] (juce::ImageButton& b) { return b.getComponentID() == "tuner"; });
    ASSERT_NE (tuner, nullptr);
    tuner->setToggleState (true, juce::sendNotificationSync);
    processor.tunerTap().frequency = 440.0f;
    processor.tunerTap().note = 69;
    processor.tunerTap().cents = 8.0f;
    editor->refreshFromProcessor();
    EXPECT_EQ (editor->getTunerStrip().getNote(), 69);
    EXPECT_FLOAT_EQ (editor->getTunerStrip().getCents(), 2.0f);
    editor->refreshFromProcessor();
    EXPECT_FLOAT_EQ (editor->getTunerStrip().getCents(), 3.5f);
}

TEST_F (EditorFixture, PresetNameTurnsCustomOnAChangeButNotOnAFactoryLoad)
{
    EXPECT_EQ (editor->getPresetLabelText(), "Default Voss");

    editor->getPresetsSidebar().loadFactoryPreset ("Gritty Voss");
    EXPECT_EQ (editor->getPresetLabelText(), "Gritty Voss");
    editor->markIfPresetModified();   // the preset's own values reaching the tree
    EXPECT_EQ (editor->getPresetLabelText(), "Gritty Voss");

    setParameter (processor, ParamIDs::body, 0.11f);
    editor->markIfPresetModified();
    EXPECT_EQ (editor->getPresetLabelText(), "Custom");

    setParameter (processor, ParamIDs::air, 0.12f);
    editor->markIfPresetModified();
    EXPECT_EQ (editor->getPresetLabelText(), "Custom");

    editor->getPresetsSidebar().loadFactoryPreset ("Gentle Voss");
    EXPECT_EQ (editor->getPresetLabelText(), "Gentle Voss");
}

TEST_F (EditorFixture, PanelsOpenOverTheWholeEditor)
{
    EXPECT_FALSE (editor->getPresetsSidebar().isVisible());
    editor->showPresets();
    EXPECT_TRUE (editor->getPresetsSidebar().isVisible());
    EXPECT_EQ (editor->getPresetsSidebar().getBounds(), editor->getLocalBounds());
    editor->getPresetsSidebar().onCloseRequested();
    EXPECT_FALSE (editor->getPresetsSidebar().isVisible());

    editor->showSettings();
    EXPECT_TRUE (editor->getSettingsOverlay().isVisible());
    editor->getSettingsOverlay().onCloseRequested();
    EXPECT_FALSE (editor->getSettingsOverlay().isVisible());

    // Switching the equaliser off disables its faders.
    button ("EQ").setToggleState (false, juce::sendNotificationSync);
    for (auto* child : editor->getEqPanel().getChildren())
        EXPECT_FALSE (child->isEnabled());
}

// Every control a player can reach names itself to screen readers and has a
// tooltip (its name, and the range for a knob or fader).
TEST_F (EditorFixture, EveryControlHasATitleAndATooltip)
{
    editor->showPresets();
    std::function<void (juce::Component&)> check = [&check] (juce::Component& component)
    {
        if (! component.isVisible() || dynamic_cast<juce::ScrollBar*> (&component) != nullptr)
            return;   // hidden overlays, and the scroll bars' own arrows
        const auto* button = dynamic_cast<juce::Button*> (&component);
        if (dynamic_cast<juce::Slider*> (&component) != nullptr || button != nullptr)
        {
            const auto name = component.getComponentID() + " " + component.getName() + " " + component.getTitle();
            // A text button is announced by its text.
            const auto* textButton = dynamic_cast<const juce::TextButton*> (button);
            EXPECT_TRUE (component.getTitle().isNotEmpty() || (textButton != nullptr && textButton->getButtonText().isNotEmpty()))
                << name;
            if (auto* withTooltip = dynamic_cast<juce::SettableTooltipClient*> (&component))
            {
                EXPECT_TRUE (withTooltip->getTooltip().isNotEmpty()) << name;
            }
        }
        for (auto* child : component.getChildren())
            check (*child);
    };
    check (*editor);
    editor->getPresetsSidebar().setVisible (false);
    editor->showVoicing();
    check (*editor);

    auto* gate = knobFor (ParamIDs::gateThresh);
    ASSERT_NE (gate, nullptr);
    EXPECT_EQ (gate->getTooltip(), "Gate: -100.0 dB to 0.0 dB");
}

// A user preset keeps the files that voice the chain and brings them back,
// in this window or after a restart; a file that has gone since is named,
// and the rest of the preset still loads.
TEST_F (EditorFixture, AUserPresetKeepsItsBodyImageAndResponse)
{
    TestSupport::ScratchFolder scratch;
    const auto image = scratch.file ("my guitar.wav"), response = scratch.file ("room.wav");
    juce::AudioBuffer<float> impulse (1, 64);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    impulse.setSample (0, 9, 0.4f);
    TestSupport::writeWav (image, impulse, 48000.0);
    TestSupport::writeWav (response, impulse, 44100.0);

    juce::String whyNot;
    ASSERT_TRUE (processor.voicing().loadBodyImage (image.getFullPathName(), whyNot)) << whyNot;
    ASSERT_TRUE (processor.voicing().loadImpulseResponse (response.getFullPathName(), whyNot)) << whyNot;
    setParameter (processor, ParamIDs::body, 0.8f);
    auto& sidebar = editor->getPresetsSidebar();
    sidebar.confirmReplace = [] (const juce::File&, std::function<void()> replace) { replace(); };
    sidebar.getNameEditor().setText ("Voiced");
    sidebar.saveCurrentPreset();
    const auto preset = PresetFiles::folder().getChildFile ("Voiced.xml");
    ASSERT_TRUE (preset.existsAsFile());

    ASSERT_TRUE (processor.voicing().loadBodyImage (BodyImage::nylonImage, whyNot)) << whyNot;
    sidebar.loadUserPreset (preset, "Voiced");
    EXPECT_EQ (processor.voicing().getBodyImagePath(), image.getFullPathName());
    EXPECT_EQ (processor.voicing().getIrPath(), response.getFullPathName());
    EXPECT_FALSE (sidebar.isMessageError()) << sidebar.getMessage();

    // After a restart: a new processor and window.
    CorvaneProcessor restarted { &CorvaneEditor::create };
    const std::unique_ptr<CorvaneEditor> window { dynamic_cast<CorvaneEditor*> (restarted.createEditorIfNeeded()) };
    ASSERT_NE (window, nullptr);
    window->getPresetsSidebar().loadUserPreset (preset, "Voiced");
    EXPECT_EQ (restarted.voicing().getBodyImagePath(), image.getFullPathName());
    EXPECT_EQ (restarted.voicing().getIrPath(), response.getFullPathName());

    // The image gone: named in the sidebar; the response and the values load.
    ASSERT_TRUE (image.deleteFile());
    setParameter (restarted, ParamIDs::body, 0.1f);
    ASSERT_TRUE (restarted.voicing().loadBodyImage (BodyImage::nylonImage, whyNot)) << whyNot;
    window->getPresetsSidebar().loadUserPreset (preset, "Voiced");
    EXPECT_NEAR (getParameter (restarted, ParamIDs::body), 0.8f, 1e-3f);
    EXPECT_EQ (restarted.voicing().getBodyImagePath(), BodyImage::nylonImage);
    EXPECT_TRUE (window->getPresetsSidebar().isMessageError());
    EXPECT_TRUE (window->getPresetsSidebar().getMessage().contains ("body image my guitar.wav"))
        << window->getPresetsSidebar().getMessage();
    EXPECT_EQ (window->getPresetLabelText(), "Voiced");
    restarted.editorBeingDeleted (window.get());
    PresetFiles::folder().deleteRecursively();
}

// A file dropped on the window: a model file loads as the model, a WAV file
// as what the player says it is; the voicing panel opens to say what happened.
TEST_F (EditorFixture, DroppedFilesVoiceTheChain)
{
    TestSupport::ScratchFolder scratch;
    const auto wav = scratch.file ("dropped.wav");
    juce::AudioBuffer<float> impulse (1, 32);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    TestSupport::writeWav (wav, impulse, 48000.0);

    EXPECT_TRUE (editor->isInterestedInFileDrag ({ wav.getFullPathName() }));
    EXPECT_TRUE (editor->isInterestedInFileDrag ({ "/a/model.nam" }));
    EXPECT_FALSE (editor->isInterestedInFileDrag ({ "/a/notes.txt" }));
    EXPECT_FALSE (editor->isInterestedInFileDrag ({ wav.getFullPathName(), "/a/model.nam" }));

    CorvaneEditor::WavUse answer = CorvaneEditor::WavUse::none;
    int questions = 0;
    editor->askWhatAWavIs = [&] (const juce::File& asked, std::function<void (CorvaneEditor::WavUse)> use)
    {
        EXPECT_EQ (asked, wav);
        ++questions;
        use (answer);
    };

    const auto imageBefore = processor.voicing().getBodyImagePath();
    editor->filesDropped ({ wav.getFullPathName() }, 10, 10);   // cancelled
    EXPECT_EQ (processor.voicing().getBodyImagePath(), imageBefore);
    EXPECT_FALSE (editor->getVoicingPanel().isVisible());

    answer = CorvaneEditor::WavUse::bodyImage;
    editor->filesDropped ({ wav.getFullPathName() }, 10, 10);
    EXPECT_EQ (processor.voicing().getBodyImagePath(), wav.getFullPathName());
    EXPECT_TRUE (editor->getVoicingPanel().isVisible());

    answer = CorvaneEditor::WavUse::impulseResponse;
    editor->filesDropped ({ wav.getFullPathName() }, 10, 10);
    EXPECT_EQ (processor.voicing().getIrPath(), wav.getFullPathName());
    EXPECT_EQ (questions, 3);

    // A model file that is not one: the panel says why, and nothing changes.
    const auto model = scratch.file ("broken.nam");
    ASSERT_TRUE (model.replaceWithText ("{ not json"));
    const auto modelBefore = processor.voicing().getModelPath();
    editor->filesDropped ({ model.getFullPathName() }, 10, 10);
    EXPECT_EQ (processor.voicing().getModelPath(), modelBefore);
    EXPECT_TRUE (editor->getVoicingPanel().isMessageError());
    EXPECT_FALSE (editor->getVoicingPanel().getMessage().isEmpty());
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (editor->getVoicingPanel().isVisible());
}

// A state restored with a file it names gone, before the window opens or
// while it is open: the voicing panel opens once and says which file.
TEST_F (EditorFixture, AFileARestoredStateLacksIsSaidOnceInTheVoicingPanel)
{
    const TestSupport::ScratchFolder scratch;
    const auto gone = scratch.file ("gone.wav").getFullPathName();
    juce::XmlElement xml ("Parameters");
    xml.setAttribute ("bodyImage", gone);
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (xml, state);
    auto& panel = editor->getVoicingPanel();

    for (const auto* when : { "while the window is open", "again" })
    {
        SCOPED_TRACE (when);
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        editor->refreshFromProcessor();
        EXPECT_TRUE (panel.isVisible());
        EXPECT_TRUE (panel.isMessageError());
        EXPECT_EQ (panel.getMessage(), "The session was restored without its body image gone.wav: the file does not exist: " + gone + ".");

        // Said once: closed, it stays closed.
        EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        editor->refreshFromProcessor();
        EXPECT_FALSE (panel.isVisible());
    }

    // Restored before a window opens: the new window says it.
    editor.reset();
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    editor.reset (dynamic_cast<CorvaneEditor*> (processor.createEditorIfNeeded()));
    editor->refreshFromProcessor();
    EXPECT_TRUE (editor->getVoicingPanel().isVisible());
    EXPECT_TRUE (editor->getVoicingPanel().getMessage().contains ("gone.wav"));
}
