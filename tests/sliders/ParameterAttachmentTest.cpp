/*
 * Tests ParameterAttachment through Recorder, which logs each valueChanged call with its index,
 * value and the updating flag at that moment. On the message thread a change is delivered
 * synchronously, both when attaching and afterwards. Changes made on other threads are held back,
 * reduced to the last value of each parameter and delivered in index order when pending messages
 * are drained. A change made inside a callback is delivered at once, and updating stays set until
 * the outer call ends. initSlider and initSliderMinMax give sliders the parameter's range, text
 * conversion and default, and leave a slider unchanged for an unknown ID.
 */
#include <gtest/gtest.h>

#include "sliders/SliderTestHelpers.h"
#include "support/TestProcessor.h"
#include "ui/ParameterAttachment.h"
#include "core/RangedB.h"
#include "ui/LookAndFeel_Global.h"
#include "ui/SliderMinMax.h"
#include "ui/ValueTextEditor.h"
#include "ui/VUSliderdB.h"

#include <functional>
#include <thread>

namespace tk::vx
{
namespace
{
// muteLeft (7) is lower than leftGain (11), which the index-order tests rely on.
constexpr int muteLeft = 7, leftGain = 11, centerGain = 12, bandpassLow = 3, bandpassHigh = 5;

struct Recorder : tk::vx::ParameterAttachment
{
    using tk::vx::ParameterAttachment::ParameterAttachment;
    // Detaches in the derived destructor, before the recording members below are destroyed, so no
    // callback can reach them.
    ~Recorder() override { detachParameters(); }

    void valueChanged (int index, float value) override
    {
        calls.push_back ({ index, value });
        updatingSeen.push_back (updating);

        if (onValue != nullptr)
            onValue (index, value);
    }

    std::vector<std::pair<int, float>> calls;
    std::vector<bool> updatingSeen;
    // Lets a test act inside a delivery, for example to make a nested change or to drive a slider.
    std::function<void (int, float)> onValue;
};

struct ParameterAttachmentTest : ::testing::Test
{
    void fromHostThread (std::function<void()> work)
    {
        // The join means every change made by work has finished, off the message thread, before
        // the test continues.
        std::thread host (std::move (work));
        host.join();
    }

    test::TestProcessor processor;
    // Declared after processor because it is constructed from it.
    Recorder attachment { processor };
};

TEST_F (ParameterAttachmentTest, AttachingOnTheMessageThreadDeliversTheCurrentValueAtOnce)
{
    processor.setRawValue (leftGain, -6.0f);
    attachment.attachParameter (processor.parameterID (leftGain));

    ASSERT_EQ (attachment.calls.size(), 1u);
    EXPECT_EQ (attachment.calls[0].first, leftGain);
    EXPECT_FLOAT_EQ (attachment.calls[0].second, -6.0f);
    // The flag is set during the delivery that attaching makes and cleared once attachParameter
    // returns.
    EXPECT_TRUE (attachment.updatingSeen[0]);
    EXPECT_FALSE (attachment.isUpdating());

    processor.setRawValue (leftGain, -3.0f);
    ASSERT_EQ (attachment.calls.size(), 2u);
    EXPECT_FLOAT_EQ (attachment.calls[1].second, -3.0f);
}

TEST_F (ParameterAttachmentTest, UnknownIDsAreIgnored)
{
    attachment.attachParameter ("No Such Parameter");
    EXPECT_TRUE (attachment.getAttachedIDs().isEmpty());
    EXPECT_TRUE (attachment.calls.empty());

    juce::Slider slider;
    attachment.initSlider (&slider, "No Such Parameter");
    // 10 is juce::Slider's default maximum, so an unknown ID left the slider untouched.
    EXPECT_EQ (slider.getMaximum(), 10.0);
    EXPECT_FALSE (slider.isDoubleClickReturnEnabled());

    SliderMinMax minMax { "band" };
    attachment.initSliderMinMax (&minMax, processor.parameterID (bandpassLow), "No Such Parameter");
    // One unknown ID of the pair is enough to leave the band slider unchanged.
    attachment.initSliderMinMax (&minMax, "No Such Parameter", processor.parameterID (bandpassHigh));
    EXPECT_EQ (minMax.getMaximum(), 10.0);
    EXPECT_FALSE (minMax.isDoubleClickReturnEnabled());
}

TEST_F (ParameterAttachmentTest, HostThreadChangesCoalesceAndArriveInIndexOrder)
{
    attachment.attachParameter (processor.parameterID (leftGain));
    attachment.attachParameter (processor.parameterID (muteLeft));
    attachment.calls.clear();
    attachment.updatingSeen.clear();

    fromHostThread ([this]
    {
        processor.setRawValue (leftGain, -12.0f);
        processor.setRawValue (leftGain, -6.0f);
        processor.setRawValue (leftGain, 3.0f);
        processor.setRawValue (muteLeft, 1.0f);
    });

    EXPECT_TRUE (attachment.calls.empty()); // nothing on the host thread
    test::deliverPendingMessages();

    // Three leftGain changes coalesce into the last, 3. muteLeft comes first because of its lower
    // index, even though it changed last.
    const std::vector<std::pair<int, float>> expected { { muteLeft, 1.0f }, { leftGain, 3.0f } };
    EXPECT_EQ (attachment.calls, expected);
    EXPECT_EQ (attachment.updatingSeen, (std::vector<bool> { true, true }));
}

TEST_F (ParameterAttachmentTest, AMessageThreadDeliveryKeepsOtherPendingValues)
{
    attachment.attachParameter (processor.parameterID (leftGain));
    attachment.attachParameter (processor.parameterID (centerGain));
    attachment.calls.clear();

    fromHostThread ([this] { processor.setRawValue (centerGain, -9.0f); });
    // This message-thread change is delivered synchronously, and draining afterwards must still
    // deliver the centerGain value pending from the host thread.
    processor.setRawValue (leftGain, -4.0f); // delivered at once, before the pending one
    test::deliverPendingMessages();

    const std::vector<std::pair<int, float>> expected { { leftGain, -4.0f }, { centerGain, -9.0f } };
    EXPECT_EQ (attachment.calls, expected);
}

TEST_F (ParameterAttachmentTest, ManyHostChangesWhileDeliveringLoseNoFinalValue)
{
    attachment.attachParameter (processor.parameterID (leftGain));
    attachment.attachParameter (processor.parameterID (centerGain));

    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        for (int i = 0; i < 2000; ++i)
        {
            processor.setRawValue (leftGain, (float) (i % 100) - 50.0f);
            processor.setRawValue (centerGain, (float) (i % 50) - 40.0f);
        }
        processor.setRawValue (leftGain, 7.0f);
        processor.setRawValue (centerGain, -2.0f);
        done = true;
    });

