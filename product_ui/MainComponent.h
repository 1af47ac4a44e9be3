#pragma once

#include "engine/QuorvendaAudioProcessor.h"
#include "engine/QuorvendaParameters.h"
#include "product_ui/CenterBandpass.h"
#include "product_ui/VUFader.h"
#include "product_ui/VerticalSlider.h"
#include "ui/IMainComponent.h"
#include "ui/PluginButtonAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

namespace tk::vx::quorvenda
{
/**
    The product's editor content, 725 x 625: the prominence and trim sliders on the left; the
    three channel faders, the width slider and the band-pass panel on the right; the link button
    under the center fader, joined to the left and right faders by two connectors.

    It tells hosts which parameter a control stands for, and copies the meters' held values into
    the faders on every tick of the base's timer, repainting a fader only when they changed.

    Threading: message thread only. The meters' held values are read without a lock.
*/
class MainComponent : public IMainComponent,
                      public QuorvendaParameters,
                      public juce::Button::Listener
{
public:
    explicit MainComponent (QuorvendaAudioProcessor& processor);
    ~MainComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    int parameterIndexForComponent (juce::Component& component) override;
    void updateMeters() override;

    /** The link button's value travels through its attachment. */
    void buttonClicked (juce::Button* button) override;

    /** The mouse's position on the screen, read to tell the band-pass thumbs apart. */
    std::function<juce::Point<float>()> mouseScreenPosition = []
    { return juce::Desktop::getMousePosition().toFloat(); };

    // The children, for hosts' and tests' inspection.
    component::VerticalSlider& getProminenceSlider() const noexcept { return *prominenceSlider; }
    component::VerticalSlider& getLevelTrimSlider() const noexcept { return *levelTrimSlider; }
    component::VerticalSlider& getWidthSlider() const noexcept { return *widthSlider; }
    /** Channel 0 left, 1 center, 2 right. */
    component::VUFader& getFader (int channel) const noexcept;
    component::CenterBandpass& getBandpassPanel() const noexcept { return *bandpassPanel; }
    juce::DrawableButton& getLinkButton() const noexcept { return *linkButton; }
    juce::Rectangle<float> getLeftArea() const noexcept { return leftArea; }
    juce::Rectangle<float> getRightArea() const noexcept { return rightArea; }

private:
    void layOutRightArea();
    void paintLinkConnectors (juce::Graphics& g) const;
    int bandpassThumbIndex() const;

    QuorvendaAudioProcessor& processor;
    std::unique_ptr<PluginButtonAttachment> linkButtonAttachment;
    juce::Rectangle<float> leftArea, rightArea;
    std::unique_ptr<component::VerticalSlider> prominenceSlider, levelTrimSlider, widthSlider;
    std::unique_ptr<component::VUFader> faderL, faderC, faderR;
    std::unique_ptr<component::CenterBandpass> bandpassPanel;
    std::unique_ptr<juce::DrawableButton> linkButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
} // namespace tk::vx::quorvenda
