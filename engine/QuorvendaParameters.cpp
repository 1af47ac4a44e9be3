/*
 * Defines the parameter tables and text conversions declared in the header, and builds the 14
 * parameters of the tree from one table of rows. A parameter's display text comes from its
 * value-to-text function, and typed text goes back through its text-to-value function. Any text
 * that yields NaN becomes the parameter's current value in the callback set up in addParametersTo,
 * so an unreadable entry changes nothing. The IDs, defaults and rows share one index order and
 * must be edited together.
 */
#include "engine/QuorvendaParameters.h"

#include "core/NumberText.h"
#include "core/RangedB.h"

#include <cmath>
#include <limits>
#include <memory>

namespace tk::vx
{
namespace quorvenda
{
// Filled in this order during static initialisation, before any processor exists.
juce::StringArray QuorvendaParameters::parameterIDs {
    "Center Prominence",
    "Level Trim",
    "Center Width",
    "Center Bandpass Low",
    "Center Bandpass Low Slope",
    "Center Bandpass High",
    "Center Bandpass High Slope",
    "Mute Left",
    "Mute Center",
    "Mute Right",
    "Link LR Mutes",
    "Left Gain",
    "Center Gain",
    "Right Gain",
};

// Raw defaults, one per ID above: the bandpass edges sit at the ends of their 20 Hz to 20 kHz
// range, both slopes at -12 dB/oct, every mute off and linking on.
juce::Array<float> QuorvendaParameters::defaultValues { 0.0f, 0.0f, 0.0f, 20.0f, -12.0f, 20000.0f, -12.0f,
                                                        0.0f, 0.0f, 0.0f, 1.0f,   0.0f, 0.0f,     0.0f };
} // namespace quorvenda

juce::Array<float> RangedB::breakpoints { -100.0f, -48.0f, -24.0f, -12.0f, -6.0f, -3.0f, 0.0f, 6.0f, 12.0f };

namespace quorvenda
{
namespace
{
juce::String signedFixed (float value, int decimals)
{
    // Only positive values gain a "+": 1.5 with two decimals reads "+1.50", zero stays "0.00", and
    // negatives keep the sign the number text already carries.
    return (value > 0.0f ? "+" : "") + juce::String (value, decimals);
}

/** Compares a typed text with one of the parameter's own words, ignoring case and outer spaces. */
bool isWord (const juce::String& text, const char* word)
{
    // Trimming first lets " mute " match, and the whole text must equal the word, so "Muted" does
    // not.
    return text.trim().equalsIgnoreCase (word);
}

/** The number a typed text starts with, NaN when it is no finite number ("nan", "inf", or beyond
    the range of a double), read without JUCE's reader, which overflows on long exponents.
*/
float finiteNumberIn (const juce::String& text)
{
    const auto number = readLeadingNumber (text);
    // The cast comes before the check, so a value such as 1e39, which a double holds but a float
    // does not, becomes infinite and gives NaN.
    return number.has_value() && std::isfinite ((float) *number) ? (float) *number : std::numeric_limits<float>::quiet_NaN();
}

} // namespace

juce::String QuorvendaParameters::prominenceToText (float value) { return signedFixed (value, 2); }

juce::String QuorvendaParameters::levelTrimToText (float value) { return signedFixed (value, 1); }

juce::String QuorvendaParameters::widthToText (float value)
{
    // Rounds to the nearest integer under the current rounding mode, so -37.6 shows as "-38".
    return juce::String::formatted ("%d", (int) std::lrint (value));
}

juce::String QuorvendaParameters::frequencyToText (float value)
{
    const float kiloHertz = value / 1000.0f;

    // 12345 Hz gives "12.3 kHz" and 1500 Hz gives "1.50 kHz"; exactly 1000 Hz fails the strict
    // test below and stays in Hz.
    if (value >= 10000.0f)
        return juce::String::formatted ("%.1f kHz", (double) kiloHertz);

    if (value > 1000.0f)
        return juce::String::formatted ("%.2f kHz", (double) kiloHertz);

    return juce::String (value) + " Hz";
}

juce::String QuorvendaParameters::slopeToText (float value)
{
    return juce::String::formatted ("%1.0f", (double) value);
}

juce::String QuorvendaParameters::muteToText (float value) { return value >= 0.5f ? "Mute" : "Pass"; }

juce::String QuorvendaParameters::linkToText (float value) { return value >= 0.5f ? "Linked" : "Not Linked"; }

juce::String QuorvendaParameters::gainToText (float value)
{
    // Reads the value as decibels with one decimal; values at or below -100 print as the library's
    // minus-infinity text with a dB suffix, which gainFromText reads back as -100.
    return juce::Decibels::toString (value, 1, -100.0f, true, {});
}

float QuorvendaParameters::frequencyFromText (const juce::String& text)
{
    const auto trimmed = text.trim();
    // Stripping leading digits, signs, points and spaces leaves the unit: "2k" leaves "k" and
    // gives 2000, while "440" leaves nothing and stays 440. NaN times 1000 stays NaN.
    const auto unit = trimmed.trimCharactersAtStart ("0123456789.+- ");
    const auto number = finiteNumberIn (trimmed);
    return unit.startsWithIgnoreCase ("k") ? number * 1000.0f : number;
}

float QuorvendaParameters::muteFromText (const juce::String& text)
{
    if (isWord (text, "Mute"))
        return 1.0f;

    if (isWord (text, "Pass"))
        return 0.0f;

    return finiteNumberIn (text);
}

float QuorvendaParameters::linkFromText (const juce::String& text)
{
    if (isWord (text, "Linked"))
        return 1.0f;

    if (isWord (text, "Not Linked"))
        return 0.0f;

    return finiteNumberIn (text);
}

float QuorvendaParameters::numberFromText (const juce::String& text)
{
    return finiteNumberIn (text);
}

float QuorvendaParameters::gainFromText (const juce::String& text)
{
    // "-INF dB" is the gain's own text for its lowest value.
    return text.trim().startsWithIgnoreCase ("-inf") ? RangedB::breakpoints.getFirst() : finiteNumberIn (text);
}

void QuorvendaParameters::addParametersTo (juce::AudioProcessorValueTreeState& tree)
{
    using Range = juce::NormalisableRange<float>;
    using ToText = juce::String (*) (float);
    using FromText = float (*) (const juce::String&);

    // One row per parameter, in index order: display name, label, range, both text functions and
    // whether the host sees it as stepped.
    struct Row
    {
        const char* name;
        const char* label;
        Range range;
        ToText toText;
        FromText fromText;
        bool discrete;
    };

    // Steps of 1 Hz; a skew below 1 gives the low frequencies more of the control's travel.
    const Range frequencyRange { 20.0f, 20000.0f, 1.0f, 0.4f };
    // Three legal values, -18, -12 and -6 dB/oct, hence discrete.
    const Range slopeRange { -18.0f, -6.0f, 6.0f };
    // The mutes and the link are two-step switches, 0 and 1, though not flagged as boolean.
    const Range switchRange { 0.0f, 1.0f, 1.0f };
    const Range gainRange = RangedB().createNormalisableRange();

    // Some display names differ from their IDs, such as "BP Low" for "Center Bandpass Low"; the ID
    // comes from parameterIDs.
    const Row rows[numParameters] {
        { "Center Prominence", "dB", { -9.0f, 9.0f, 0.01f }, prominenceToText, numberFromText, false },
        { "Level Trim", "dB", { -9.0f, 9.0f, 0.1f }, levelTrimToText, numberFromText, false },
        { "Center Channel Width", "", { -100.0f, 100.0f, 1.0f }, widthToText, numberFromText, false },
        { "BP Low", "", frequencyRange, frequencyToText, frequencyFromText, false },
        { "BP Low Slope", "dB/oct", slopeRange, slopeToText, numberFromText, true },
        { "BP High", "", frequencyRange, frequencyToText, frequencyFromText, false },
        { "BP High Slope", "dB/oct", slopeRange, slopeToText, numberFromText, true },
        { "Mute Left", "", switchRange, muteToText, muteFromText, true },
        { "Mute Center", "", switchRange, muteToText, muteFromText, true },
        { "Mute Right", "", switchRange, muteToText, muteFromText, true },
        { "Link LR Mutes", "", switchRange, linkToText, linkFromText, true },
        { "Left Gain", "", gainRange, gainToText, gainFromText, false },
        { "Center Gain", "", gainRange, gainToText, gainFromText, false },
        { "Right Gain", "", gainRange, gainToText, gainFromText, false },
    };

    for (int index = 0; index < numParameters; ++index)
    {
        const auto& row = rows[index];
        const auto toText = row.toText;

        auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                              .withLabel (row.label)
                              .withStringFromValueFunction ([toText] (float value, int) { return toText (value); })
                              .withMeta (false)
                              .withAutomatable (true)
                              .withDiscrete (row.discrete)
                              .withCategory (juce::AudioProcessorParameter::genericParameter)
                              .withBoolean (false);

        // Text that reads as no finite number gives the parameter's own value back, so it stays
        // as it was. The parameter exists only after its attributes, hence the late binding.
        auto created = std::make_shared<juce::RangedAudioParameter*> (nullptr);
        const auto fromText = row.fromText;
        attributes = attributes.withValueFromStringFunction ([fromText, created] (const juce::String& text)
                                                             {
                                                                 const auto raw = fromText (text);
                                                                 const auto* parameter = *created;
                                                                 // Typing "abc" into Level Trim while it is at +3.0
                                                                 // gives NaN, so the callback returns 3.0 and the
                                                                 // value stays; before the parameter exists, the NaN
                                                                 // is passed on.
                                                                 return std::isfinite (raw) || parameter == nullptr ? raw : parameter->convertFrom0to1 (parameter->getValue());
                                                             });

        *created = tree.createAndAddParameter (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { parameterIDs[index], 1 }, row.name, row.range, defaultValues[index], attributes));
    }
}
} // namespace quorvenda
} // namespace tk::vx