    // Deliveries may run while the host is still writing; whatever arrives then, the final drain
    // must end with the last value of each parameter.
    EXPECT_TRUE (test::waitUntil ([&] { return done.load(); }, "the host thread's last change"));
    host.join();
    test::deliverPendingMessages();

    float lastLeft = 0.0f, lastCenter = 0.0f;
    for (const auto& [index, value] : attachment.calls)
        (index == leftGain ? lastLeft : lastCenter) = value;

    EXPECT_FLOAT_EQ (lastLeft, 7.0f);
    EXPECT_FLOAT_EQ (lastCenter, -2.0f);
}

TEST_F (ParameterAttachmentTest, ANestedChangeIsDeliveredAtOnceAndUpdatingStaysSet)
{
    attachment.attachParameter (processor.parameterID (leftGain));
    attachment.attachParameter (processor.parameterID (muteLeft));
    attachment.calls.clear();
    attachment.updatingSeen.clear();

    bool updatingAfterNested = false;
    attachment.onValue = [&] (int index, float)
    {
        if (index == leftGain)
        {
            // The nested change arrives synchronously inside this callback, and the outer delivery
            // must still show updating afterwards.
            processor.setRawValue (muteLeft, 1.0f);
            updatingAfterNested = attachment.isUpdating();
        }
    };

    processor.setRawValue (leftGain, -1.0f);

    const std::vector<std::pair<int, float>> expected { { leftGain, -1.0f }, { muteLeft, 1.0f } };
    EXPECT_EQ (attachment.calls, expected);
    EXPECT_TRUE (updatingAfterNested);
    EXPECT_FALSE (attachment.isUpdating());
}

TEST_F (ParameterAttachmentTest, DestroyedAttachmentsLeaveNoListener)
{
    auto temporary = std::make_unique<Recorder> (processor);
    temporary->attachParameter (processor.parameterID (leftGain));
    // Destroyed while still attached, so its destructor must have removed the listener.
    temporary.reset();

    // A listener left behind would be called on freed memory here.
    processor.setRawValue (leftGain, -2.0f);
    // A queued host-thread change must not reach the destroyed object when messages are drained
    // either.
    fromHostThread ([this] { processor.setRawValue (leftGain, -1.0f); });
    test::deliverPendingMessages();
    SUCCEED();
}

