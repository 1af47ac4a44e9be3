// The vertical sliders and the link button: each drag or click that changes a value begins an undo
// step of its own, so undo takes back that edit and leaves the one before it.
#include "ProductEditorFixture.h"

using namespace tk::vx;
using namespace tk::vx::quorvenda;
using tk::vx::quorvenda::test::Mouse;
using tk::vx::quorvenda::test::ProductEditorTest;

namespace
{
constexpr int prominence = 0, width = 2, linkMutes = QuorvendaAudioProcessor::linkIndex;

class UndoStepsTest : public ProductEditorTest
{
protected:
    /** An edit that stays in the open undo step. */
    float editWidthInOpenStep()
    {
        setOnMessageThread (width, 40.0f);
        flushIntoUndoHistory();
        return raw (width);
    }
};
} // namespace

TEST_F (UndoStepsTest, AVerticalSliderDragIsAStepOfItsOwn)
{
    const auto widthEdited = editWidthInOpenStep();
    const auto prominenceBefore = raw (prominence);

    auto& slider = main().getProminenceSlider().getSlider();
    Mouse::drag (slider, {slider.getWidth() / 2.0f, slider.getHeight() * 0.8f}, {slider.getWidth() / 2.0f, slider.getHeight() * 0.2f});
    flushIntoUndoHistory();
    ASSERT_NE (raw (prominence), prominenceBefore);

    ASSERT_TRUE (processor.undo());
    EXPECT_EQ (raw (prominence), prominenceBefore);
    EXPECT_EQ (raw (width), widthEdited);
}

TEST_F (UndoStepsTest, ALinkClickIsAStepOfItsOwn)
{
    const auto widthEdited = editWidthInOpenStep();
    const auto linkBefore = raw (linkMutes);

    auto& button = main().getLinkButton();
    button.setToggleState (!button.getToggleState(), juce::sendNotificationSync);
    flushIntoUndoHistory();
    ASSERT_NE (raw (linkMutes), linkBefore);

    ASSERT_TRUE (processor.undo());
    EXPECT_EQ (raw (linkMutes), linkBefore);
    EXPECT_EQ (raw (width), widthEdited);
    EXPECT_EQ (button.getToggleState(), linkBefore >= 0.5f);
}
