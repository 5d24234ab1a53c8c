#pragma once

#include <juce_graphics/juce_graphics.h>

// Typefaces made from the embedded fonts, each created on first use and kept
// for the life of the process, so painting never builds a font from bytes.
// A null pointer means the font could not be made; callers fall back to the
// framework's default typeface.
namespace EmbeddedFonts
{
juce::Typeface::Ptr montserratSemiBold();
juce::Typeface::Ptr montserratMedium();

// The brand lettering's face, looked up by its resource name at run time.
juce::Typeface::Ptr bricolageSemiBold();
} // namespace EmbeddedFonts
