#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Small drawables of the editor. */
namespace tk::vx::Shapes
{
/** A white open chevron pointing left, 10 x 20 drawable units. */
class LeftArrow : public juce::DrawablePath
{
public:
    LeftArrow();
};

/** A white open chevron pointing right, 10 x 20 drawable units. */
class RightArrow : public juce::DrawablePath
{
public:
    RightArrow();
};
} // namespace tk::vx::Shapes
