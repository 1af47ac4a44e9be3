// Reading state from outside the plug-in: host data and preset files may be damaged or hostile.
#include "core/IPlugin.h"

#include "core/NumberText.h"
#include "core/ValueTreeReader.h"

#include <cmath>
#include <optional>

namespace tk::vx
{
namespace
{
// JUCE's XML parser recurses once per nested element and expands entities of a document type
// declaration without limit; the product's own XML states have neither deep nesting nor a DTD.
constexpr int maxLegacyXmlNesting = 32;

bool isPlainLegacyXml (const char* text, size_t length)
{
    const juce::String asString = juce::String::fromUTF8 (text, static_cast<int> (length));

    if (asString.containsIgnoreCase ("<!DOCTYPE") || asString.containsIgnoreCase ("<!ENTITY"))
        return false;

    int depth = 0;

    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] != '<')
            continue;

        const auto next = i + 1 < length ? text[i + 1] : '\0';

        if (next == '/')
        {
            depth = juce::jmax (0, depth - 1);
            continue;
        }

        if (next == '!' || next == '?')
            continue;

        if (++depth > maxLegacyXmlNesting)
            return false;

        // Find the end of the opening tag; quoted attribute values may hold '>' or '/'.
        char quote = 0;
        auto end = i + 1;

        for (; end < length; ++end)
        {
            const auto c = text[end];

            if (quote != 0)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
        }

        if (end < length && text[end - 1] == '/')
            --depth;

        i = end;
    }

    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> IPlugin::readLegacyXml (const void* data, int sizeInBytes)
{
    // The block of juce::AudioProcessor::copyXmlToBinary: "VC2!", a text length, the UTF-8 text.
    constexpr juce::uint32 magic = 0x21324356;

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return {};

    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (length <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + 8;
    const auto textLength = static_cast<size_t> (juce::jmin (sizeInBytes - 8, length));

    // JUCE's UTF-8 reading trusts lead bytes and would run past the end of a malformed text.
    if (! isStrictUtf8 (text, textLength) || ! isPlainLegacyXml (text, textLength))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (textLength)));
}

juce::ValueTree IPlugin::readProductState (const void* data, size_t numBytes) const
{
    if (data == nullptr || numBytes == 0)
        return {};

    auto state = readValueTreeChecked (data, numBytes);

    if (! state.isValid() || state.getType().toString() != getName())
        return {};

    replaceNonFiniteValues (state);

    // JUCE reads a text flag through its integer reader, which overflows on long digit runs.
    if (const auto bypass = state.getProperty (softBypassProperty); bypass.isString())
    {
        const auto number = readLeadingNumber (bypass.toString());
        const auto on = (number.has_value() && *number != 0.0) || bypass.toString().trim().equalsIgnoreCase ("true");
        state.setProperty (softBypassProperty, on ? 1 : 0, nullptr);
    }

    return state;
}

juce::ValueTree IPlugin::readProductStateFile (const juce::File& file) const
{
    // Pipes and devices report a size of 0: opening a pipe would wait for a writer, and a device
    // may never end, so only files of a plausible size are read.
    const auto size = file.getSize();

    if (size <= 0 || size > maxStateFileBytes)
        return {};

    juce::FileInputStream stream (file);
    juce::MemoryBlock bytes;

    if (stream.failedToOpen() || stream.readIntoMemoryBlock (bytes, static_cast<ssize_t> (size)) != static_cast<size_t> (size))
        return {};

    return readProductState (bytes.getData(), bytes.getSize());
}

void IPlugin::replaceNonFiniteValues (juce::ValueTree& state) const
{
    static const juce::Identifier idProperty ("id"), valueProperty ("value");

    // The parameter tree takes a value from any child whose "id" names a parameter, whatever the
    // child's type, so every child is looked at.
    for (auto child : state)
    {
        if (! child.hasProperty (valueProperty))
            continue;

        const auto& value = child.getProperty (valueProperty);

        // JUCE's own reading of a text overflows a signed integer on long exponents, so a text is
        // read here, once, and replaced by its number; a text that starts with no number is 0.
        const auto number = value.isString() ? readLeadingNumber (value.toString())
                                             : std::optional<double> (static_cast<double> (value));

        if (number.has_value() && std::isfinite (*number))
        {
            if (value.isString())
                child.setProperty (valueProperty, *number, nullptr);

            continue;
        }

        if (auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString()))
            child.setProperty (valueProperty, parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
        else
            child.removeProperty (valueProperty, nullptr);
    }
}
} // namespace tk::vx
