#pragma once

#include "core/IPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace tk::vx
{
/**
    Mix-in through which an editor component follows chosen parameters of the plug-in.

    Changes arrive on whatever thread made them. On the message thread they are delivered at once;
    elsewhere the value is stored and a flag raised, and the message thread later delivers the
    newest value of each flagged parameter, in ascending parameter index, one call each.
    Deliveries call valueChanged with `updating` set and `lock` held, so a component's own control
    callbacks (which take `lock` and check `updating`) do not write the value back.

    Attach parameters in the derived constructor's body: attaching delivers the current value at
    once through the virtual valueChanged, so the controls it moves must already exist. Call
    detachParameters first thing in the most-derived destructor: until it returns, another thread
    may be calling parameterChanged on this object.

    Threading: parameterChanged runs on any thread; off the message thread it takes no lock and
    allocates nothing. Everything else is message thread only.
*/
class ParameterAttachment : public juce::AudioProcessorValueTreeState::Listener,
                            public juce::AsyncUpdater
{
public:
    /** The plug-in must outlive the attachment and own all its parameters already. */
    explicit ParameterAttachment (IPlugin& plugin);
    ~ParameterAttachment() override;

    /** Starts following a parameter and delivers its current value. Unknown IDs are ignored. */
    void attachParameter (const juce::String& parameterID);

    /** The parameter tree's callback, on any thread. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    /** Delivers the pending values, on the message thread. */
    void handleAsyncUpdate() override;

    /** A parameter's new unnormalised value, on the message thread, with `updating` set and
        `lock` held. Several changes before a delivery arrive as one call with the last value. */
    virtual void valueChanged (int parameterIndex, float value) = 0;

    /** Gives a slider the parameter's range, interval, skew, texts and default (double-click or
        Alt-click). Does nothing for an unknown ID. The slider's value is not set. */
    void initSlider (juce::Slider* slider, const juce::String& parameterID);

    /** Gives a two-value slider the minimum parameter's range, interval, skew and texts (for both
        thumbs), and a SliderMinMax the two parameters' defaults. Does nothing unless both IDs
        name parameters. The thumbs are not set. */
    void initSliderMinMax (juce::Slider* slider, const juce::String& minParameterID, const juce::String& maxParameterID);

    const juce::StringArray& getAttachedIDs() const noexcept { return attachedIDs; }
    bool isUpdating() const noexcept { return updating; }

protected:
    /** Stops following every parameter and withdraws a pending delivery. Once it returns, no
        callback runs or arrives on any thread, so the most-derived destructor calls it before
        any of its members or overrides are destroyed. */
    void detachParameters();

    IPlugin& plugin;
    /** True while a delivery runs (message thread only). */
    bool updating = false;
    /** Held around every delivery; derived control callbacks take it too. Recursive. */
    juce::CriticalSection lock;
    juce::StringArray attachedIDs;

private:
    void deliver (int index, float value);

    const int numParameters;
    std::unique_ptr<std::atomic<float>[]> values;
    std::unique_ptr<std::atomic<bool>[]> pending;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterAttachment)
};
} // namespace tk::vx
