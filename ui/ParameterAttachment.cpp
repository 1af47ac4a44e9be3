#include "ui/ParameterAttachment.h"

#include "core/NumberText.h"

#include "ui/SliderMinMax.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <iterator>

namespace tk::vx
{
ParameterAttachment::ParameterAttachment (IPlugin& p)
    : plugin (p),
      numParameters (p.getParameters().size()),
      values (new std::atomic<float>[static_cast<size_t> (numParameters)]),
      pending (new std::atomic<bool>[static_cast<size_t> (numParameters)])
{
    for (int i = 0; i < numParameters; ++i)
    {
        values[static_cast<size_t> (i)].store (0.0f, std::memory_order_relaxed);
        pending[static_cast<size_t> (i)].store (false, std::memory_order_relaxed);
    }
}

ParameterAttachment::~ParameterAttachment()
{
    // The derived part is gone already: a callback from another thread would have reached a
    // half-destroyed object. Its destructor must call detachParameters first.
    jassert (attachedIDs.isEmpty());
    detachParameters();
}

void ParameterAttachment::detachParameters()
{
    // Removing a listener waits for a callback that another thread is making to it.
    for (const auto& id : attachedIDs)
        plugin.parameters.removeParameterListener (id, this);

    attachedIDs.clear();
    cancelPendingUpdate();
}

void ParameterAttachment::attachParameter (const juce::String& parameterID)
{
    auto* value = plugin.parameters.getRawParameterValue (parameterID);

    if (value == nullptr)
        return;

    if (! attachedIDs.contains (parameterID))
    {
        plugin.parameters.addParameterListener (parameterID, this);
        attachedIDs.add (parameterID);
    }

    parameterChanged (parameterID, value->load());
}

void ParameterAttachment::parameterChanged (const juce::String& parameterID, float newValue)
{
    auto* parameter = plugin.parameters.getParameter (parameterID);

    if (parameter == nullptr)
        return;

    const auto index = parameter->getParameterIndex();

    if (index < 0 || index >= numParameters)
        return;

    const auto slot = static_cast<size_t> (index);
    values[slot].store (newValue, std::memory_order_relaxed);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // Delivered now; a pending asynchronous pass is left alone, as other parameters may
        // still wait for it.
        pending[slot].store (false, std::memory_order_relaxed);
        deliver (index, newValue);
        return;
    }

    // Released after the value store, so the delivery that takes the flag sees the value.
    pending[slot].store (true, std::memory_order_release);
    triggerAsyncUpdate();
}

void ParameterAttachment::handleAsyncUpdate()
{
    const juce::ScopedLock scopedLock (lock);

    for (int index = 0; index < numParameters; ++index)
    {
        const auto slot = static_cast<size_t> (index);
        auto expected = true;

        if (pending[slot].compare_exchange_strong (expected, false, std::memory_order_acquire, std::memory_order_relaxed))
            deliver (index, values[slot].load (std::memory_order_relaxed));
    }
}

void ParameterAttachment::deliver (int index, float value)
{
    const juce::ScopedLock scopedLock (lock);
    const auto wasUpdating = updating;
    updating = true;
    valueChanged (index, value);
    updating = wasUpdating;
}

namespace
{
// The float interval as the decimal it was written as (0.1f becomes 0.1, not 0.100000001), so
// the slider's steps from the range's start land on round values such as exactly 0 dB.
double toShortestDouble (float value)
{
    // to_chars and from_chars ignore the locale, which a host may have changed.
    char text[32] {};
    auto parsed = static_cast<double> (value);

    if (const auto written = std::to_chars (std::begin (text), std::end (text), value); written.ec == std::errc())
        std::from_chars (text, written.ptr, parsed);

    return parsed;
}

/** Whether a typed text holds a number for this parameter: a finite one, or minus infinity where
    the parameter's lowest value reads "-INF". The parameter itself answers other non-finite texts
    with its own current value, which must not reach a slider (a two-value slider's labels share
    one parameter's reading).
*/
bool holdsNumberFor (const juce::String& text, const juce::RangedAudioParameter& parameter)
{
    const auto number = readLeadingNumber (text);

    if (! number.has_value())
        return false;

    if (std::isfinite (*number))
        return true;

    return *number < 0.0 && parameter.getText (0.0f, -1).trim().startsWithIgnoreCase ("-inf");
}

/** A text that reads as no finite number gives NaN, or the slider's current value when
    keepValueOnBadText is set, so typing garbage into a box changes nothing. */
void setRangeAndTexts (juce::Slider& slider, juce::RangedAudioParameter& parameter,
                       const juce::NormalisableRange<float>& range, bool keepValueOnBadText)
{
    slider.setRange (range.start, range.end, toShortestDouble (range.interval));
    slider.setSkewFactor (range.skew, false);

    auto* param = &parameter;
    auto* owner = &slider;

    slider.valueFromTextFunction = [range, param, owner, keepValueOnBadText] (const juce::String& text)
    {
        if (holdsNumberFor (text, *param))
        {
            const auto value = static_cast<double> (range.convertFrom0to1 (param->getValueForText (text)));

            if (std::isfinite (value))
                return value;
        }

        return keepValueOnBadText ? owner->getValue() : std::numeric_limits<double>::quiet_NaN();
    };

    slider.textFromValueFunction = [range, param] (double value)
    {
        return param->getText (range.convertTo0to1 (range.snapToLegalValue (static_cast<float> (value))), -1);
    };
}
} // namespace

void ParameterAttachment::initSlider (juce::Slider* slider, const juce::String& parameterID)
{
    auto* parameter = plugin.parameters.getParameter (parameterID);

    if (slider == nullptr || parameter == nullptr)
        return;

    const auto range = plugin.parameters.getParameterRange (parameterID);
    setRangeAndTexts (*slider, *parameter, range, true);
    slider->setDoubleClickReturnValue (true, range.convertFrom0to1 (parameter->getDefaultValue()),
                                       juce::ModifierKeys::altModifier);
}

void ParameterAttachment::initSliderMinMax (juce::Slider* slider, const juce::String& minParameterID,
                                            const juce::String& maxParameterID)
{
    auto* minParameter = plugin.parameters.getParameter (minParameterID);
    auto* maxParameter = plugin.parameters.getParameter (maxParameterID);

    if (slider == nullptr || minParameter == nullptr || maxParameter == nullptr)
        return;

    // Both thumbs share the minimum parameter's range and texts; SliderMinMax refuses a NaN.
    const auto range = plugin.parameters.getParameterRange (minParameterID);
    setRangeAndTexts (*slider, *minParameter, range, false);

    if (auto* minMax = dynamic_cast<SliderMinMax*> (slider))
        minMax->setDefaultMinMax (range.convertFrom0to1 (minParameter->getDefaultValue()),
                                  range.convertFrom0to1 (maxParameter->getDefaultValue()));
}
} // namespace tk::vx
