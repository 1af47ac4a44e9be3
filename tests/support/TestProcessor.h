#pragma once

#include "core/IPlugin.h"

#include <functional>
#include <memory>

namespace tk::vx::test
{
/**
    A minimal product on the processor base for tests: the product's 14 parameters, the empty
    "Quorvenda" first state the product applies, and a record of the hooks the base calls.

    Its legacy loader works like the product's: each attribute (with "_" read as " ") that names
    a parameter sets that parameter's normalised value.
*/
class TestProcessor : public IPlugin
{
public:
    TestProcessor();

    const juce::String getName() const override { return "Quorvenda"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    /** A bare editor when providesEditor is set, as a host's "show editor" would open. */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return providesEditor; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    bool loadLegacyState (const juce::XmlElement* xml) override;
    void stateApplied (juce::ValueTree newState) override;

    /** Raw value (in the parameter's unit) of the parameter at an index. */
    float rawValue (int index) const;
    /** Sets a raw value as a host or a control would, notifying the host. */
    void setRawValue (int index, float raw);
    juce::String parameterID (int index) const;
    /** The raw value stored in the live state tree for a parameter (what undo and presets see). */
    float treeValue (int index) const;

    bool providesEditor = false;

    // Records of the hooks.
    int legacyCalls = 0;
    bool legacyElementWasNull = true;
    std::unique_ptr<juce::XmlElement> legacyElement;
    int stateAppliedCalls = 0;
    std::function<void()> onStateApplied;
};
} // namespace tk::vx::test
