#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace tk::vx::quorvenda
{
/**
    The product's parameter table: IDs and defaults in index order, the value-to-text formats, and
    the one function that creates the 14 parameters in that order.

    The class has no instance state; the processor and the editor components derive from it to
    reach the tables by their short names. The index order is the one hosts, the audio path and
    the editor address parameters by, so it never changes.

    Threading: the tables are filled during static initialisation and only read afterwards; the
    text functions keep no state. All of them may be used from any thread.
*/
class QuorvendaParameters
{
public:
    static constexpr int numParameters = 14;

    /** Parameter IDs in index order. */
    static juce::StringArray parameterIDs;

    /** Default raw values (in each parameter's own unit) in index order. */
    static juce::Array<float> defaultValues;

    /** The raw value a parameter plays as: its default when the value is no finite number (a
        host may send NaN). */
    static float playableValue (int index, float rawValue) noexcept
    {
        return std::isfinite (rawValue) || !juce::isPositiveAndBelow (index, numParameters) ? rawValue : defaultValues.getUnchecked (index);
    }

    /** Creates the 14 parameters in index order in the given tree. */
    static void addParametersTo (juce::AudioProcessorValueTreeState& tree);

    //==============================================================================
    // Value-to-text, each from a raw value.
    static juce::String prominenceToText (float value);
    static juce::String levelTrimToText (float value);
    static juce::String widthToText (float value);
    static juce::String frequencyToText (float value);
    static juce::String slopeToText (float value);
    static juce::String muteToText (float value);
    static juce::String linkToText (float value);
    static juce::String gainToText (float value);

    //==============================================================================
    // Text-to-value, each giving a raw value. A text that reads as no finite number gives NaN,
    // and the parameters then keep their value.

    /** The number a text starts with ("+1.50 dB" is 1.5). */
    static float numberFromText (const juce::String& text);

    /** "-INF dB" is the lowest gain; other texts are read as numbers. */
    static float gainFromText (const juce::String& text);

    /** Reads "1.50 kHz" and "2k" as kHz, anything else as Hz ("20 Hz", "440"). */
    static float frequencyFromText (const juce::String& text);

    /** "Mute" is 1 and "Pass" is 0; other texts are read as numbers. */
    static float muteFromText (const juce::String& text);

    /** "Linked" is 1 and "Not Linked" is 0; other texts are read as numbers. */
    static float linkFromText (const juce::String& text);
};
} // namespace tk::vx::quorvenda
