// Buttons in the menu bar get a smaller font and no background.
#include "ui/LookAndFeel_Global.h"

#include "ui/MainMenuBar.h"

namespace tk::vx
{

bool LookAndFeel_Global::isInMainMenuBar (const juce::Component& component)
{
    return dynamic_cast<const MainMenuBar*> (component.getParentComponent()) != nullptr;
}

} // namespace tk::vx
