/*
 * Builds the arrow drawables: a shared helper strokes a three-point open path in white, and each
 * constructor only chooses the points.
 */
#include "ui/Shapes.h"

namespace tk::vx::Shapes
{
namespace
{
void makeChevron (juce::DrawablePath& drawable, juce::Point<float> start, juce::Point<float> tip, juce::Point<float> end)
{
    juce::Path path;
    path.startNewSubPath (start);
    path.lineTo (tip);
    path.lineTo (end);

    drawable.setPath (path);
    drawable.setStrokeType (juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    drawable.setStrokeFill (juce::Colours::white);
}
} // namespace

LeftArrow::LeftArrow()
{
    makeChevron (*this, { 10.0f, 0.0f }, { 0.0f, 10.0f }, { 10.0f, 20.0f });
}

RightArrow::RightArrow()
{
    // The points are mirrored: with the tip at x 10, the chevron points right.
    makeChevron (*this, { 0.0f, 0.0f }, { 10.0f, 10.0f }, { 0.0f, 20.0f });
}
} // namespace tk::vx::Shapes
