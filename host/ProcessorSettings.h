#pragma once

#include "host/RenderOptions.h"

namespace tk::vx::quorvenda
{
class QuorvendaAudioProcessor;
}

namespace tk::vx::quorvenda::render
{
/** Applies a saved host state, then a preset, then the --set values, as a host and a user would.
    False with a message, the processor as it was before the failing step, for a state or preset
    that the processor would refuse. */
bool applySettings (QuorvendaAudioProcessor& processor, const RenderOptions& options, juce::String& error);

/** Sets a raw value through the parameter's own range (snapped to its interval and clamped), as a
    host's automation does. */
void setRawParameterValue (QuorvendaAudioProcessor& processor, const ParameterSetting& setting);
} // namespace tk::vx::quorvenda::render
