#pragma once

#include "engine/QuorvendaAudioProcessor.h"
#include "platform/Time.h"
#include "product_ui/MainComponent.h"
#include "support/WaitUntil.h"
#include "ui/PluginEditor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <thread>

namespace tk::vx::quorvenda::test
{
/** Marks the update check as done just now, so an opening editor does not go online. */
inline void recordUpdateCheckJustDone (IPlugin& plugin)
{
    plugin.setValue ("lastupdatecheck", platform::formatLocalTime (platform::currentCalendarTime()), "settings", SettingsClient::allUsers);
    plugin.setValue ("lastversion", "2.8", "settings", SettingsClient::allUsers);
    plugin.feedUrl = juce::URL ("http://127.0.0.1:9/feed.json");
}

/** A meter whose held value a test sets. */
struct FixedMeter : IMeter
{
    FixedMeter()
        : IMeter (0)
    {
    }
    float process (const juce::AudioBuffer<float>&) noexcept override { return 0.0f; }
    void hold (float level) { heldValue.store (level); }
};

/** Counts the change gestures that begin and end on each parameter. */
struct GestureRecorder : juce::AudioProcessorParameter::Listener
{
    explicit GestureRecorder (juce::AudioProcessor& processorToWatch)
        : processor (processorToWatch)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~GestureRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int index, float) override { ++writes[(size_t) index]; }
    void parameterGestureChanged (int index, bool starting) override { ++(starting ? begun : ended)[(size_t) index]; }

    bool balanced() const { return begun == ended; }
    void clear() { begun = ended = writes = {}; }

    juce::AudioProcessor& processor;
    std::array<int, QuorvendaParameters::numParameters> begun{}, ended{}, writes{};
};

/** The product's processor with its editor open, as a host opens it. */
class ProductEditorTest : public ::testing::Test
{
protected:
    ProductEditorTest()
    {
        recordUpdateCheckJustDone (processor);
        editor.reset (dynamic_cast<PluginEditor*> (processor.createEditor()));
    }

    ~ProductEditorTest() override { editor.reset(); }

    void SetUp() override
    {
        ASSERT_NE (editor, nullptr);
        ASSERT_NE (dynamic_cast<MainComponent*> (editor->getMainComponent()), nullptr);
        processor.undoManager.clearUndoHistory();
    }

    MainComponent& main() const { return *dynamic_cast<MainComponent*> (editor->getMainComponent()); }

    juce::RangedAudioParameter& parameter (int index) const
    {
        return *processor.parameters.getParameter (QuorvendaParameters::parameterIDs[index]);
    }

    float raw (int index) const { return processor.parameters.getRawParameterValue (QuorvendaParameters::parameterIDs[index])->load(); }

    /** A change made by the host on its own thread; the editor has seen it on return. */
    void setFromHost (int index, float rawValue)
    {
        auto& p = parameter (index);
        std::thread host ([&p, rawValue]
                          { p.setValueNotifyingHost (p.convertTo0to1 (rawValue)); });
        host.join();
        deliverPendingMessages();
    }

    /** A change made on the message thread without the editor, as undo or an automation
        playback on that thread would. */
    void setOnMessageThread (int index, float rawValue)
    {
        auto& p = parameter (index);
        p.setValueNotifyingHost (p.convertTo0to1 (rawValue));
    }

    /** Copies the parameters into the state under the undo manager, as its timer would. */
    void flushIntoUndoHistory() { processor.parameters.copyState(); }

    /** Delivers what the message thread has been sent: host changes, clicks, slider updates. */
    static void deliverPendingMessages() { tk::vx::test::deliverPendingMessages(); }

    /** A click as JUCE delivers it: asynchronously, with the current modifier keys. */
    static void click (juce::Button& button)
    {
        button.triggerClick();
        deliverPendingMessages();
    }

    /** Undoes one step and tells whether it brought back exactly the given raw values, with
        nothing more left to undo. */
    ::testing::AssertionResult oneUndoStepRestores (std::initializer_list<std::pair<int, float>> before, float tolerance)
    {
        flushIntoUndoHistory();
        if (!processor.undoManager.undo())
            return ::testing::AssertionFailure() << "nothing to undo";
        flushIntoUndoHistory();

        for (auto [index, value] : before)
            if (std::abs (raw (index) - value) > tolerance)
                return ::testing::AssertionFailure() << "parameter " << index << " is " << raw (index) << " after undo, not " << value;

        if (processor.undoManager.canUndo())
            return ::testing::AssertionFailure() << "more than one undo step";
        return ::testing::AssertionSuccess();
    }

    QuorvendaAudioProcessor processor;
    std::unique_ptr<PluginEditor> editor;
};

/** Synthesised mouse gestures, in a component's own coordinates. */
struct Mouse
{
    static juce::MouseEvent event (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods,
                                   juce::Point<float> downAt, int clicks = 1, bool dragged = false)
    {
        return {juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                &c, &c, juce::Time::getCurrentTime(), downAt, juce::Time::getCurrentTime(), clicks, dragged};
    }

    /** Presses at `from`, drags through to `to` and releases there. */
    static void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys extra = {})
    {
        const auto held = extra.withFlags (juce::ModifierKeys::leftButtonModifier);
        c.mouseDown (event (c, from, held, from));
        c.mouseDrag (event (c, (from + to) / 2.0f, held, from, 1, true));
        c.mouseDrag (event (c, to, held, from, 1, true));
        c.mouseUp (event (c, to, extra, from, 1, true));
    }
};
} // namespace tk::vx::quorvenda::test
