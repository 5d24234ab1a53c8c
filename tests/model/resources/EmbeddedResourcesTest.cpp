/*
 * Looks up embedded resources by name and checks that a hit gives the right bytes and a miss gives
 * nothing. Bytes are compared with the source files below TAMBREL_RESOURCES_DIR, and pictures,
 * icons and fonts are also decoded by JUCE, since equal bytes do not show that a resource is
 * usable.
 */
#include "model/resources/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace
{
// Built with an explicit length, because binary resources such as PNG files contain zero bytes
// that would otherwise end the string early.
std::string resourceBytes (const char* name)
{
    int size = 0;
    const auto* data = findResource (name, size);
    return data != nullptr ? std::string (data, static_cast<size_t> (size)) : std::string();
}

std::string sourceFile (const char* relativePath)
{
    juce::MemoryBlock bytes;
    juce::File (TAMBREL_RESOURCES_DIR).getChildFile (relativePath).loadFileAsData (bytes);
    return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
}

// Ties a resource name to its source file. The same file name occurs in several folders, and a
// number at the end of the resource name tells them apart: 001.png is _001_png for toggle,
// _001_png2 for footswitch and _001_png3 for led.
struct ImageCase
{
    const char* name;
    const char* file;
    int width, height;
};

// Every picture the editor and its panels read, at the size it is drawn from.
const ImageCase images[] = {
    { "knob_green_filmstrip_png", "knob_green_filmstrip.png", 250, 32000 },
    { "_001_png", "toggle/001.png", 100, 100 },
    { "_002_png", "toggle/002.png", 100, 100 },
    { "_001_png2", "footswitch/001.png", 200, 200 },
    { "_002_png2", "footswitch/002.png", 200, 200 },
    { "_001_png3", "led/001.png", 50, 50 },
    { "_002_png3", "led/002.png", 50, 50 },
    { "settings_icon_png", "settings_icon.png", 204, 204 },
    { "logo_icon_png", "logo_icon.png", 256, 256 },
    { "diapason_white_png", "diapason_white.png", 512, 512 },
    { "bin_png", "bin.png", 128, 192 },
};

// An unknown name and undecodable bytes both give an invalid image, so callers test isValid before
// they use the size.
juce::Image decoded (const char* name)
{
    int size = 0;
    const auto* data = findResource (name, size);
    return data != nullptr ? juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size)) : juce::Image();
}
} // namespace

TEST (EmbeddedResources, FindsResourcesByTheirResourceName)
{
    const auto model = resourceBytes ("model3_nam");
    EXPECT_EQ (model, sourceFile ("model3.nam"));
    // Two empty strings would be equal as well; the opening brace shows that there is content.
    EXPECT_EQ (model.substr (0, 1), "{");
    EXPECT_EQ (resourceBytes ("ir_wav"), sourceFile ("ir.wav"));
    EXPECT_EQ (resourceBytes ("_001_png2"), sourceFile ("footswitch/001.png"));
}

TEST (EmbeddedResources, UnknownNamesGiveNothing)
{
    // For "model3_nbN", 97 * 31 + 109 and 98 * 31 + 78 both make 3116, so a hash with multiplier
    // 31 cannot separate the two names and only comparing them in full does.
    const char* unknown[] = {
        "model3.nam",               // a file name, not a resource name
        "Montserrat-SemiBold.ttf",
        "",
        "model3_nbN",               // same hash as "model3_nam" ("am" and "bN" weigh the same)
        "red_png",                  // a name the program never embeds
        "MODEL3_NAM",
    };
    for (const auto* name : unknown)
    {
        // Starts at a value other than 0, so that the check sees whether a miss really resets the
        // size.
        int size = 12345;
        EXPECT_EQ (findResource (name, size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
    }

    int size = 12345;
    EXPECT_EQ (findResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (EmbeddedResources, ImagesDecodeAtTheirIntendedSize)
{
    for (const auto& c : images)
    {
        const auto image = decoded (c.name);
        ASSERT_TRUE (image.isValid()) << c.name;
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
        // Size alone would not notice the two toggle pictures being swapped, as both are 100 by
        // 100.
        EXPECT_EQ (resourceBytes (c.name), sourceFile (c.file)) << c.name;
    }
}

TEST (EmbeddedResources, BackdropsKeepTheirAspectRatios)
{
    // The stage picture is portrait 2730:4096 (the layout sizes the stage by
    // it); the window backdrop landscape 3:2.
    const auto stage = decoded ("final_new_background_png");
    ASSERT_TRUE (stage.isValid());
    // Multiplying crosswise keeps the ratio test in whole numbers. A picture of 1365 by 2048
    // passes too, since both products are 5591040.
    EXPECT_EQ (stage.getWidth() * 4096, stage.getHeight() * 2730);
    EXPECT_GE (stage.getHeight(), 2048);

    const auto backdrop = decoded ("global_background_png");
    ASSERT_TRUE (backdrop.isValid());
    EXPECT_EQ (backdrop.getWidth() * 2, backdrop.getHeight() * 3);
    EXPECT_GE (backdrop.getWidth(), 1920);
}

TEST (EmbeddedResources, VectorIconsParse)
{
    for (const auto* name : { "mic_svg", "eq_svg" })
    {
        int size = 0;
        const auto* data = findResource (name, size);
        ASSERT_NE (data, nullptr) << name;
        const auto drawable = juce::Drawable::createFromImageData (data, static_cast<size_t> (size));
        ASSERT_NE (drawable, nullptr) << name;
        // An SVG can parse and still draw nothing, which would show as empty bounds.
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty()) << name;
    }
}

TEST (EmbeddedResources, FontsMakeTypefaces)
{
    struct FontCase
    {
        const char* name;
        const char* family;
    };
    const FontCase fonts[] = {
        { "MontserratSemiBold_ttf", "Montserrat" },
        { "MontserratMedium_ttf", "Montserrat" },
        { "BricolageGrotesqueSemiBold_ttf", "Bricolage Grotesque" },
    };
    for (const auto& c : fonts)
    {
        int size = 0;
        const auto* data = findResource (c.name, size);
        ASSERT_NE (data, nullptr) << c.name;
        const auto typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
        ASSERT_NE (typeface, nullptr) << c.name;
        // Only the start is compared, so a style name after the family name does no harm.
        EXPECT_TRUE (typeface->getName().startsWith (c.family)) << c.name << ": " << typeface->getName();
        // Nine characters at height 20 must measure more than 40, which a typeface without usable
        // glyph widths would not reach.
        EXPECT_GT (juce::Font (typeface).withHeight (20.0f).getStringWidthFloat ("Halden FX"), 40.0f) << c.name;
    }
}
