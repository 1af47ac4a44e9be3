// Buttons in the menu bar get a smaller font and no background.
#include "ui/LookAndFeel_Global.h"

namespace tk::vx
{

bool LookAndFeel_Global::isInMainMenuBar (const juce::Component&)
{
    return false;
}

} // namespace tk::vx
