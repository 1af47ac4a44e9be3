// The entry point every plug-in format wrapper calls to make one instance.
#include "engine/QuorvendaAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new tk::vx::quorvenda::QuorvendaAudioProcessor();
}
