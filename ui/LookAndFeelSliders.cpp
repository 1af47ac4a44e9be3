// Linear sliders: track, zero mark, range, round thumbs and floating value boxes.
#include "ui/LookAndFeel_Global.h"

namespace tk::vx
{

void LookAndFeel_Global::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float minSliderPos, float maxSliderPos,
                                           juce::Slider::SliderStyle style, juce::Slider& slider)
{
    juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                            slider);
}

void LookAndFeel_Global::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                                     juce::Slider::SliderStyle style, juce::Slider& slider)
{
    juce::LookAndFeel_V4::drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos,
                                                      maxSliderPos, style, slider);
}

void LookAndFeel_Global::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                float sliderPos, float minSliderPos, float maxSliderPos,
                                                juce::Slider::SliderStyle style, juce::Slider& slider)
{
    juce::LookAndFeel_V4::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                 style, slider);
}

int LookAndFeel_Global::getSliderThumbRadius (juce::Slider& slider)
{
    return juce::LookAndFeel_V4::getSliderThumbRadius (slider);
}

juce::Label* LookAndFeel_Global::createSliderTextBox (juce::Slider& slider)
{
    return juce::LookAndFeel_V4::createSliderTextBox (slider);
}

juce::Slider::SliderLayout LookAndFeel_Global::getSliderLayout (juce::Slider& slider)
{
    return juce::LookAndFeel_V4::getSliderLayout (slider);
}

juce::Rectangle<int> LookAndFeel_Global::getThumbValueBoxBounds (juce::LookAndFeel&, juce::Slider&, double)
{
    return {};
}

juce::Point<int> LookAndFeel_Global::getValueBoxSize (int, int)
{
    return {};
}

void LookAndFeel_Global::drawThumbShape (juce::Graphics&, juce::Slider&, juce::Point<float>, juce::Point<float>)
{
}

void LookAndFeel_Global::drawThumbValueBox (juce::Graphics&, juce::Point<float>, juce::Point<float>,
                                            juce::Point<float>)
{
}

} // namespace tk::vx
