/*
 * Gives the slider tests synthetic mouse events and a listener that records slider notifications.
 * makeMouseEvent builds a juce::MouseEvent from the desktop's main mouse source with the given
 * position, modifiers and click count, targeted at the component. SliderEvents appends one Event
 * per listener callback, so tests can check the order of start, value and end calls and the values
 * each one saw.
 */
#pragma once

#include "support/WaitUntil.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace tk::vx::test
{
/** A made-up mouse event on a component, as the mouse input source would deliver it. */
inline juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position,
                                        juce::ModifierKeys modifiers, int clicks = 1,
                                        juce::Point<float> downPosition = { -1.0f, -1.0f })
{
    // One timestamp serves as both the event time and the press time.
    const auto now = juce::Time::getCurrentTime();
    // A negative downPosition.x (the default) means the press happened at `position` and the event
    // is not a drag. Otherwise the event counts as dragged whenever the two points differ.
    return { juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now,
             downPosition.x < 0.0f ? position : downPosition, now, clicks, position != downPosition && downPosition.x >= 0.0f };
}

/** Records what a slider tells its listeners, in order. */
struct SliderEvents : juce::Slider::Listener
{
    struct Event
    {
        char kind; // 's'tarted, 'v'alue changed, 'e'nded
        int thumb;
        double min, max;
    };

    void sliderDragStarted (juce::Slider* s) override { record ('s', *s); }
    void sliderValueChanged (juce::Slider* s) override { record ('v', *s); }
    void sliderDragEnded (juce::Slider* s) override { record ('e', *s); }

    void record (char kind, juce::Slider& s)
    {
        // A two-value slider stores its min and max. Any other slider stores its single value in
        // both fields.
        const auto twoValue = s.isTwoValue();
        // getThumbBeingDragged gives -1 when no thumb is held.
        events.push_back ({ kind, s.getThumbBeingDragged(), twoValue ? s.getMinValue() : s.getValue(),
                            twoValue ? s.getMaxValue() : s.getValue() });
    }

    juce::String kinds() const
    {
        // Event kinds joined in order, e.g. "sve" for a start, a value change and an end.
        juce::String text;
        for (const auto& e : events)
            text << juce::String::charToString (e.kind);
        return text;
    }

    std::vector<Event> events;
};
} // namespace tk::vx::test
