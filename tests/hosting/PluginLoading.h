#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tk::vx::quorvenda::hosting
{
/** The built plug-in bundles, as a host finds them; invalid files when the plug-ins are not built. */
juce::File builtVst3Bundle();
juce::File builtLv2Bundle();

/** A plug-in loaded through JUCE's own hosting, with the format that loaded it: declared first,
    so it outlives the instance. */
struct HostedPlugin
{
    std::unique_ptr<juce::AudioPluginFormatManager> formats;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;
};

/** Loads a VST3 by the path of its bundle. */
HostedPlugin loadVst3 (const juce::File& bundle, double sampleRate, int blockSize);

/** Loads an LV2 the way LV2 hosts find it: by the folder that holds the bundle, then by URI. */
HostedPlugin loadLv2 (const juce::File& bundle, double sampleRate, int blockSize);
} // namespace tk::vx::quorvenda::hosting
