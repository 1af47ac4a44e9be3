#include "ui/PluginEditor.h"

#include "ui/LookAndFeel_Global.h"

namespace tk::vx
{
// Shows one main component at its own design size and scales it to the editor's width by a
// transform, so a resize never lays out its children again. The constructor makes the shared look
// and feel the default and sets a 640 by 480 placeholder size. setMainComponent then takes the
// component's size as the design size and fixes the resize limits and the aspect ratio from it.
// Its resize, and its closing call to resized, apply the scale. The destructor deletes the
// components before the default look and feel may be cleared.
PluginEditor::PluginEditor (juce::AudioProcessor& processor, IMainComponent* newMainComponent)
    : juce::AudioProcessorEditor (processor),
      mainComponent (newMainComponent),
      sharedLookAndFeel (std::make_unique<juce::SharedResourcePointer<LookAndFeel_Global>>())
{
    juce::LookAndFeel::setDefaultLookAndFeel (&sharedLookAndFeel->getObject());
    tooltipWindow = std::make_unique<juce::TooltipWindow> (this);

    baseWidth = 640.0f;
    baseHeight = 480.0f;
    setSize (640, 480);
}

PluginEditor::~PluginEditor()
{
    // Nothing may outlive the shared look and feel.
    mainComponent.reset();
    tooltipWindow.reset();

    // A count of one means this editor holds the last pointer, so the default is cleared before
    // the reset below deletes the object, and no component is left pointing at it.
    if (sharedLookAndFeel->getReferenceCount() == 1)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    sharedLookAndFeel.reset();
}

void PluginEditor::setMainComponent (IMainComponent* newMainComponent)
{
    mainComponent.reset (newMainComponent);

    if (mainComponent != nullptr)
    {
        addAndMakeVisible (*mainComponent);

        baseWidth = (float) mainComponent->getWidth();
        baseHeight = (float) mainComponent->getHeight();

        // A main component without a size gives no limits and no ratio rather than infinities.
        if (baseWidth > 0.0f && baseHeight > 0.0f)
        {
            setResizable (true, true);
            // For a 900 by 600 design the limits are 600 by 400 up to 1800 by 1200, at a fixed
            // ratio of 1.5.
            setResizeLimits ((int) (2.0f * baseWidth / 3.0f), (int) (2.0f * baseHeight / 3.0f),
                             (int) (2.0f * baseWidth), (int) (2.0f * baseHeight));

            if (auto* constrainer = getConstrainer())
                constrainer->setFixedAspectRatio ((double) (baseWidth / baseHeight));

            setSize ((int) baseWidth, (int) baseHeight);
        }
    }

    // Needed when the size above is unchanged or skipped, since setSize then does not call
    // resized.
    resized();
}

void PluginEditor::paint (juce::Graphics&)
{
}

void PluginEditor::resized()
{
    if (mainComponent == nullptr)
        return;

    if (getWidth() <= 0 || baseWidth <= 0.0f)
    {
        mainComponent->setTransform (juce::AffineTransform::scale (1.0f));
    }
    else
    {
        // The scale follows the width alone; the fixed ratio keeps the height in step. A 1350 wide
        // window over a 900 wide design gives 1.5.
        const auto scale = (float) getWidth() / baseWidth;

        if (scale > 0.0f)
            mainComponent->setTransform (juce::AffineTransform::scale (scale));
    }

    // The bounds keep the design size, and the transform alone does the scaling.
    mainComponent->setBounds (0, 0, mainComponent->getWidth(), mainComponent->getHeight());
}

int PluginEditor::getControlParameterIndex (juce::Component& component)
{
    if (mainComponent == nullptr)
        return -1;

    // Any negative answer becomes -1.
    return juce::jmax (-1, mainComponent->parameterIndexForComponent (component));
}
} // namespace tk::vx
