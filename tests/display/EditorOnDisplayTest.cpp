// The product's editor in a window on a display, driven through the X server's test extension:
// the pointer moves and the buttons press as a person's would, and JUCE sees real X events.
//
// Without a display these tests skip; ctest runs them again on a virtual display with a window
// manager (run-with-display.sh).
#include "producteditor/ProductEditorFixture.h"
#include "support/WaitUntil.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace tk::vx;
using namespace tk::vx::quorvenda;

namespace
{
bool hasDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0;
}

/** A window on a display, on a machine whose every core may be busy, can take seconds to answer. */
constexpr std::chrono::seconds displayDeadline{30};

/** The pointer and its first button, through the X server's test extension. */
class FakeMouse
{
public:
    FakeMouse()
        : display (XOpenDisplay (nullptr))
    {
    }

    ~FakeMouse()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool isOpen() const { return display != nullptr; }

    void moveTo (juce::Point<int> screenPosition)
    {
        XTestFakeMotionEvent (display, -1, screenPosition.x, screenPosition.y, CurrentTime);
        XSync (display, False);
    }

    /** Presses and releases the first button where the pointer is. */
    void click()
    {
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
    }

private:
    Display* display;
};

/** Steps that wait for their condition inside whatever loop runs the messages, also the modal
    loop of a menu, which a test body cannot reach. Each step has its own deadline; after it the
    script closes any open menu and stops, so a missing condition fails the test instead of
    hanging it.
*/
class Script : private juce::Timer
{
public:
    struct Step
    {
        juce::String waitingFor;
        std::function<bool()> ready;
        std::function<void()> action;
    };

    explicit Script (std::vector<Step> stepsToRun)
        : steps (std::move (stepsToRun))
        , deadline (stepDeadline())
    {
        startTimer (10);
    }

    bool isFinished() const { return next == steps.size() || timedOut; }

    /** Empty when every step ran, otherwise the condition that never came. */
    juce::String failure() const { return timedOut ? steps[next].waitingFor : juce::String(); }

private:
    void timerCallback() override
    {
        if (isFinished())
            return stopTimer();

        if (juce::Time::getMillisecondCounter() > deadline)
        {
            timedOut = true;
            juce::PopupMenu::dismissAllActiveMenus();
            return;
        }

        if (steps[next].ready())
        {
            steps[next++].action();
            deadline = stepDeadline();
        }
    }

    static juce::uint32 stepDeadline()
    {
        return juce::Time::getMillisecondCounter() + (juce::uint32) std::chrono::milliseconds (displayDeadline).count();
    }

    std::vector<Step> steps;
    size_t next = 0;
    juce::uint32 deadline;
    bool timedOut = false;
};

/** Counts the mouse-downs the desktop sees, also those that a modal component blocks. */
struct MouseDownCounter : juce::MouseListener
{
    MouseDownCounter() { juce::Desktop::getInstance().addGlobalMouseListener (this); }
    ~MouseDownCounter() override { juce::Desktop::getInstance().removeGlobalMouseListener (this); }
    void mouseDown (const juce::MouseEvent&) override { ++count; }
    int count = 0;
};

juce::Component* findDescendantNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getName() == name)
            return child;

        if (auto* found = findDescendantNamed (*child, name))
            return found;
    }

    return nullptr;
}

class EditorOnDisplay : public quorvenda::test::ProductEditorTest
{
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "needs a display; ctest runs these under a virtual display";

        ProductEditorTest::SetUp();
        ASSERT_TRUE (mouse.isOpen());

        editor->setTopLeftPosition (100, 100);
        editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setVisible (true);
        editor->toFront (true);

        // The window is mapped and takes input once the pointer's arrival reaches the editor.
        ASSERT_TRUE (tk::vx::test::waitUntil ([this]
                                              {
            mouse.moveTo (editor->getScreenBounds().getCentre());
            return editor->isMouseOver (true); },
                                              "the editor's window to receive the pointer", displayDeadline));
    }

    std::vector<float> rawValues() const
    {
        std::vector<float> values;

        for (int i = 0; i < QuorvendaParameters::numParameters; ++i)
            values.push_back (raw (i));

        return values;
    }

    FakeMouse mouse;
};
} // namespace

