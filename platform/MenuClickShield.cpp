#include "platform/MenuClickShield.h"

namespace tk::vx::platform
{
/** An invisible modal component without a parent; it deletes itself once lowered. */
class MenuClickShield::Blocker : public juce::Component,
                                 private juce::Timer
{
public:
    Blocker()
    {
        setInterceptsMouseClicks (false, false);
        enterModalState (false, nullptr, false);
    }

    void lowerWhenMouseButtonsAreUp()
    {
        if (mouseButtonsAreUp())
        {
            lowerNow();
            return;
        }

        startTimer (10);
    }

    // Blocked input while the menu is gone: no beep, no window brought to the front.
    void inputAttemptWhenModal() override {}

private:
    // The modifiers as the delivered events left them: the release of the dismissing click is
    // then already swallowed, which the live state of the pointer could not promise.
    static bool mouseButtonsAreUp() { return !juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); }

    void timerCallback() override
    {
        if (mouseButtonsAreUp())
            lowerNow();
    }

    void lowerNow()
    {
        stopTimer();
        exitModalState (0);
        delete this;
    }
};

MenuClickShield::MenuClickShield()
    : blocker (new Blocker())
{
}

MenuClickShield::~MenuClickShield()
{
    blocker->lowerWhenMouseButtonsAreUp();
}
} // namespace tk::vx::platform
