#pragma once

#include "engine/QuorvendaAudioProcessor.h"
#include "engine/QuorvendaParameters.h"
#include "ui/ParameterAttachment.h"
#include "ui/VUSliderdB.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace tk::vx::quorvenda::component
{
/**
    One channel strip: the channel letter, a gain fader in dB with the channel's meter behind it,
    and a mute button. Channels: 0 left, 1 center, 2 right. The fader edits the channel's gain and
    the button its mute through the processor's linked edits, so with "Link LR Mutes" on the left
    and right strips move together; each drag or click is one undo step, and the strip ends
    exactly the gestures the linked edit began.

    Threading: message thread only; parameter changes from other threads arrive through
    ParameterAttachment. The main component writes the meter levels from its timer.
*/
class VUFader : public juce::Component,
                public juce::Slider::Listener,
                public juce::Button::Listener,
                public ParameterAttachment,
                public QuorvendaParameters
{
public:
    VUFader (QuorvendaAudioProcessor& processor, int channel);
    ~VUFader() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void valueChanged (int parameterIndex, float value) override;

    VUSliderdB& getFader() const noexcept { return *fader; }
    juce::Label& getChannelLabel() const noexcept { return *channelLabel; }
    juce::TextButton& getMuteButton() const noexcept { return *muteButton; }
    int getChannel() const noexcept { return channel; }

private:
    int muteIndex() const noexcept { return 7 + channel; }
    int gainIndex() const noexcept { return 11 + channel; }

    QuorvendaAudioProcessor& processor;
    const int channel;
    /** True from this strip's drag start to its end. */
    bool dragInProgress = false;
    std::unique_ptr<VUSliderdB> fader;
    std::unique_ptr<juce::Label> channelLabel;
    std::unique_ptr<juce::TextButton> muteButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUFader)
};
} // namespace tk::vx::quorvenda::component
