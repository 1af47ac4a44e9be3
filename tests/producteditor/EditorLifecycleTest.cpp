// The processor's editor: what createEditor makes, and several editors open at once.
#include "ProductEditorFixture.h"

#include "ui/LookAndFeel_Global.h"

#include <cmath>

using namespace tk::vx;
using namespace tk::vx::quorvenda;

namespace
{
std::unique_ptr<PluginEditor> openEditor (QuorvendaAudioProcessor& processor)
{
    return std::unique_ptr<PluginEditor> (dynamic_cast<PluginEditor*> (processor.createEditor()));
}

MainComponent& mainOf (PluginEditor& editor)
{
    return *dynamic_cast<MainComponent*> (editor.getMainComponent());
}
} // namespace

TEST (ProductEditorLifecycle, CreateEditorMakesTheProductsEditorAtItsDesignSize)
{
    QuorvendaAudioProcessor processor;
    test::recordUpdateCheckJustDone (processor);
    EXPECT_TRUE (processor.hasEditor());

    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (dynamic_cast<MainComponent*> (editor->getMainComponent()), nullptr);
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
        QuorvendaAudioProcessor processor, other;
        test::recordUpdateCheckJustDone (processor);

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
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
        (firstClosesFirst ? second : first).reset();
        EXPECT_EQ (dynamic_cast<LookAndFeel_Global*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

        // A parameter change after every editor closed reaches no deleted component.
        processor.parameters.getParameter (QuorvendaParameters::parameterIDs[12])->setValueNotifyingHost (0.5f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }
}

TEST (ProductEditorLifecycle, ControlsFollowTheHostAndTheLinkButtonWritesItsParameter)
{
    QuorvendaAudioProcessor processor;
    test::recordUpdateCheckJustDone (processor);
    auto editor = openEditor (processor);
    auto& m = mainOf (*editor);

    auto& trim = *processor.parameters.getParameter (QuorvendaParameters::parameterIDs[1]);
    std::thread host ([&trim]
                      { trim.setValueNotifyingHost (trim.convertTo0to1 (4.5f)); });
    host.join();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (m.getLevelTrimSlider().getSlider().getValue(), 4.5);

    auto& link = *processor.parameters.getParameter (QuorvendaParameters::parameterIDs[10]);
    link.setValueNotifyingHost (0.0f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (m.getLinkButton().getToggleState());

    // Clicking the link button writes the parameter.
    m.getLinkButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (link.getValue(), 1.0f);
}

TEST (ProductEditorLifecycle, MetersMoveWhileAudioPlays)
{
    QuorvendaAudioProcessor processor;
    test::recordUpdateCheckJustDone (processor);
    processor.prepareToPlay (48000.0, 512);
    auto editor = openEditor (processor);
    auto& m = mainOf (*editor);

    // A tone on the left only: the left meter rises, the right one stays silent.
    juce::AudioBuffer<float> block (5, 512);
    juce::MidiBuffer midi;
    for (int n = 0; n < 40; ++n)
    {
        block.clear();
        for (int i = 0; i < 512; ++i)
            block.setSample (0, i, 0.5f * std::sin (0.05f * (float) (n * 512 + i)));
        processor.processBlock (block, midi);
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (60); // the editor's 20 ms timer

    EXPECT_GT (m.getFader (0).getFader().peakLevel, 0.1f);
    EXPECT_GT (m.getFader (0).getFader().loudnessLevel, 0.0f);
    EXPECT_EQ (m.getFader (2).getFader().peakLevel, processor.peakMeters[2]->getHeldValue());
    EXPECT_LT (m.getFader (2).getFader().peakLevel, m.getFader (0).getFader().peakLevel);
    processor.releaseResources();
}
