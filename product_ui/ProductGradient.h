#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace tk::vx::quorvenda
{

/** The product's four colours (plum, magenta, violet, pink): the first four entries of
    Palette::gradient, kept here as the product's own copy. */
inline const std::array<juce::Colour, 4> productGradient {
    juce::Colour (0xff7b2168), juce::Colour (0xffc01d6c), juce::Colour (0xffa92096), juce::Colour (0xffff196b)
};

} // namespace tk::vx::quorvenda
