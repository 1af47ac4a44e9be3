#include "ui/PluginButtonAttachment.h"

namespace tk::vx
{
PluginButtonAttachment::PluginButtonAttachment (IPlugin& pluginToUse, juce::RangedAudioParameter& parameterToUse,
                                                juce::Button& buttonToUse)
    : plugin (pluginToUse)
    , parameter (parameterToUse)
    , button (buttonToUse)
    ,
    // No undo manager: the click begins its undo step through the plug-in, under the state lock.
    attachment (
        parameterToUse, [this] (float value)
        { setValue (value); },
        nullptr)
{
    attachment.sendInitialUpdate();
    button.addListener (this);
}

PluginButtonAttachment::~PluginButtonAttachment()
{
    button.removeListener (this);
}

void PluginButtonAttachment::setValue (float newValue)
{
    const juce::ScopedValueSetter<bool> settingFromParameter (ignoreCallbacks, true);
    button.setToggleState (newValue >= 0.5f, juce::sendNotificationSync);
}

void PluginButtonAttachment::buttonClicked (juce::Button*)
{
    if (ignoreCallbacks)
        return;

    const auto newValue = button.getToggleState() ? 1.0f : 0.0f;

    // Like JUCE's attachment, only a click that changes the parameter opens a step.
    if (parameter.getValue() != parameter.convertTo0to1 (newValue))
        plugin.beginUndoTransaction();

    attachment.setValueAsCompleteGesture (newValue);
}
} // namespace tk::vx
