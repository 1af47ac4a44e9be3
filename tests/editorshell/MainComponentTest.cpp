// The main-component base: layout, the soft-bypass button and its dimming layer.
#include "EditorFixture.h"

namespace tk::vx::test
{
namespace
{
class MainComponentBase : public EditorFixture
{
protected:
    void clickSoftBypass (TestMainComponent& main, juce::ModifierKeys modifiers)
    {
        const auto previous = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = modifiers;
        main.softBypassButton.triggerClick();
        deliverPendingMessages();
        juce::ModifierKeys::currentModifiers = previous;
        waitForTicks (main);
    }

    /** Runs the message loop until the timer has ticked twice more. */
    static void waitForTicks (TestMainComponent& main)
    {
        const auto target = main.meterUpdates + 2;
        EXPECT_TRUE (waitUntil ([&]
                                { return main.meterUpdates >= target; },
                                "two more ticks of the editor's timer"));
    }

    bool storedSoftBypass() { return plugin->parameters.state.getProperty (IPlugin::softBypassProperty); }
};
} // namespace

TEST_F (MainComponentBase, LayoutAtDesignSize)
{
    TestMainComponent main (*plugin);

    EXPECT_EQ (main.menuBar.getBounds(), juce::Rectangle<int> (305, 16, 420, 36));
    EXPECT_EQ (main.softBypassButton.getBounds(), juce::Rectangle<int> (275, 23, 22, 22));
    EXPECT_EQ (main.overlay.getBounds(), juce::Rectangle<int> (0, 0, 725, 625));
    EXPECT_EQ (main.updateOverlay.getBounds(), juce::Rectangle<int> (0, 56, 725, 569));
    EXPECT_FALSE (main.overlay.isVisible());
    EXPECT_FALSE (main.updateOverlay.isVisible());

    juce::Label control;
    EXPECT_EQ (main.IMainComponent::parameterIndexForComponent (control), -1);
}

// A plain click toggles the flag (not undoably) and the next ticks show the dimming layer just
// behind the button; a click with any modifier changes nothing.
TEST_F (MainComponentBase, SoftBypassClick)
{
    TestMainComponent main (*plugin);
    plugin->undoManager.clearUndoHistory();

    clickSoftBypass (main, {});
    EXPECT_GE (main.meterUpdates, 2); // every tick refreshes the meters first
    EXPECT_TRUE (storedSoftBypass());
    EXPECT_TRUE (main.overlay.isVisible());
    EXPECT_EQ (main.getIndexOfChildComponent (&main.overlay) + 1, main.getIndexOfChildComponent (&main.softBypassButton));
    EXPECT_FALSE (plugin->undoManager.canUndo());

    for (const auto modifier : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                                 juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier })
    {
        clickSoftBypass (main, juce::ModifierKeys (modifier));
        EXPECT_TRUE (storedSoftBypass());
        EXPECT_TRUE (main.softBypassButton.getToggleState());
    }

    clickSoftBypass (main, {});
    EXPECT_FALSE (storedSoftBypass());
    EXPECT_FALSE (main.overlay.isVisible());

    // A state that brings soft bypass on shows it without a click.
    plugin->softBypass.setValue (true, nullptr);
    waitForTicks (main);
    EXPECT_TRUE (main.softBypassButton.getToggleState());
    EXPECT_TRUE (main.overlay.isVisible());
}
} // namespace tk::vx::test
