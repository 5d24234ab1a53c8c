/*
 * Looks a font up among the embedded resources and has JUCE build a typeface from its bytes. Each
 * accessor keeps its result in a function-local static, so a failed attempt is kept as null too
 * and not repeated.
 */
#include "ui/EmbeddedFonts.h"

#include "model/resources/EmbeddedResources.h"

namespace
{
juce::Typeface::Ptr makeTypeface (const char* resourceName)
{
    int size = 0;
    const auto* data = findResource (resourceName, size);
    return data != nullptr && size > 0 ? juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size))
                                       : nullptr;
}
} // namespace

namespace EmbeddedFonts
{
juce::Typeface::Ptr montserratSemiBold()
{
    // Initialised by the first call; the language makes that safe when threads call at once.
    static const auto typeface = makeTypeface ("MontserratSemiBold_ttf");
    return typeface;
}

juce::Typeface::Ptr montserratMedium()
{
    static const auto typeface = makeTypeface ("MontserratMedium_ttf");
    return typeface;
}

juce::Typeface::Ptr bricolageSemiBold()
{
    static const auto typeface = makeTypeface ("BricolageGrotesqueSemiBold_ttf");
    return typeface;
}
} // namespace EmbeddedFonts
