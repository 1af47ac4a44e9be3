// Edits of the channel faders and mutes: while "Link LR Mutes" is on, left and right move together.
#include "engine/QuorvendaAudioProcessor.h"

#include <cmath>

namespace tk::vx::quorvenda
{
namespace
{
using Index = QuorvendaAudioProcessor;

bool isMute (int index) noexcept { return index == Index::muteLeftIndex || index == Index::muteRightIndex; }
bool isSideGain (int index) noexcept { return index == Index::leftGainIndex || index == Index::rightGainIndex; }

float normalisedLegalValue (const juce::NormalisableRange<float>& range, float raw)
{
    return juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (range.snapToLegalValue (raw)));
}
} // namespace

int QuorvendaAudioProcessor::partnerOf (int parameterIndex) noexcept
{
    if (isMute (parameterIndex))
        return 16 - parameterIndex;
    if (isSideGain (parameterIndex))
        return 24 - parameterIndex;
    return -1;
}

bool QuorvendaAudioProcessor::isLinkingOn() const
{
    // A host restore on another thread re-binds the cached value.
    const juce::ScopedLock lock (getStateLock());
    return linkMutes.get() != 0;
}

juce::AudioProcessorParameter* QuorvendaAudioProcessor::parameterAt (int index) const
{
    const auto& all = getParameters();
    return juce::isPositiveAndBelow (index, all.size()) ? all[index] : nullptr;
}

void QuorvendaAudioProcessor::beginLinkedGesture (int parameterIndex)
{
    auto* parameter = parameterAt (parameterIndex);

    if (parameter == nullptr)
        return;

    // The partner keeps its offset from these values for the whole gesture, also when linking
    // comes on during it.
    if (isSideGain (parameterIndex))
    {
        const auto partner = partnerOf (parameterIndex);
        gestureStartValues[(size_t) parameterIndex] = parameters.getRawParameterValue (parameterIDs[parameterIndex])->load();
        gestureStartValues[(size_t) partner] = parameters.getRawParameterValue (parameterIDs[partner])->load();
    }

    parameter->beginChangeGesture();
    gestureOpen[(size_t) parameterIndex] = true;
    partnerGestureOpen[(size_t) parameterIndex] = false;

    const auto partner = partnerOf (parameterIndex);

    if (partner >= 0 && isLinkingOn())
    {
        if (auto* partnerParameter = parameterAt (partner))
        {
            partnerParameter->beginChangeGesture();
            partnerGestureOpen[(size_t) parameterIndex] = true;
        }
    }
}

void QuorvendaAudioProcessor::setLinkedParameterValue (int parameterIndex, float value)
{
    if (! std::isfinite (value) || ! juce::isPositiveAndBelow (parameterIndex, numParameters))
        return;

    const auto& id = parameterIDs[parameterIndex];
    auto* parameter = parameters.getParameter (id);

    if (parameter == nullptr)
        return;

    const auto range = parameters.getParameterRange (id);

    if (normalisedLegalValue (range, value) == parameter->getValue())
        return;

    const auto partner = partnerOf (parameterIndex);
    auto* partnerParameter = partner >= 0 && isLinkingOn() ? parameterAt (partner) : nullptr;

    if (partnerParameter != nullptr)
    {
        // Linking came on during the gesture: the partner's gesture starts with its first move
        // and ends with the edited parameter's.
        if (gestureOpen[(size_t) parameterIndex] && ! partnerGestureOpen[(size_t) parameterIndex])
        {
            partnerParameter->beginChangeGesture();
            partnerGestureOpen[(size_t) parameterIndex] = true;
        }

        if (isMute (parameterIndex))
        {
            // Inverted, not set: two mutes that agree stay in step, two that disagree swap.
            partnerParameter->setValueNotifyingHost (1.0f - partnerParameter->getValue());
        }
        else
        {
            const auto partnerValue = value - gestureStartValues[(size_t) parameterIndex] + gestureStartValues[(size_t) partner];
            partnerParameter->setValueNotifyingHost (normalisedLegalValue (range, partnerValue));
        }
    }

    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (value)));
}

void QuorvendaAudioProcessor::endLinkedGesture (int parameterIndex)
{
    if (! juce::isPositiveAndBelow (parameterIndex, numParameters) || ! gestureOpen[(size_t) parameterIndex])
        return;

    if (partnerGestureOpen[(size_t) parameterIndex])
        if (auto* partnerParameter = parameterAt (partnerOf (parameterIndex)))
            partnerParameter->endChangeGesture();

    if (auto* parameter = parameterAt (parameterIndex))
        parameter->endChangeGesture();

    gestureOpen[(size_t) parameterIndex] = false;
    partnerGestureOpen[(size_t) parameterIndex] = false;
}
} // namespace tk::vx::quorvenda
