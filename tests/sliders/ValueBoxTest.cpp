/*
 * Checks the value box that a slider gets from ValueBoxLookAndFeel. The fixture builds a dB fader
 * whose text box is a ValueBoxLabel and finds it among the slider's children. The tests open its
 * editor and drive it with key presses or the mouse wheel. Arrow keys step the value by the
 * slider's interval, clamp at the range ends, write the result to the slider and leave the editor
 * open. Other keys only edit the text, and the wheel over the box leaves the slider alone.
 */
#include <gtest/gtest.h>

#include "core/RangedB.h"
#include "sliders/SliderTestHelpers.h"
#include "ui/SliderdB.h"
#include "ui/ValueBoxLabel.h"
#include "ui/ValueTextEditor.h"

namespace tk::vx
{
namespace
{
// Makes the slider's text box a ValueBoxLabel, as the shared look and feel does.
struct ValueBoxLookAndFeel : juce::LookAndFeel_V4
{
    // The slider keeps the returned label as its child text box, which is where box() later finds
    // it.
    juce::Label* createSliderTextBox (juce::Slider& slider) override { return new ValueBoxLabel (slider); }
};

struct ValueBoxTest : ::testing::Test
{
    ValueBoxTest()
    {
        slider.setLookAndFeel (&lookAndFeel);
        slider.setSliderStyle (juce::Slider::LinearVertical);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 28);
        // The interval of 0.1 is the step the arrow keys apply, so up takes -6.0 to -5.9 and down
        // takes it to -6.1.
        slider.setRange (-100.0, 12.0, 0.1);
        slider.setSize (60, 300);
    }

    // Detaches the slider from the fixture's look and feel before the members are destroyed,
    // slider first and lookAndFeel after it.
    ~ValueBoxTest() override { slider.setLookAndFeel (nullptr); }

    // Looks the box up again on each call and throws when the slider has no ValueBoxLabel child,
    // so the test fails instead of using a null reference.
    ValueBoxLabel& box()
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<ValueBoxLabel*> (child))
                return *label;

        throw std::runtime_error ("no value box");
    }

    /** Opens the box's editor and presses a key in it; the editor may be gone afterwards. */
    void pressInEditor (const juce::KeyPress& key)
    {
        box().showEditor();
        auto* editor = dynamic_cast<ValueTextEditor*> (box().getCurrentTextEditor());
        // ASSERT_NE inside a void helper returns only from the helper, and the calling test goes
        // on.
        ASSERT_NE (editor, nullptr);
        EXPECT_TRUE (editor->keyPressed (key));
    }

    ValueBoxLookAndFeel lookAndFeel;
    SliderdB slider { "fader", RangedB().createNormalisableRange() };
};

TEST_F (ValueBoxTest, ArrowKeysStepByTheIntervalApplyAndKeepEditing)
{
    struct Case
    {
        double start;
        int keyCode;
        juce::ModifierKeys modifiers;
        double expected;
        const char* text;
    };

    // Shift does not change the step, which stays 0.1. At the 12.0 maximum an up step stays at
    // 12.0, shown with a sign as "+12.0 dB".
    const Case cases[] = {
        { -6.0, juce::KeyPress::upKey, {}, -5.9, "-5.9 dB" },
        { -6.0, juce::KeyPress::downKey, {}, -6.1, "-6.1 dB" },
        { -6.0, juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, -5.9, "-5.9 dB" },
        { 12.0, juce::KeyPress::upKey, {}, 12.0, "+12.0 dB" },
    };

    for (const auto& c : cases)
    {
        slider.setValue (c.start, juce::sendNotificationSync);
        pressInEditor (juce::KeyPress (c.keyCode, c.modifiers, 0));

        EXPECT_NEAR (slider.getValue(), c.expected, 1.0e-9) << c.start;
        ASSERT_TRUE (box().isBeingEdited());
        EXPECT_EQ (box().getCurrentTextEditor()->getText(), c.text);
        // Closes the editor between cases, so the next pressInEditor opens a new one.
        box().hideEditor (true);
    }
}

TEST_F (ValueBoxTest, StepsBeyondTheRangeAreClampedBySlider)
{
    juce::Slider plain;
    ValueBoxLookAndFeel lf;
    plain.setLookAndFeel (&lf);
    plain.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 20);
    plain.setRange (0.0, 10.0, 0.5);

    // Takes the slider's last child as its text box, and the cast check fails the test if that
    // child is not a ValueBoxLabel.
    auto* label = dynamic_cast<ValueBoxLabel*> (plain.getChildren().getLast());
    ASSERT_NE (label, nullptr);

    // A typed value less than a step inside an end: the step goes past it and stops there.
    struct Case
    {
        const char* typed;
        int keyCode;
        double expected;
        const char* shown;
    };
    // The step starts from the typed text, not from the slider's 5.0. Down from 0.3 gives 0.3 -
    // 0.5 = -0.2, which clamps to 0.0. Up from 9.8 gives 10.3, which clamps to 10.0.
    const Case cases[] = {
        { "0.3", juce::KeyPress::downKey, 0.0, "0.0" },
        { "9.8", juce::KeyPress::upKey, 10.0, "10.0" },
    };

    for (const auto& c : cases)
    {
        plain.setValue (5.0);
        label->showEditor();
        label->getCurrentTextEditor()->setText (c.typed, false);
        label->getCurrentTextEditor()->keyPressed (juce::KeyPress (c.keyCode));

        EXPECT_DOUBLE_EQ (plain.getValue(), c.expected) << c.typed;
        ASSERT_TRUE (label->isBeingEdited());
        EXPECT_EQ (label->getCurrentTextEditor()->getText(), c.shown) << c.typed;
        label->hideEditor (true);
    }
    plain.setLookAndFeel (nullptr);
}

TEST_F (ValueBoxTest, OtherKeysEditTheText)
{
    slider.setValue (-6.0);
    box().showEditor();
    auto* editor = box().getCurrentTextEditor();
    editor->setText ("-6.0 dB", false);
    editor->moveCaretToEnd();
    // Backspace removes the last character, turning "-6.0 dB" into "-6.0 d". The slider keeps -6.0
    // because a text edit alone is not applied.
    editor->keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));

    EXPECT_EQ (editor->getText(), "-6.0 d");
    EXPECT_DOUBLE_EQ (slider.getValue(), -6.0);
    box().hideEditor (true);
}

TEST_F (ValueBoxTest, MouseWheelOverTheBoxLeavesTheSliderAlone)
{
    slider.setValue (-6.0);
    // A vertical wheel move of 0.5 with the three flags left false.
    juce::MouseWheelDetails wheel { 0.0f, 0.5f, false, false, false };

    box().mouseWheelMove (test::makeMouseEvent (box(), { 5.0f, 5.0f }, {}), wheel);
    EXPECT_DOUBLE_EQ (slider.getValue(), -6.0);

    // The same wheel over the slider itself does move it.
    slider.mouseWheelMove (test::makeMouseEvent (slider, { 30.0f, 100.0f }, {}), wheel);
    EXPECT_NE (slider.getValue(), -6.0);
}
} // namespace
} // namespace tk::vx
