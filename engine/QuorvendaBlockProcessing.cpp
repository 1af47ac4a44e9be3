// The audio path of one host block: trim, spectral split, channel gains, meters and routing.
#include "engine/QuorvendaAudioProcessor.h"

#include <cmath>
#include <limits>

namespace tk::vx::quorvenda
{
namespace
{
constexpr float centreFoldBackGain = 0.70710677f;

// Work buffer channels, in the engine's output order.
enum WorkChannel
{
    workLeft,
    workRight,
    workCentre,
    workMutedLeft,
    workMutedRight,
    workMutedCentre
};

float gainFromDecibels (float decibels) noexcept
{
    return std::pow (10.0f, decibels / 20.0f);
}

/** One gain ramp across a whole host block, applied piece by piece when the block is longer than
    the work buffer: the gain runs on from piece to piece exactly as in one pass. */
class RampRun
{
public:
    RampRun (const QuorvendaAudioProcessor::GainRamp& ramp, int blockLength) noexcept
        : gain (ramp.previous)
        , constant (ramp.previous == ramp.current)
        , increment (constant ? 0.0f : (ramp.current - ramp.previous) / (float) blockLength)
    {
    }

    /** Applies the next piece to each channel (all starting from the same gain), then moves on. */
    void apply (std::initializer_list<float*> channels, int numSamples) noexcept
    {
        if (constant)
        {
            for (auto* channel : channels)
                applyConstant (channel, numSamples);
            return;
        }

        auto endGain = gain;

        for (auto* channel : channels)
        {
            endGain = gain;

            for (int i = 0; i < numSamples; ++i)
            {
                channel[i] *= endGain;
                endGain += increment;
            }
        }

        gain = endGain;
    }

private:
    void applyConstant (float* channel, int numSamples) const noexcept
    {
        if (gain == 1.0f)
            return;

        if (gain == 0.0f)
            juce::FloatVectorOperations::clear (channel, numSamples);
        else
            juce::FloatVectorOperations::multiply (channel, gain, numSamples);
    }

    float gain;
    bool constant;
    float increment;
};

// +120 dBFS: far beyond any real signal, yet low enough that no gain, transform or sum of
// squares downstream can overflow a float.
constexpr float inputLimit = 1.0e6f;

/** NaN and infinities become silence; finite samples beyond the limit are held at it. One
    branch-free pass, so it costs what the NaN check alone did. */
void makeInputSafe (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = samples[i];
        const auto magnitude = std::abs (x);
        const auto limited = std::copysign (inputLimit, x);
        samples[i] = magnitude <= inputLimit ? x : (magnitude <= std::numeric_limits<float>::max() ? limited : 0.0f);
    }
}
} // namespace

void QuorvendaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processInternal (buffer, false);
}

void QuorvendaAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processInternal (buffer, true);
}

float QuorvendaAudioProcessor::readParameter (ParameterIndex index) const noexcept
{
    // Whatever reached the parameter (automation, a restored state), a non-finite value plays
    // as the parameter's default.
    return playableValue (index, parameterValues[(size_t) index]->load (std::memory_order_relaxed));
}

SpectralEngine::BlockSettings QuorvendaAudioProcessor::readEngineSettings (bool bypass) const noexcept
{
    SpectralEngine::BlockSettings settings;

    const auto prominenceDb = bypass ? 0.0f : readParameter (prominenceIndex);
    const auto width = readParameter (widthIndex);
    settings.bandpass = { readParameter (bandpassLowIndex), readParameter (bandpassLowSlopeIndex),
                          readParameter (bandpassHighIndex), readParameter (bandpassHighSlopeIndex) };

    if (! bypass)
    {
        settings.muteLeft = readParameter (muteLeftIndex) >= 0.5f;
        settings.muteCenter = readParameter (muteCenterIndex) >= 0.5f;
        settings.muteRight = readParameter (muteRightIndex) >= 0.5f;
    }

    settings.bypass = bypass;
    settings.prominence = SpectralEngine::prominenceSettingsFor (prominenceDb);
    settings.prominence.lowBinCount = 2;
    settings.centerLowBins = 2;
    settings.widthFactor = SpectralEngine::widthFactorFor (width);
    return settings;
}

