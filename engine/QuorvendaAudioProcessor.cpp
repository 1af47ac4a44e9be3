#include "engine/QuorvendaAudioProcessor.h"

#include "core/NumberText.h"
#include "engine/MeterEBU.h"
#include "engine/MeterPeak.h"

#include <cmath>

namespace tk::vx::quorvenda
{
namespace
{
constexpr int constructorBlockSize = 1024;
constexpr double constructorSampleRate = 48000.0;
constexpr double highestUsableSampleRate = 1536000.0;

int channelsOfBus (const juce::Array<juce::AudioChannelSet>& buses, int index)
{
    return index < buses.size() ? buses.getReference (index).size() : 0;
}
} // namespace

juce::AudioProcessor::BusesProperties QuorvendaAudioProcessor::productBuses()
{
    return BusesProperties()
        .withInput ("In", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Out", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Left", juce::AudioChannelSet::mono(), true)
        .withOutput ("Right", juce::AudioChannelSet::mono(), true)
        .withOutput ("Center", juce::AudioChannelSet::mono(), true);
}

QuorvendaAudioProcessor::QuorvendaAudioProcessor()
    : IPlugin (productBuses())
    , gestureStartValues (numParameters, 0.0f)
    , engine (std::make_unique<SpectralEngine>())
{
    addParametersTo (parameters);
    cacheAudioParameters();

    setState (juce::ValueTree (getName()), true, true);

    // Left, right, centre positions are 0, 2, 1.
    for (auto index : { 0, 2, 1 })
        ebuMeters[(size_t) index] = std::make_unique<MeterEBU>();
    for (auto index : { 0, 2, 1 })
        peakMeters[(size_t) index] = std::make_unique<MeterPeak> (4000);

    engine->prepare ((int) constructorSampleRate);
    prepareMeters (constructorBlockSize, constructorSampleRate);
    workBuffer.setSize (SpectralEngine::numOutputChannels, constructorBlockSize);
    resetRamps();
    setLatencySamples (engine->getLatencySamples());

    // A missing or unreadable default preset leaves the defaults in place.
    loadPreset (getPresetFolder() + "/" + defaultPresetName + presetFileExtension);
}

QuorvendaAudioProcessor::~QuorvendaAudioProcessor() = default;

void QuorvendaAudioProcessor::cacheAudioParameters()
{
    for (int index = 0; index < numParameters; ++index)
        parameterValues[(size_t) index] = parameters.getRawParameterValue (parameterIDs[index]);
}

//==============================================================================
const juce::String QuorvendaAudioProcessor::getName() const { return "Quorvenda"; }
double QuorvendaAudioProcessor::getTailLengthSeconds() const { return 0.1; }
bool QuorvendaAudioProcessor::acceptsMidi() const { return false; }
bool QuorvendaAudioProcessor::producesMidi() const { return false; }

// createEditor is defined with the product's editor, in product_ui/, so the engine needs no editor code.
bool QuorvendaAudioProcessor::hasEditor() const { return true; }

int QuorvendaAudioProcessor::getNumPrograms() { return 1; }
int QuorvendaAudioProcessor::getCurrentProgram() { return 0; }
void QuorvendaAudioProcessor::setCurrentProgram (int) {}
const juce::String QuorvendaAudioProcessor::getProgramName (int) { return {}; }
void QuorvendaAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
void QuorvendaAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    {
        // A host that prepares while another thread renders must not tear the engine mid-block.
        const juce::ScopedLock lock (getCallbackLock());

        // A rate that is no positive number (0, negative, NaN, infinite), or one far beyond any
        // audio interface, keeps the previous set-up of engine and meters.
        const auto usableRate = std::isfinite (sampleRate) && sampleRate > 0.0 && sampleRate <= highestUsableSampleRate;
        const auto roundedRate = usableRate ? std::round (sampleRate) : 0.0;

        if (usableRate)
        {
            engine->prepare ((int) roundedRate); // an unsupported rate keeps the previous set-up
            prepareMeters (maximumExpectedSamplesPerBlock, roundedRate);
        }

        if (maximumExpectedSamplesPerBlock > 0)
            workBuffer.setSize (SpectralEngine::numOutputChannels, maximumExpectedSamplesPerBlock, false, false, true);

        resetRamps();
    }

    // Outside the lock: the host hears of a new latency on this thread and may call back into us.
    setLatencySamples (engine->getLatencySamples());
}

void QuorvendaAudioProcessor::prepareMeters (int blockSize, double sampleRate)
{
    for (size_t i = 0; i < ebuMeters.size(); ++i)
    {
        ebuMeters[i]->prepare (blockSize, 1, sampleRate);
        peakMeters[i]->prepare (blockSize, 1, sampleRate);
    }
}

void QuorvendaAudioProcessor::resetRamps() noexcept
{
    for (auto* ramp : { &levelTrimRamp, &leftGainRamp, &centerGainRamp, &rightGainRamp })
        *ramp = { 1.0f, 1.0f };
}

void QuorvendaAudioProcessor::releaseResources()
{
    const juce::ScopedLock lock (getCallbackLock());
    engine->reset();
}

void QuorvendaAudioProcessor::reset()
{
    const juce::ScopedLock lock (getCallbackLock());
    engine->reset();
}

//==============================================================================
bool QuorvendaAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    // A missing or disabled bus counts as 0 channels, so every side output must be on.
    return channelsOfBus (layout.inputBuses, 0) == 2
        && channelsOfBus (layout.outputBuses, 0) == 2
        && channelsOfBus (layout.outputBuses, 1) == 1
        && channelsOfBus (layout.outputBuses, 2) == 1
        && channelsOfBus (layout.outputBuses, 3) == 1;
}

//==============================================================================
bool QuorvendaAudioProcessor::loadLegacyState (const juce::XmlElement* xml)
{
    if (xml == nullptr)
        return false;

    // Attributes hold normalised values under the parameter ID with "_" for each space.
    for (int i = 0; i < xml->getNumAttributes(); ++i)
    {
        auto* parameter = parameters.getParameter (xml->getAttributeName (i).replace ("_", " "));

        if (parameter == nullptr)
            continue;

        // A value that is no finite number is skipped, like an attribute of no parameter.
        const auto number = readLeadingNumber (xml->getAttributeValue (i));

        if (number.has_value() && std::isfinite ((float) *number))
            parameter->setValueNotifyingHost ((float) *number);
    }

    return true;
}

void QuorvendaAudioProcessor::stateApplied (juce::ValueTree)
{
    const auto& id = parameterIDs[linkIndex];
    auto child = parameters.state.getChildWithProperty ("id", id);
    const auto current = parameters.getRawParameterValue (id)->load();

    linkMutes.referTo (child, "value", &undoManager, std::isfinite (current) ? (int) current : (int) defaultValues[linkIndex]);
}
} // namespace tk::vx::quorvenda
