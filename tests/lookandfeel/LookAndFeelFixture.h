#pragma once

#include "ui/LookAndFeel_Global.h"

#include <gtest/gtest.h>

namespace tk::vx::test
{

/** One shared look and feel installed as JUCE's default, as an open editor has it. */
class LookAndFeelTest : public ::testing::Test
{
protected:
    LookAndFeelTest()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (laf.get());
        // Fonts resolved before this look and feel was the default must not linger in the cache.
        juce::Typeface::clearTypefaceCache();
    }

    ~LookAndFeelTest() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        laf.reset();
    }

    std::unique_ptr<LookAndFeel_Global> laf = std::make_unique<LookAndFeel_Global>();
    juce::SharedResourcePointer<LookAndFeel_Global::SharedTypefaces> faces;
};

inline const juce::Colour green { 0xff00ff00 };

/** A gradient of one colour, so every point it fills is that colour. */
inline juce::ColourGradient solid (juce::Colour colour)
{
    return juce::ColourGradient (colour, 0.0f, 0.0f, colour, 1.0f, 0.0f, false);
}

/** Draws a component as it would appear on screen, children included. */
inline juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

/** Draws into a transparent image of the given size. */
template <typename Draw>
juce::Image drawInto (int width, int height, Draw&& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

inline ::testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

    if (near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
        && near (actual.getBlue(), expected.getBlue()) && near (actual.getAlpha(), expected.getAlpha()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true) << " is not near "
                                         << expected.toDisplayString (true);
}

} // namespace tk::vx::test
