/*
 * Builds the editor's main content: three parameter sliders, the L, C and R faders, the band-pass
 * panel and a link toggle attached to the link parameter. resized divides the content into a left
 * and a right area in proportion 525 to 1040 and lays out each with FlexBox. paint draws both
 * areas and the connectors from the link button to the outer faders, so it depends on the bounds
 * resized last set. parameterIndexForComponent maps a child back to a parameter index, and
 * updateMeters copies the processor's held meter values into the faders, repainting only those
 * that changed.
 */
#include "product_ui/MainComponent.h"

#include "product_ui/ProductGradient.h"
#include "ui/LookAndFeel_Global.h"

#include <BinaryData.h>

#include <cmath>

namespace tk::vx::quorvenda
{
namespace
{
    // The size the constructor sets.
    constexpr int baseWidth = 725, baseHeight = 625;

    bool holds (const juce::Component* owner, const juce::Component& c)
    {
        // owner must not be null; a component counts as held by itself.
        return owner == &c || owner->isParentOf (&c);
    }

    /** A meter value that is not finite shows as silence, and stays equal to itself. */
    float displayableLevel (float level)
    {
        // Infinities become 0 as well.
        return std::isfinite (level) ? level : 0.0f;
    }
} // namespace

MainComponent::MainComponent (QuorvendaAudioProcessor& processorToUse)
    : IMainComponent (processorToUse)
    , processor (processorToUse)
{
    // The shared look and feel: the product's colours for every slider drawn with it.
    auto& lookAndFeel = getLookAndFeel();
    lookAndFeel.setColour (juce::Slider::thumbColourId, productGradient[1]);

    // Only a LookAndFeel_Global gets the gradient, running from productGradient[0] at x 0 to
    // productGradient[1] at x 1.
    if (auto* global = dynamic_cast<LookAndFeel_Global*> (&lookAndFeel))
        global->gradient = juce::ColourGradient (productGradient[0], 0.0f, 0.0f, productGradient[1], 1.0f, 0.0f, false);

    auto makeSlider = [this] (int index, const char* name)
    {
        // Slider indices 0, 1 and 2 are the ones parameterIndexForComponent returns for these
        // sliders.
        auto slider = std::make_unique<component::VerticalSlider> (processor, parameterIDs[index]);
        addAndMakeVisible (*slider);
        slider->setName (name);
        return slider;
    };

    prominenceSlider = makeSlider (0, "center prominence slider");
    levelTrimSlider = makeSlider (1, "level trim slider");
    widthSlider = makeSlider (2, "center width slider");

    auto makeFader = [this] (int channel, const char* name)
    {
        // Channels 0, 1 and 2 are L, C and R, the order getFader relies on.
        auto fader = std::make_unique<component::VUFader> (processor, channel);
        addAndMakeVisible (*fader);
        fader->setName (name);
        return fader;
    };

    faderL = makeFader (0, "VU fader L");
    faderC = makeFader (1, "VU fader C");
    faderR = makeFader (2, "VU fader R");

    bandpassPanel = std::make_unique<component::CenterBandpass> (processor);
    addAndMakeVisible (*bandpassPanel);
    bandpassPanel->setName ("center bandpass component");

    juce::DrawableImage linkIcon (juce::ImageCache::getFromMemory (BinaryData::link_png, BinaryData::link_pngSize));

    linkButton = std::make_unique<juce::DrawableButton> ("link button", juce::DrawableButton::ImageOnButtonBackground);
    addAndMakeVisible (*linkButton);
    linkButton->setButtonText (juce::translate ("Link Mute"));
    linkButton->addListener (this);
    linkButton->setImages (&linkIcon);
    linkButton->setSize (40, 20);
    linkButton->setClickingTogglesState (true);
    // Toggles on mouse-down instead of on release.
    linkButton->setTriggeredOnMouseDown (true);

    // Without a link parameter the button stays unattached and toggles only itself.
    if (auto* link = processor.parameters.getParameter (parameterIDs[QuorvendaAudioProcessor::linkIndex]))
        linkButtonAttachment = std::make_unique<PluginButtonAttachment> (processor, *link, *linkButton);

    // Setting the size lays everything out through resized.
    setSize (baseWidth, baseHeight);
}

MainComponent::~MainComponent()
{
    // The attachment unregisters itself from the button, so it goes first.
    linkButtonAttachment.reset();
    prominenceSlider.reset();
    levelTrimSlider.reset();
    widthSlider.reset();
    faderL.reset();
    faderC.reset();
    faderR.reset();
    bandpassPanel.reset();
    linkButton.reset();
}

component::VUFader& MainComponent::getFader (int channel) const noexcept
{
    // Any channel other than 0 or 1 gives the right fader.
    return channel == 0 ? *faderL : channel == 1 ? *faderC
                                                 : *faderR;
}

//==============================================================================
void MainComponent::resized()
{
    IMainComponent::resized();

    const auto w = (float) getWidth(), h = (float) getHeight();
    // The content starts 60 pixels down with a 4-pixel inset; 725 by 625 gives (4, 60, 717, 561).
    const juce::Rectangle<float> content (4.0f, 60.0f, juce::jmax (w - 8.0f, 0.0f), juce::jmax (juce::jmax (h - 56.0f, 0.0f) - 8.0f, 0.0f));

    juce::FlexBox areas;
    areas.flexDirection = juce::FlexBox::Direction::row;
    areas.justifyContent = juce::FlexBox::JustifyContent::spaceBetween;
    // Zero basis and grow factors 525 and 1040: of the 701 pixels left after the margins, the left
    // area gets about 235 and the right about 466.
    areas.items.add (juce::FlexItem().withFlex (525.0f, 1.0f).withMargin (4.0f));
    areas.items.add (juce::FlexItem().withFlex (1040.0f, 1.0f).withMargin (4.0f));
    areas.performLayout (content);
    // Kept for paint and layOutRightArea, which read them later.
    leftArea = areas.items[0].currentBounds;
    rightArea = areas.items[1].currentBounds;

    juce::FlexBox left;
    left.flexDirection = juce::FlexBox::Direction::row;
    left.justifyContent = juce::FlexBox::JustifyContent::spaceAround;
    // Equal grow factors split the left area evenly between the two sliders.
    left.items.add (juce::FlexItem (*prominenceSlider).withFlex (1.0f, 1.0f).withMargin (8.0f));
    left.items.add (juce::FlexItem (*levelTrimSlider).withFlex (1.0f, 1.0f).withMargin (8.0f));
    left.performLayout (leftArea);

    layOutRightArea();
}

void MainComponent::layOutRightArea()
{
    const auto area = rightArea;
    // The panel takes the bottom 150 pixels, or all of a shorter area; at the base size the area
    // is 553 high, leaving 403 for the row.
    const auto bandpassHeight = juce::jmin (area.getHeight(), 150.0f);
    const auto rowHeight = area.getHeight() - bandpassHeight;

    juce::FlexBox row;
    row.flexDirection = juce::FlexBox::Direction::row;
    row.alignContent = juce::FlexBox::AlignContent::flexStart;
    row.alignItems = juce::FlexBox::AlignItems::flexStart;
    row.justifyContent = juce::FlexBox::JustifyContent::spaceAround;

    for (auto* fader : {faderL.get(), faderC.get(), faderR.get()})
        row.items.add (juce::FlexItem (0.0f, rowHeight - 60.0f, *fader).withFlex (1.0f, 1.0f).withMargin (8.0f));

    // The width slider keeps 80 pixels and does not grow.
    row.items.add (juce::FlexItem (*widthSlider).withFlex (0.0f, 1.0f).withWidth (80.0f).withMargin (8.0f));
    row.performLayout (juce::Rectangle<float> (area.getX(), area.getY(), area.getWidth(), rowHeight));

    // Whatever height the row gave it, the width slider ends 16 pixels above the panel.
    widthSlider->setSize (widthSlider->getWidth(), juce::roundToInt (rowHeight - 16.0f));

    // Inset 8 pixels on every side of the bottom band, clamped at zero.
    bandpassPanel->setBounds (juce::roundToInt (area.getX()) + 8,
                              juce::roundToInt (area.getY() + rowHeight) + 8,
                              juce::jmax (juce::roundToInt (area.getWidth()) - 16, 0),
                              juce::jmax (juce::roundToInt (bandpassHeight) - 16, 0));

    const auto centre = faderC->getBounds();
    // A 31 by 21 button centred under the centre fader, 22 pixels below it; paintLinkConnectors
    // starts from these bounds.
    linkButton->setBounds (centre.getX() + centre.getWidth() / 2 - 15, centre.getBottom() + 22, 31, 21);
}

//==============================================================================
void MainComponent::paint (juce::Graphics& g)
{
    IMainComponent::paint (g);

    // Alpha 0x4C darkens both areas by about 30 percent.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4C));
    g.fillRoundedRectangle (leftArea, 5.0f);
    g.fillRoundedRectangle (rightArea, 5.0f);

    paintLinkConnectors (g);
}

void MainComponent::paintLinkConnectors (juce::Graphics& g) const
{
    const auto button = linkButton->getBounds();
    const auto bx = (float) button.getX();
    const auto by = (float) (button.getY() + button.getHeight() / 2);
    const auto bRight = (float) button.getRight();

    const auto left = faderL->getBounds();
    const auto right = faderR->getBounds();
    const auto lx = (float) (left.getX() + left.getWidth() / 2), lBottom = (float) left.getBottom();
    const auto rx = (float) (right.getX() + right.getWidth() / 2), rBottom = (float) right.getBottom();

    // From the button's left edge leftwards, a quarter turn upwards, and up to below the fader.
    juce::Path leftConnector;
    leftConnector.startNewSubPath (bx, by);
    leftConnector.addLineSegment ({bx, by, lx + 8.0f, by}, 0.0f);
    // JUCE measures angles clockwise from twelve o'clock, so pi to 1.5 pi runs from the bottom of
    // the circle to its left: from (lx + 8, by) to (lx, by - 8).
    leftConnector.addCentredArc (lx + 8.0f, by - 8.0f, 8.0f, 8.0f, 0.0f, juce::MathConstants<float>::pi,
                                 juce::MathConstants<float>::pi * 1.5f, false);
    leftConnector.addLineSegment ({lx, by - 8.0f, lx, lBottom + 12.0f}, 0.0f);

    // The right one mirrors the left about the button's centre.
    auto rightConnector = leftConnector;
    // x becomes bx + bRight - x, a reflection about the vertical line through the button's centre.
    rightConnector.applyTransform (juce::AffineTransform (-1.0f, 0.0f, bx + bRight, 0.0f, 1.0f, 0.0f));

    g.setColour (juce::Colours::white);
    const juce::PathStrokeType stroke (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    g.strokePath (leftConnector, stroke);
    g.strokePath (rightConnector, stroke);

    // Dots of radius 3 where each connector ends, 12 pixels below its fader.
    g.fillEllipse (lx - 3.0f, lBottom + 12.0f - 3.0f, 6.0f, 6.0f);
    g.fillEllipse (rx - 3.0f, rBottom + 12.0f - 3.0f, 6.0f, 6.0f);
}

//==============================================================================
int MainComponent::parameterIndexForComponent (juce::Component& c)
{
    // Indices: 0 to 2 for the sliders, 11 to 13 for the faders' sliders, 7 to 9 for the mute
    // buttons, 3 or 5 for the band-pass slider, 4 or 6 for slope buttons, and -1 for any other
    // part of a fader or the panel.
    if (holds (prominenceSlider.get(), c))
        return 0;
    if (holds (levelTrimSlider.get(), c))
        return 1;
    if (holds (widthSlider.get(), c))
        return 2;

    for (int channel = 0; channel < 3; ++channel)
    {
        auto& fader = getFader (channel);

        if (fader.isParentOf (&c))
        {
            if (holds (&fader.getFader(), c))
                return 11 + channel;
            if (&c == &fader.getMuteButton())
                return 7 + channel;
            return -1;
        }
    }

    if (bandpassPanel->isParentOf (&c))
    {
        if (holds (&bandpassPanel->getSlider(), c))
            return bandpassThumbIndex();

        for (const auto slopeIndex : {4, 6})
            for (auto* button : bandpassPanel->getSlopeButtons (slopeIndex))
                if (&c == button)
                    return slopeIndex;
        return -1;
    }

    if (holds (linkButton.get(), c))
        return QuorvendaAudioProcessor::linkIndex;

    return -1;
}

int MainComponent::bandpassThumbIndex() const
{
    auto& slider = bandpassPanel->getSlider();
    auto* minLabel = slider.getMinLabel();
    auto* maxLabel = slider.getMaxLabel();

    // Without both labels the low frequency is taken.
    if (minLabel == nullptr || maxLabel == nullptr)
        return 3;

    // The labels sit beside their thumbs; compared where the slider is, whatever the scale.
    const auto threshold = (minLabel->getX() + maxLabel->getX()) / 2;
    // Labels at x 100 and 300 put the threshold at 200; a mouse at 250 picks the high frequency,
    // 5.
    const auto mouseX = juce::roundToInt (slider.getLocalPoint (nullptr, mouseScreenPosition()).x);
    return mouseX >= threshold ? 5 : 3;
}

void MainComponent::updateMeters()
{
    for (int channel = 0; channel < 3; ++channel)
    {
        const auto& loudnessMeter = processor.ebuMeters[(size_t) channel];
        const auto& peakMeter = processor.peakMeters[(size_t) channel];
        // A missing meter reads as silence.
        const auto loudness = displayableLevel (loudnessMeter != nullptr ? loudnessMeter->getHeldValue() : 0.0f);
        const auto peak = displayableLevel (peakMeter != nullptr ? peakMeter->getHeldValue() : 0.0f);

        auto& slider = getFader (channel).getFader();
        // Compared before being stored, so a fader repaints only when its values moved.
        const bool changed = slider.loudnessLevel != loudness || slider.peakLevel != peak;
        slider.loudnessLevel = loudness;
        slider.peakLevel = peak;

        if (changed)
            slider.repaint();
    }
}

// The link button's state reaches the parameter through its attachment, so nothing is done here.
void MainComponent::buttonClicked (juce::Button*) {}
} // namespace tk::vx::quorvenda
