#include "host/ProcessorSettings.h"

#include "core/ValueTreeReader.h"
#include "engine/QuorvendaAudioProcessor.h"

namespace tk::vx::quorvenda::render
{
namespace
{
constexpr juce::int64 largestStateFileBytes = juce::int64 { 16 } * 1024 * 1024;

/** The same data the processor accepts from a host: its own state tree, or an older XML block. */
bool isAcceptableState (const juce::MemoryBlock& data, const juce::String& productName)
{
    if (juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize()) != nullptr)
        return true;

    const auto tree = readValueTreeChecked (data.getData(), data.getSize());
    return tree.isValid() && tree.getType().toString() == productName;
}

bool applyState (QuorvendaAudioProcessor& processor, const juce::File& file, juce::String& error)
{
    juce::MemoryBlock data;

    if (! file.existsAsFile() || file.getSize() > largestStateFileBytes || ! file.loadFileAsData (data))
    {
        error = "cannot read the state file " + file.getFullPathName();
        return false;
    }

    if (! isAcceptableState (data, processor.getName()))
    {
        error = file.getFullPathName() + " is not a saved " + processor.getName() + " state";
        return false;
    }

    processor.setStateInformation (data.getData(), (int) data.getSize());
    return true;
}
} // namespace

void setRawParameterValue (QuorvendaAudioProcessor& processor, const ParameterSetting& setting)
{
    auto* parameter = processor.parameters.getParameter (setting.id);

    if (parameter == nullptr)
        return;

    const auto range = processor.parameters.getParameterRange (setting.id);
    const auto normalised = range.convertTo0to1 (range.snapToLegalValue (setting.value));
    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
}

bool applySettings (QuorvendaAudioProcessor& processor, const RenderOptions& options, juce::String& error)
{
    if (options.state.has_value() && ! applyState (processor, *options.state, error))
        return false;

    if (options.preset.has_value() && ! processor.loadPreset (options.preset->getFullPathName()))
    {
        error = "cannot load the preset " + options.preset->getFullPathName() + ": missing, unreadable or not a "
              + processor.getName() + " preset";
        return false;
    }

    for (const auto& setting : options.settings)
        setRawParameterValue (processor, setting);

    return true;
}
} // namespace tk::vx::quorvenda::render
