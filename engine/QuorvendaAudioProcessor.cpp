#include "engine/QuorvendaAudioProcessor.h"

namespace tk::vx::quorvenda
{
QuorvendaAudioProcessor::QuorvendaAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("In", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Out", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Left", juce::AudioChannelSet::mono(), true)
                                .withOutput ("Right", juce::AudioChannelSet::mono(), true)
                                .withOutput ("Center", juce::AudioChannelSet::mono(), true))
{
}

void QuorvendaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    for (int channel = 2; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

bool QuorvendaAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto channels = [] (const juce::Array<juce::AudioChannelSet>& buses, int index)
    { return index < buses.size() ? buses.getReference (index).size() : 0; };

    return channels (layout.inputBuses, 0) == 2 && channels (layout.outputBuses, 0) == 2
        && channels (layout.outputBuses, 1) == 1 && channels (layout.outputBuses, 2) == 1
        && channels (layout.outputBuses, 3) == 1;
}
} // namespace tk::vx::quorvenda
