/*
 * Provides a stereo-in, stereo-out test processor with the product's parameters that records how
 * its state hooks are called. loadLegacyState counts calls, keeps a copy of the element and sets
 * each parameter whose ID matches an attribute name, underscores read as spaces, from the
 * attribute's leading number when finite. stateApplied counts calls and runs the optional
 * onStateApplied callback. rawValue, setRawValue and treeValue address parameters by index into
 * the parameter ID list, reading the live value or the value stored in the state tree.
 */
#include "support/TestProcessor.h"

#include "core/NumberText.h"
#include "engine/QuorvendaParameters.h"

#include <cmath>

namespace tk::vx::test
{
TestProcessor::TestProcessor()
    : IPlugin (BusesProperties()
                   .withInput ("In", juce::AudioChannelSet::stereo(), true)
                   .withOutput ("Out", juce::AudioChannelSet::stereo(), true))
{
    quorvenda::QuorvendaParameters::addParametersTo (parameters);
    setState (juce::ValueTree ("Quorvenda"), true, true);
}

namespace
{
struct BareEditor : juce::AudioProcessorEditor
{
    explicit BareEditor (juce::AudioProcessor& processor) : juce::AudioProcessorEditor (processor) {}
};
} // namespace

juce::AudioProcessorEditor* TestProcessor::createEditor()
{
    return providesEditor ? new BareEditor (*this) : nullptr;
}

bool TestProcessor::loadLegacyState (const juce::XmlElement* xml)
{
    ++legacyCalls;
    legacyElementWasNull = xml == nullptr;
    // Copied so a test can inspect the element after the call returns.
    legacyElement = xml != nullptr ? std::make_unique<juce::XmlElement> (*xml) : nullptr;

    if (xml == nullptr)
        return false;

    // As the product reads it: finite numbers only.
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        if (auto* parameter = parameters.getParameter (xml->getAttributeName (i).replace ("_", " ")))
            if (const auto number = readLeadingNumber (xml->getAttributeValue (i)); number.has_value() && std::isfinite ((float) *number))
                parameter->setValueNotifyingHost ((float) *number);

    return true;
}

void TestProcessor::stateApplied (juce::ValueTree)
{
    ++stateAppliedCalls;

    if (onStateApplied != nullptr)
        onStateApplied();
}

juce::String TestProcessor::parameterID (int index) const
{
    return quorvenda::QuorvendaParameters::parameterIDs[index];
}

float TestProcessor::rawValue (int index) const
{
    return parameters.getRawParameterValue (parameterID (index))->load();
}

void TestProcessor::setRawValue (int index, float raw)
{
    auto* parameter = parameters.getParameter (parameterID (index));
    // The raw value is converted to the 0..1 range the host call takes.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (raw));
}

float TestProcessor::treeValue (int index) const
{
    return (float) parameters.state.getChildWithProperty ("id", parameterID (index)).getProperty ("value");
}
} // namespace tk::vx::test