// A click outside an open menu, over a slider, only closes the menu: the preset menu (shown
// and waited for) and the info menu (shown asynchronously inside the editor) alike.
TEST_F (EditorOnDisplay, ClickThatClosesAMenuMovesNothingUnderneath)
{
    // A slider that neither menu covers when open.
    auto& sliderStrip = main().getProminenceSlider();
    auto& slider = sliderStrip.getSlider();

    for (const auto* opener : {"button preset", "info menu"})
    {
        SCOPED_TRACE (opener);
        auto* menuButton = findDescendantNamed (*editor, opener);
        ASSERT_NE (menuButton, nullptr);

        // Far from the current value: a click that reached the slider would move it.
        const auto proportion = slider.valueToProportionOfLength (slider.getValue()) > 0.5 ? 0.1 : 0.9;
        const auto sliderBounds = slider.getScreenBounds();
        const juce::Point<int> overSlider{sliderBounds.getCentreX(),
                                          sliderBounds.getBottom() - juce::roundToInt (proportion * sliderBounds.getHeight())};

        const auto before = rawValues();
        MouseDownCounter mouseDowns;

        const auto pointerRestsOn = [this] (juce::Component& target, juce::Point<int> at)
        {
            mouse.moveTo (at);
            return target.isMouseOver (true);
        };
        const auto menuIsOpen = []
        {
            auto* modal = juce::Component::getCurrentlyModalComponent();
            return modal != nullptr && modal->isShowing();
        };

        Script script ({
            {"the pointer on the menu's button", [&]
             { return pointerRestsOn (*menuButton, menuButton->getScreenBounds().getCentre()); },
             [&]
             { mouse.click(); }},
            {"the menu to open", menuIsOpen, [] {}},
            {"the pointer on the slider", [&]
             { return pointerRestsOn (sliderStrip, overSlider); },
             [&]
             { mouse.click(); }},
            {"the click to close the menu and end",
             [&]
             { return mouseDowns.count >= 2 && !juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() && juce::Component::getNumCurrentlyModalComponents() == 0; },
             [] {}},
        });

        // Every step of the script has its own deadline; this one only guards the script's loop.
        ASSERT_TRUE (tk::vx::test::waitUntil ([&]
                                              { return script.isFinished(); },
                                              "the script to finish", std::chrono::minutes (5)));
        ASSERT_EQ (script.failure(), juce::String())
            << "timed out waiting for " << script.failure() << " (mouse-downs " << mouseDowns.count << ", modal components "
            << juce::Component::getNumCurrentlyModalComponents() << ", a button down "
            << juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() << ")";
        tk::vx::test::deliverPendingMessages();

        EXPECT_EQ (rawValues(), before);
        EXPECT_FALSE (processor.undoManager.canUndo());
    }
}

// Resting the pointer on a mute button shows its tooltip in the editor's tooltip window.
TEST_F (EditorOnDisplay, HoveringAMuteButtonShowsItsTooltip)
{
    juce::TooltipWindow* tooltipWindow = nullptr;

    for (auto* child : editor->getChildren())
        if (auto* window = dynamic_cast<juce::TooltipWindow*> (child))
            tooltipWindow = window;

    ASSERT_NE (tooltipWindow, nullptr);
    auto& muteButton = main().getFader (1).getMuteButton();

    ASSERT_TRUE (tk::vx::test::waitUntil ([&]
                                          {
        mouse.moveTo (muteButton.getScreenBounds().getCentre());
        return tooltipWindow->isVisible(); },
                                          "a tooltip to appear", displayDeadline));

    EXPECT_EQ (tooltipWindow->getTipFor (muteButton), "Mute channel");
    EXPECT_TRUE (editor->getLocalBounds().contains (tooltipWindow->getBounds()));
    EXPECT_GT (tooltipWindow->getWidth(), 0);
}
