#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tk::vx::platform
{
/**
    Keeps the click that dismisses a popup menu away from the control underneath.

    JUCE closes a menu from inside the mouse-down that lands outside it and then, the menu being
    gone, hands that same mouse-down on to the component under the pointer: a click meant only to
    close the preset menu would also move the slider beneath it. The shield is a modal component
    raised before the menu (so the menu is modal above it): when the menu closes, every other
    component is still blocked. It is lowered only once no mouse button is down, so the drags and
    the release of that click are swallowed as well.

    Raise one right before showing a menu and destroy it when the menu has closed (for an
    asynchronous menu, keep it in the menu's callback).

    Threading: message thread only.
*/
class MenuClickShield
{
public:
    MenuClickShield();
    ~MenuClickShield();

private:
    class Blocker;
    Blocker* blocker;

    JUCE_DECLARE_NON_COPYABLE (MenuClickShield)
};
} // namespace tk::vx::platform
