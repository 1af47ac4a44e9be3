// The editor shell: scaling, size limits, the parameter question and the shared look and feel.
#include "EditorFixture.h"

#include "ui/LookAndFeel_Global.h"

namespace tk::vx::test
{
namespace
{
class EditorShell : public EditorFixture
{
};

bool defaultIsShared()
{
    return dynamic_cast<LookAndFeel_Global*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr;
}
} // namespace

// The main component keeps its design size and is scaled by the window's width; the limits are
// two thirds to twice the design size at its ratio.
TEST_F (EditorShell, ScalesMainComponentWithinLimits)
{
    auto editor = makeEditor (*plugin);
    auto& main = mainOf (*editor);

    EXPECT_EQ (editor->getWidth(), 725);
    EXPECT_EQ (editor->getHeight(), 625);
    EXPECT_TRUE (main.getTransform().isIdentity());

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 483);
    EXPECT_EQ (constrainer->getMinimumHeight(), 416);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1450);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1250);
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 1.16, 1e-6);

    editor->setSize (1450, 1250);
    EXPECT_EQ (main.getTransform(), juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (main.getBounds(), juce::Rectangle<int> (0, 0, 725, 625));

    // A user drag is held at the limits and the ratio.
    juce::Rectangle<int> wanted (0, 0, 3000, 100);
    constrainer->checkBounds (wanted, editor->getBounds(), {}, false, false, true, true);
    EXPECT_EQ (wanted.getWidth(), 1450);
    EXPECT_EQ (wanted.getHeight(), 1250);

    editor->setSize (0, 0);
    EXPECT_TRUE (main.getTransform().isIdentity());
}

// A main component without a size gives no limits and no infinite transform; none at all
// answers -1.
TEST_F (EditorShell, EmptyOrZeroSizedMainComponent)
{
    PluginEditor editor (*plugin, nullptr);
    juce::Label control;
    EXPECT_EQ (editor.getControlParameterIndex (control), -1);

    editor.setMainComponent (new TestMainComponent (*plugin, 0, 0));
    EXPECT_TRUE (editor.getMainComponent()->getTransform().isIdentity());
    EXPECT_EQ (editor.getWidth(), 640);
    EXPECT_EQ (editor.getHeight(), 480);
    EXPECT_EQ (editor.getConstrainer()->getFixedAspectRatio(), 0.0);

    editor.setMainComponent (nullptr);
    EXPECT_EQ (editor.getMainComponent(), nullptr);
}

// Below -1 is -1; 0 and above pass through.
TEST_F (EditorShell, ControlParameterIndex)
{
    auto editor = makeEditor (*plugin);
    juce::Label control;

    for (const auto& [answer, expected] : { std::pair { -7, -1 }, std::pair { -2, -1 }, std::pair { -1, -1 },
                                            std::pair { 0, 0 }, std::pair { 13, 13 } })
    {
        mainOf (*editor).parameterIndexAnswer = answer;
        EXPECT_EQ (editor->getControlParameterIndex (control), expected);
    }
}

// One look and feel for all open editors, the default while any is open, deleted with the
// last one whichever closes first; a later editor makes a fresh one.
TEST_F (EditorShell, SharedLookAndFeelLivesWithTheEditors)
{
    auto secondPlugin = makePlugin();

    for (const bool firstClosesFirst : { true, false })
    {
        SCOPED_TRACE (firstClosesFirst);
        EXPECT_FALSE (defaultIsShared());

        auto first = makeEditor (*plugin);
        auto* shared = &juce::LookAndFeel::getDefaultLookAndFeel();
        auto second = makeEditor (*secondPlugin);
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
        EXPECT_TRUE (defaultIsShared());
        EXPECT_EQ (LookAndFeel_Global::SharedTypefaces::getNumLiveInstances(), 1);

        (firstClosesFirst ? first : second).reset();
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);

        (firstClosesFirst ? second : first).reset();
        EXPECT_FALSE (defaultIsShared());
        EXPECT_EQ (LookAndFeel_Global::SharedTypefaces::getNumLiveInstances(), 0);
    }
}
// Every editor has one tooltip window of its own, inside the editor, and it finds the texts the
// controls set (shown on hover: tests/display).
TEST_F (EditorShell, EachEditorHasItsOwnTooltipWindow)
{
    const auto tooltipWindowsOf = [] (PluginEditor& editor)
    {
        juce::Array<juce::TooltipWindow*> found;

        for (auto* child : editor.getChildren())
            if (auto* window = dynamic_cast<juce::TooltipWindow*> (child))
                found.add (window);

        return found;
    };

    auto first = makeEditor (*plugin);
    auto second = makeEditor (*plugin);
    const auto firstWindows = tooltipWindowsOf (*first);
    const auto secondWindows = tooltipWindowsOf (*second);

    ASSERT_EQ (firstWindows.size(), 1);
    ASSERT_EQ (secondWindows.size(), 1);
    EXPECT_NE (firstWindows[0], secondWindows[0]);
    EXPECT_FALSE (firstWindows[0]->isVisible());
}
} // namespace tk::vx::test
