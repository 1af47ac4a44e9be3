#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tk::vx
{
/** A plain layer of one colour. While visible it takes the mouse clicks meant for whatever lies
    behind it, which is how the soft-bypass dimming blocks the controls.
*/
class Overlay : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (colour); }

    juce::Colour colour;
};
} // namespace tk::vx