TEST_F (ParameterAttachmentTest, InitSliderGivesTheParameterRangeTextsAndDefault)
{
    // As the channel fader sets up its gain fader.
    VUSliderdB slider { "VU fader 1", RangedB().createNormalisableRange() };
    const auto id = processor.parameterID (centerGain);
    // Pushes each delivered centerGain value into the fader, so attaching moves it to the
    // parameter's current value.
    attachment.onValue = [&] (int index, float value)
    {
        if (index == centerGain)
            slider.setValue (value, juce::sendNotificationSync);
    };

    processor.setRawValue (centerGain, -6.0f);
    attachment.initSlider (&slider, id);
    // attachParameter comes after initSlider so the delivered -6 dB lands inside the parameter's
    // range rather than the default one.
    attachment.attachParameter (id);

    auto* parameter = processor.parameters.getParameter (id);
    EXPECT_DOUBLE_EQ (slider.getMinimum(), -100.0);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 12.0);
    EXPECT_DOUBLE_EQ (slider.getInterval(), 0.1);
    EXPECT_NEAR (slider.getValue(), -6.0, 1.0e-5);
    // The slider's text comes from the parameter's own text conversion.
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), parameter->getCurrentValueAsText());

    // Text made by the parameter for -12 dB must parse back through the slider to about -12.
    const auto typed = parameter->getText (parameter->convertTo0to1 (-12.0f), -1);
    EXPECT_NEAR (slider.getValueFromText (typed), -12.0, 1.0e-4);
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("nan"), slider.getValue()); // garbage changes nothing

    // A double click, and an Alt-click, return to the parameter's default of 0 dB.
    const juce::Point<float> onTrack { 30.0f, 100.0f };
    slider.mouseDoubleClick (test::makeMouseEvent (slider, onTrack, {}, 2));
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0);

    slider.setValue (-24.0);
    const juce::ModifierKeys altClick (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    slider.mouseDown (test::makeMouseEvent (slider, onTrack, altClick));
    slider.mouseUp (test::makeMouseEvent (slider, onTrack, {}));
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0);
}

TEST_F (ParameterAttachmentTest, InitSliderMinMaxGivesTheBandDefaults)
{
    SliderMinMax slider { "bandpass slider" };
    // Both band limits come from their parameters, and the defaults of 20 and 20000 switch on
    // double-click return.
    attachment.initSliderMinMax (&slider, processor.parameterID (bandpassLow), processor.parameterID (bandpassHigh));

    EXPECT_DOUBLE_EQ (slider.getMinimum(), 20.0);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 20000.0);
    EXPECT_NEAR (slider.getDefaultMin(), 20.0, 1.0e-3);
    EXPECT_NEAR (slider.getDefaultMax(), 20000.0, 1.0e-3);
    EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
}

TEST_F (ParameterAttachmentTest, ABandLabelRefusesATextThatIsNoNumber)
{
    // The shared look and feel, installed as the editor installs it, makes the labels value boxes
    // whose editors step with the arrow keys.
    LookAndFeel_Global lookAndFeel;
    // lookAndFeel is declared before installed, so installed resets the default look and feel to
    // nullptr before lookAndFeel is destroyed.
    const struct DefaultLookAndFeel
    {
        explicit DefaultLookAndFeel (juce::LookAndFeel& l) { juce::LookAndFeel::setDefaultLookAndFeel (&l); }
        ~DefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    } installed { lookAndFeel };

    SliderMinMax slider { "bandpass slider" };
    attachment.initSliderMinMax (&slider, processor.parameterID (bandpassLow), processor.parameterID (bandpassHigh));
    // Known limits of 200 and 5000 let the test see that a refused text changes nothing.
    slider.setMinAndMaxValues (200.0, 5000.0, juce::sendNotificationSync);
    test::SliderEvents events;
    slider.addListener (&events);
    auto* label = slider.getMinLabel();
    const auto shown = label->getText();

    label->setText ("nan", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (slider.getMinValue(), 200.0);
    // The refused text is replaced by the value shown before.
    EXPECT_EQ (label->getText(), shown);

    // The arrow keys have nothing to step from either.
    label->showEditor();
    auto* editor = dynamic_cast<ValueTextEditor*> (label->getCurrentTextEditor());
    ASSERT_NE (editor, nullptr);
    editor->setText ("nan", false);
    // The key is consumed, yet the value stays the same and the editor stays open with its text
    // unchanged.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_DOUBLE_EQ (slider.getMinValue(), 200.0);
    EXPECT_TRUE (label->isBeingEdited());
    EXPECT_EQ (label->getCurrentTextEditor(), editor);
    EXPECT_EQ (editor->getText(), "nan");
    // Passing true discards the edit, so closing the editor applies nothing.
    label->hideEditor (true);

    // No refused input may reach the slider's listeners.
    EXPECT_TRUE (events.events.empty());
    slider.removeListener (&events);
}
} // namespace
} // namespace tk::vx
