#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace tk::vx::quorvenda::render
{
/** One --set: a parameter ID of the parameter table and a raw value in the parameter's own unit. */
struct ParameterSetting
{
    juce::String id;
    float value = 0.0f;
};

/** What one run of quorvenda-render is asked to do. */
struct RenderOptions
{
    /** The sound file to process; none renders the built-in demo mix. */
    std::optional<juce::File> input;
    juce::File outDir;
    int blockSize = 512;
    std::vector<ParameterSetting> settings;
    std::optional<juce::File> preset;
    std::optional<juce::File> state;
    bool bypass = false;
    /** Write the five host channels as a host receives them instead of aligned stems. */
    bool raw = false;
    bool showHelp = false;
};

/** The options, or why the arguments make no sense. */
struct ParsedArguments
{
    std::optional<RenderOptions> options;
    juce::String error;
};

/** Reads the command line (without the program name). Relative paths are taken from the
    current working directory. */
ParsedArguments parseRenderArguments (const juce::StringArray& arguments);

/** Reads one --set argument, "Parameter ID=raw value"; the ID must be one of the parameter table's
    and the value a finite number. */
std::optional<ParameterSetting> parseParameterSetting (const juce::String& text, juce::String& error);

juce::String usageText();
} // namespace tk::vx::quorvenda::render
