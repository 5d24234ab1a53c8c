#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// A top-level window for one component that never reaches a display: its
// desktop peer only collects the areas the component asks to have repainted,
// as a real window would before its next paint. Tests and benchmarks read
// those areas and paint exactly them into an image, with the software
// renderer at a chosen display scale, as the window would paint them. The
// window's own background is dark grey, under a content that is not opaque.
class OffscreenWindow final : public juce::Component
{
public:
    explicit OffscreenWindow (juce::Component& contentToShow) : content (contentToShow)
    {
        setOpaque (true);
        setBounds (content.getLocalBounds());
        addAndMakeVisible (content);
        setVisible (true);
        addToDesktop (0);
        invalidated.clear();
    }

    ~OffscreenWindow() override
    {
        removeFromDesktop();
        removeChildComponent (&content);
    }

    void resized() override { content.setBounds (getLocalBounds()); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF202020)); }

    // What was asked to be repainted since the last paint, in the window's
    // (the content's) coordinates.
    const juce::RectangleList<int>& getInvalidated() const noexcept { return invalidated; }
    void forgetInvalidated() { invalidated.clear(); }

    // A picture of the window for a display of that many physical pixels per
    // logical one.
    juce::Image makeImage (float displayScale) const
    {
        return { juce::Image::RGB, juce::roundToInt (displayScale * static_cast<float> (getWidth())),
                 juce::roundToInt (displayScale * static_cast<float> (getHeight())), true,
                 juce::SoftwareImageType() };
    }

    // Paints what was invalidated into image (made by makeImage at that
    // scale), clipped to those areas, and forgets them. Nothing invalidated,
    // nothing painted.
    void paintInvalidated (juce::Image& image, float displayScale)
    {
        if (invalidated.isEmpty())
            return;
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (displayScale));
        g.reduceClipRegion (invalidated);
        paintEntireComponent (g, true);
        invalidated.clear();
    }

    // Paints the whole window, as after it is uncovered.
    void paintEverything (juce::Image& image, float displayScale)
    {
        invalidated = getLocalBounds();
        paintInvalidated (image, displayScale);
    }

protected:
    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override { return new RecordingPeer (*this, styleFlags); }

private:
    class RecordingPeer final : public juce::ComponentPeer
    {
    public:
        RecordingPeer (OffscreenWindow& owner, int windowStyle) : ComponentPeer (owner, windowStyle), window (owner) {}

        void repaint (const juce::Rectangle<int>& area) override
        {
            window.invalidated.add (area.getIntersection (window.getLocalBounds()));
        }

        void* getNativeHandle() const override { return nullptr; }
        void setVisible (bool) override {}
        void setTitle (const juce::String&) override {}
        void setBounds (const juce::Rectangle<int>&, bool) override {}
        juce::Rectangle<int> getBounds() const override { return window.getBounds(); }
        juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + window.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - window.getPosition().toFloat(); }
        void setMinimised (bool) override {}
        bool isMinimised() const override { return false; }
        void setFullScreen (bool) override {}
        bool isFullScreen() const override { return false; }
        void setIcon (const juce::Image&) override {}
        bool contains (juce::Point<int> p, bool) const override { return window.getLocalBounds().contains (p); }
        OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
        juce::BorderSize<int> getFrameSize() const override { return {}; }
        bool setAlwaysOnTop (bool) override { return false; }
        void toFront (bool) override {}
        void toBehind (ComponentPeer*) override {}
        bool isFocused() const override { return false; }
        void grabFocus() override {}
        void performAnyPendingRepaintsNow() override {}
        void setAlpha (float) override {}
        juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    private:
        OffscreenWindow& window;
    };

    juce::Component& content;
    juce::RectangleList<int> invalidated;
};

// The three looks a button is painted in: at rest, under the mouse, held down.
struct ButtonLook
{
    juce::Button::ButtonState state;
    bool over, down;
};
inline const ButtonLook buttonLooks[] = { { juce::Button::buttonNormal, false, false },
                                          { juce::Button::buttonOver, true, false },
                                          { juce::Button::buttonDown, true, true } };

// The largest difference of a colour channel (or alpha) between two pictures,
// 0..255; 256 when their sizes differ.
inline int largestDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            for (const auto d : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue(),
                                  p.getAlpha() - q.getAlpha() })
                largest = juce::jmax (largest, std::abs (d));
        }
    return largest;
}
