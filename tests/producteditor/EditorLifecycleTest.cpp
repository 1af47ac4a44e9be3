// The processor's editor: what createEditor makes, and several editors open at once.
#include "ProductEditorFixture.h"

#include "support/WaitUntil.h"
#include "ui/LookAndFeel_Global.h"

#include <cmath>

using namespace tk::vx;
using namespace tk::vx::quorvenda;

namespace
{
// Takes ownership of the new editor. The result is null if createEditor returns something other
// than a PluginEditor.
std::unique_ptr<PluginEditor> openEditor (QuorvendaAudioProcessor& processor)
{
    return std::unique_ptr<PluginEditor> (dynamic_cast<PluginEditor*> (processor.createEditor()));
}

// Relies on the main component being a MainComponent, which the first test checks.
MainComponent& mainOf (PluginEditor& editor)
{
    return *dynamic_cast<MainComponent*> (editor.getMainComponent());
}
} // namespace

TEST (ProductEditorLifecycle, CreateEditorMakesTheProductsEditorAtItsDesignSize)
{
    QuorvendaAudioProcessor processor;
    quorvenda::test::recordUpdateCheckJustDone (processor);
    EXPECT_TRUE (processor.hasEditor());

    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (dynamic_cast<MainComponent*> (editor->getMainComponent()), nullptr);
    // The minimum is two thirds of the design size rounded down (725 × 2/3 ≈ 483.3, 625 × 2/3 ≈
    // 416.7). The maximum is twice the design size.
    EXPECT_EQ (editor->getWidth(), 725);
    EXPECT_EQ (editor->getHeight(), 625);
    EXPECT_TRUE (editor->isResizable());

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 483);
    EXPECT_EQ (constrainer->getMinimumHeight(), 416);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1450);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1250);

    // The product's colours go to the shared look and feel.
    auto* lookAndFeel = dynamic_cast<LookAndFeel_Global*> (&juce::LookAndFeel::getDefaultLookAndFeel());
    ASSERT_NE (lookAndFeel, nullptr);
    EXPECT_EQ (lookAndFeel->findColour (juce::Slider::thumbColourId), juce::Colour (0xffc01d6c));
    ASSERT_EQ (lookAndFeel->gradient.getNumColours(), 2);
    EXPECT_EQ (lookAndFeel->gradient.getColour (0), juce::Colour (0xff7b2168));
    EXPECT_EQ (lookAndFeel->gradient.getColour (1), juce::Colour (0xffc01d6c));

    // Every call makes a new editor.
    auto second = openEditor (processor);
    EXPECT_NE (second.get(), editor.get());
    EXPECT_NE (second->getMainComponent(), editor->getMainComponent());
}

