// The processor's editor: the editor shell with the product's main component in it. Defined here
// rather than with the processor, so that the engine does not depend on the editor's code.
#include "engine/QuorvendaAudioProcessor.h"
#include "product_ui/MainComponent.h"
#include "ui/PluginEditor.h"

namespace tk::vx::quorvenda
{
juce::AudioProcessorEditor* QuorvendaAudioProcessor::createEditor()
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto* editor = new PluginEditor (*this, nullptr);
    editor->setMainComponent (new MainComponent (*this));
    return editor;
}
} // namespace tk::vx::quorvenda