void QuorvendaAudioProcessor::processInternal (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto bypass = bypassed || isSoftBypassed();
    const auto metering = areMetersEnabled();

    levelTrimRamp.current = bypass ? 1.0f : gainFromDecibels (readParameter (levelTrimIndex));
    engine->setBlockSettings (readEngineSettings (bypass));
    leftGainRamp.current = bypass ? 1.0f : gainFromDecibels (readParameter (leftGainIndex));
    centerGainRamp.current = bypass ? 1.0f : gainFromDecibels (readParameter (centerGainIndex));
    rightGainRamp.current = bypass ? 1.0f : gainFromDecibels (readParameter (rightGainIndex));

    RampRun trim (levelTrimRamp, numSamples), left (leftGainRamp, numSamples),
        centre (centerGainRamp, numSamples), right (rightGainRamp, numSamples);

    // A host block longer than it announced is taken in pieces of the work buffer's size; the
    // meters measure every piece and count the block's time once, at its end.
    const auto capacity = workBuffer.getNumSamples();
    MeterLevels levels {};

    for (int start = 0; start < numSamples && capacity > 0; start += capacity)
    {
        const auto length = juce::jmin (capacity, numSamples - start);
        auto* const* work = workBuffer.getArrayOfWritePointers();

        for (int channel = 0; channel < 2; ++channel)
        {
            if (channel < buffer.getNumChannels() && ! buffer.hasBeenCleared())
                juce::FloatVectorOperations::copy (work[channel], buffer.getReadPointer (channel, start), length);
            else
                juce::FloatVectorOperations::clear (work[channel], length);

            makeInputSafe (work[channel], length);
        }

        trim.apply ({ work[workLeft], work[workRight] }, length);

        engine->process (work, work, length);

        left.apply ({ work[workLeft], work[workMutedLeft] }, length);
        centre.apply ({ work[workCentre], work[workMutedCentre] }, length);
        right.apply ({ work[workRight], work[workMutedRight] }, length);

        if (metering && !bypass)
            measureMeters (length, levels);

        routeToHost (buffer, start, length);
    }

    if (metering && numSamples > 0)
        updateHeldValues (numSamples, levels);

    for (auto* ramp : { &levelTrimRamp, &leftGainRamp, &centerGainRamp, &rightGainRamp })
        ramp->previous = ramp->current;
}

void QuorvendaAudioProcessor::measureMeters (int numSamples, MeterLevels& levels) noexcept
{
    // Meter positions left, centre, right read the unmuted work channels left, centre, right.
    const std::pair<size_t, int> meteredChannels[] = { { 0, workLeft }, { 2, workRight }, { 1, workCentre } };

    for (const auto& [meterIndex, channel] : meteredChannels)
    {
        float* samples = workBuffer.getWritePointer (channel);
        const juce::AudioBuffer<float> view (&samples, 1, numSamples);

        // A loudness meter's level is its latest; a peak is the largest of the block's pieces.
        levels.loudness[meterIndex] = ebuMeters[meterIndex]->process (view);
        levels.peak[meterIndex] = juce::jmax (levels.peak[meterIndex], peakMeters[meterIndex]->process (view));
    }
}

void QuorvendaAudioProcessor::updateHeldValues (int numSamples, const MeterLevels& levels) noexcept
{
    for (size_t i = 0; i < ebuMeters.size(); ++i)
    {
        ebuMeters[i]->updateHeldValue (levels.loudness[i], numSamples);
        peakMeters[i]->updateHeldValue (levels.peak[i], numSamples);
    }
}

void QuorvendaAudioProcessor::routeToHost (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    const auto* const* work = workBuffer.getArrayOfReadPointers();
    const auto hostChannels = buffer.getNumChannels();

    // The main output carries left and right with their mutes, each with the centre folded back.
    const std::pair<int, int> mainOutputs[] = { { 0, workMutedLeft }, { 1, workMutedRight } };

    for (const auto& [hostChannel, source] : mainOutputs)
    {
        if (hostChannel >= hostChannels)
            break;

        buffer.copyFrom (hostChannel, startSample, work[source], numSamples);
        buffer.addFrom (hostChannel, startSample, work[workMutedCentre], numSamples, centreFoldBackGain);
    }

    // The side outputs carry the unmuted left, right and centre.
    if (hostChannels >= 5 && getTotalNumOutputChannels() >= 5)
        for (int side = 0; side < 3; ++side)
            buffer.copyFrom (2 + side, startSample, work[workLeft + side], numSamples);
}
} // namespace tk::vx::quorvenda
