#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace tk::vx
{

/** The editor colours shared by the framework and the product panels, all fully opaque.
    Derive translucent variants with juce::Colour::withAlpha.

    Threading: constants, read from any thread; nothing reads them during static initialisation.
*/
struct Palette
{
    /** Editor background; the update overlay paints it too. */
    static inline const juce::Colour background { 0xff02243b };
    /** Darker ground: the soft-bypass dimming layer (at alpha 0xB3), buttons and meters. */
    static inline const juce::Colour backgroundDark { 0xff021929 };
    /** Fill of the band-pass panel and the vertical slider strips. */
    static inline const juce::Colour panel { 0xff1e2f3b };
    /** Toggled buttons, such as the link button. */
    static inline const juce::Colour accent { 0xff147ec1 };
    /** Slider thumbs' value boxes and the VU slider. */
    static inline const juce::Colour valueBox { 0xff233743 };
    static inline const juce::Colour popupFill { 0xff223039 };
    static inline const juce::Colour popupBorder { 0xff4e5961 };

    /** The maker's colour ramp; products pick their accents from it (entries 4 and 6 are equal). */
    static inline const std::array<juce::Colour, 8> gradient {
        juce::Colour (0xff7b2168), juce::Colour (0xffc01d6c), juce::Colour (0xffa92096), juce::Colour (0xffff196b),
        juce::Colour (0xff4200ff), juce::Colour (0xff36fff5), juce::Colour (0xff4200ff), juce::Colour (0xff2ecef8)
    };
};

} // namespace tk::vx
