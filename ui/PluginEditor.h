#pragma once

#include "ui/IMainComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tk::vx
{
class LookAndFeel_Global;

/**
    The editor window: it owns one main component, lets it lay itself out at its own design size
    and shows it scaled uniformly to the window, which the user can resize from two thirds to
    twice the design size at the design's aspect ratio.

    All open editors in the process share one LookAndFeel_Global, JUCE's default look and feel
    while any editor is open; the last editor to close resets the default and deletes it.

    Each editor has its own tooltip window, a child of the editor (a plug-in window has no
    desktop of its own), which shows the tooltip of whatever control the mouse rests on.

    Threading: message thread only.
*/
class PluginEditor : public juce::AudioProcessorEditor
{
public:
    /** The processor always passes a null main component and installs one afterwards. */
    PluginEditor (juce::AudioProcessor& processor, IMainComponent* mainComponent);
    ~PluginEditor() override;

    /** Installs (and owns) the main component, deleting the previous one; null leaves the editor
        empty.
    */
    void setMainComponent (IMainComponent* newMainComponent);
    IMainComponent* getMainComponent() const noexcept { return mainComponent.get(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The main component's answer for the control, -1 for none (or without a main component). */
    int getControlParameterIndex (juce::Component& component) override;

private:
    float baseWidth = 0.0f;
    float baseHeight = 0.0f;
    std::unique_ptr<IMainComponent> mainComponent;
    std::unique_ptr<juce::SharedResourcePointer<LookAndFeel_Global>> sharedLookAndFeel;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
} // namespace tk::vx