TEST (ProductEditorLifecycle, TwoEditorsFollowOneAnotherAndCloseInEitherOrder)
{
    for (const bool firstClosesFirst : {true, false})
    {
        SCOPED_TRACE (firstClosesFirst ? "first closes first" : "second closes first");
        // first and third share processor, while second belongs to other. This lets the test tell
        // apart editors of the same processor and of a different one.
        QuorvendaAudioProcessor processor, other;
        quorvenda::test::recordUpdateCheckJustDone (processor);

        auto first = openEditor (processor);
        auto second = openEditor (other);
        auto third = openEditor (processor);
        auto* shared = &juce::LookAndFeel::getDefaultLookAndFeel();
        ASSERT_NE (dynamic_cast<LookAndFeel_Global*> (shared), nullptr);

        // An edit in one editor shows in the other editor of the same processor only.
        mainOf (*first).getFader (1).getFader().setValue (-12.0, juce::sendNotificationSync);
        EXPECT_NEAR (mainOf (*third).getFader (1).getFader().getValue(), -12.0, 1.0e-4);
        EXPECT_NEAR (mainOf (*second).getFader (1).getFader().getValue(), 0.0, 1.0e-4);

        third.reset();
        (firstClosesFirst ? first : second).reset();
        // While any editor is still open, the default look and feel remains the same shared
        // object.
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
        (firstClosesFirst ? second : first).reset();
        // Once the last editor closes, the default is no longer the product's look and feel.
        EXPECT_EQ (dynamic_cast<LookAndFeel_Global*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

        // Changes after every editor closed, on the message thread and from a host thread, reach
        // no deleted component (the sanitizer build sees any call into freed memory) and are
        // what the next editor shows.
        auto& centerGain = *processor.parameters.getParameter (QuorvendaParameters::parameterIDs[12]);
        auto& rightGain = *processor.parameters.getParameter (QuorvendaParameters::parameterIDs[13]);
        centerGain.setValueNotifyingHost (centerGain.convertTo0to1 (-20.0f));
        // A write from a host thread is queued for the message thread. Delivering it below must
        // not touch the editors that are already gone.
        std::thread ([&rightGain]
                     { rightGain.setValueNotifyingHost (rightGain.convertTo0to1 (-30.0f)); })
            .join();
        tk::vx::test::deliverPendingMessages();

        auto next = openEditor (processor);
        // A new editor reads the current values when it opens, not the values from before the
        // editors closed.
        EXPECT_NEAR (mainOf (*next).getFader (1).getFader().getValue(), -20.0, 1.0e-4);
        EXPECT_NEAR (mainOf (*next).getFader (2).getFader().getValue(), -30.0, 1.0e-4);
    }
}

TEST (ProductEditorLifecycle, ControlsFollowTheHostAndTheLinkButtonWritesItsParameter)
{
    QuorvendaAudioProcessor processor;
    quorvenda::test::recordUpdateCheckJustDone (processor);
    auto editor = openEditor (processor);
    auto& m = mainOf (*editor);

    auto& trim = *processor.parameters.getParameter (QuorvendaParameters::parameterIDs[1]);
    // A host-thread write reaches the slider only after the pending messages are delivered.
    std::thread host ([&trim]
                      { trim.setValueNotifyingHost (trim.convertTo0to1 (4.5f)); });
    host.join();
    tk::vx::test::deliverPendingMessages();
    EXPECT_EQ (m.getLevelTrimSlider().getSlider().getValue(), 4.5);

    auto& link = *processor.parameters.getParameter (QuorvendaParameters::parameterIDs[10]);
    link.setValueNotifyingHost (0.0f);
    tk::vx::test::deliverPendingMessages();
    EXPECT_FALSE (m.getLinkButton().getToggleState());

    // Clicking the link button writes the parameter.
    m.getLinkButton().triggerClick();
    tk::vx::test::deliverPendingMessages();
    EXPECT_EQ (link.getValue(), 1.0f);
}

TEST (ProductEditorLifecycle, MetersMoveWhileAudioPlays)
{
    QuorvendaAudioProcessor processor;
    quorvenda::test::recordUpdateCheckJustDone (processor);
    processor.prepareToPlay (48000.0, 512);
    auto editor = openEditor (processor);
    auto& m = mainOf (*editor);

    // A loud tone on the left only, a softer one in both channels (the centre) and a faint one on
    // the right only: each fader shows its own channel's meters, and the three differ.
    juce::AudioBuffer<float> block (5, 512);
    juce::MidiBuffer midi;
    // 40 blocks of 512 samples give 20480 samples, about 0.43 s at 48 kHz.
    for (int n = 0; n < 40; ++n)
    {
        block.clear();
        for (int i = 0; i < 512; ++i)
        {
            const auto t = (float) (n * 512 + i);
            // The 0.25 tone is in both channels. The left adds a 0.5 tone and the right a 0.05
            // tone, so the expected peaks are loud, medium and faint.
            const auto centre = 0.25f * std::sin (0.13f * t);
            block.setSample (0, i, 0.5f * std::sin (0.05f * t) + centre);
            block.setSample (1, i, centre + 0.05f * std::sin (0.31f * t));
        }
        processor.processBlock (block, midi);
    }

    auto showsItsMeters = [&] (int channel)
    {
        const auto& fader = m.getFader (channel).getFader();
        // Exact equality shows the fader holds the very value its own meter holds, not a
        // neighbouring channel's value.
        return fader.peakLevel == processor.peakMeters[(size_t) channel]->getHeldValue()
               && fader.loudnessLevel == processor.ebuMeters[(size_t) channel]->getHeldValue();
    };
    // The faders are updated on the editor's timer, so the test waits instead of checking at once.
    ASSERT_TRUE (tk::vx::test::waitUntil ([&]
                                  { return showsItsMeters (0) && showsItsMeters (1) && showsItsMeters (2); },
                                  "the editor's timer to copy the meters into the faders"));

    const auto peak = [&] (int channel)
    { return m.getFader (channel).getFader().peakLevel; };
    // The bounds keep the three peaks apart: above 0.45 for the left, between 0.25 and 0.45 for
    // the centre, and between 0.05 and 0.2 for the right.
    EXPECT_GT (peak (0), 0.45f);
    EXPECT_GT (peak (1), 0.25f);
    EXPECT_LT (peak (1), 0.45f);
    EXPECT_GT (peak (2), 0.05f);
    EXPECT_LT (peak (2), 0.2f);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_GT (m.getFader (channel).getFader().loudnessLevel, 0.0f) << "channel " << channel;
    processor.releaseResources();
}
