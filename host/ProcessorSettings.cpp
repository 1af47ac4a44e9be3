/*
 * Brings a processor to the state a run asks for. applySettings reads an optional saved state file
 * through applyState, then loads an optional preset, then applies each --set value through
 * setRawParameterValue. The first refusal fills error and returns false, so no later step runs
 * after a failed one.
 */
#include "host/ProcessorSettings.h"

#include "engine/QuorvendaAudioProcessor.h"

#include <filesystem>

namespace tk::vx::quorvenda::render
{
namespace
{
// Reads a state file in stages: it must be a regular file, no larger than the processor's limit,
// and fully loaded. It must then be accepted by restoreState. Each refusal writes its own message
// into error.
bool applyState (QuorvendaAudioProcessor& processor, const juce::File& file, juce::String& error)
{
    const auto path = file.getFullPathName();
    std::error_code status;

    // A device or a pipe may never end, or never start: only regular files are read.
    if (! std::filesystem::is_regular_file (path.toStdString(), status))
    {
        error = "cannot read the state file " + path + (file.exists() ? ": not a regular file" : ": no such file");
        return false;
    }

    juce::MemoryBlock data;

    // The size is checked before loading, so an oversized file is never read into memory.
    if (file.getSize() > IPlugin::maxStateFileBytes)
    {
        error = path + " is not a saved " + processor.getName() + " state: larger than "
              + juce::File::descriptionOfSizeInBytes (IPlugin::maxStateFileBytes);
        return false;
    }

    if (! file.loadFileAsData (data))
    {
        error = "cannot read the state file " + path;
        return false;
    }

    // The processor's own checks, exactly as for a host's data.
    if (! processor.restoreState (data.getData(), (int) data.getSize()))
    {
        error = path + " is not a saved " + processor.getName() + " state";
        return false;
    }

    return true;
}
} // namespace

void setRawParameterValue (QuorvendaAudioProcessor& processor, const ParameterSetting& setting)
{
    // An ID that names no parameter leaves the processor unchanged.
    auto* parameter = processor.parameters.getParameter (setting.id);

    if (parameter == nullptr)
        return;

    const auto range = processor.parameters.getParameterRange (setting.id);
    // The value is snapped in the raw unit first, then mapped to 0..1. For example, with a linear
    // range from -24 to 0, -6 becomes 0.75; the clamp keeps any result inside 0..1.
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

    // Settings are applied in order, so a later --set of the same ID wins.
    for (const auto& setting : options.settings)
        setRawParameterValue (processor, setting);

    return true;
}
} // namespace tk::vx::quorvenda::render
