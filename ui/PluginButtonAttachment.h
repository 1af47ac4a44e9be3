#pragma once

#include "core/IPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tk::vx
{
/**
    Keeps a toggle button and a parameter in step as JUCE's button attachment does (the button
    follows the parameter; a click sets it inside a change gesture), but begins the click's undo
    step through IPlugin::beginUndoTransaction. JUCE's own attachment begins it on the undo
    manager directly, without the state lock under which a host thread's save records into that
    same undo manager.

    Threading: message thread only; parameter changes made on other threads reach the button on
    the message thread.
*/
class PluginButtonAttachment : private juce::Button::Listener
{
public:
    /** The plug-in, the parameter and the button must outlive the attachment. */
    PluginButtonAttachment (IPlugin& plugin, juce::RangedAudioParameter& parameter, juce::Button& button);
    ~PluginButtonAttachment() override;

private:
    void setValue (float newValue);
    void buttonClicked (juce::Button*) override;

    IPlugin& plugin;
    juce::RangedAudioParameter& parameter;
    juce::Button& button;
    juce::ParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginButtonAttachment)
};
} // namespace tk::vx
