#pragma once

#include <juce_core/juce_core.h>

namespace tk::vx
{
/**
    The dB scale of the gain sliders: a juce::NormalisableRange<float> whose travel from 0 to 1 is
    shared equally among the segments between neighbouring breakpoints, each segment linear in dB.

    The product defines and fills RangedB::breakpoints during static initialisation (at least two
    entries, strictly ascending, in dB) and never changes it afterwards.

    Threading: the range's conversions only read the static table, so they run on any thread
    without locking or allocating.
*/
class RangedB
{
public:
    /** The dB breakpoints, ascending. Declared here, defined and filled by the product. */
    static juce::Array<float> breakpoints;

    /** From the first to the last breakpoint, interval 0.1, skew 1. The range's conversions read
        the table at every call rather than a copy of it. */
    juce::NormalisableRange<float> createNormalisableRange() const;

private:
    /** Proportion 0..1 to dB. */
    static float proportionToDecibels (float proportion) noexcept;

    /** dB to proportion 0..1. */
    static float decibelsToProportion (float decibels) noexcept;
};
} // namespace tk::vx
