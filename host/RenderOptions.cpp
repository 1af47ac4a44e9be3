/*
 * Turns the command-line words into RenderOptions. parseRenderArguments walks them once, taking
 * the value of each option that needs one, and checks numbers with parseFiniteNumber, which lets
 * only plain decimal text reach strtod. parseParameterSetting splits one --set into a known
 * parameter ID and a value that fits a float. usageText builds the help text and lists the
 * parameter IDs from the parameter table.
 */
#include "host/RenderOptions.h"

#include "engine/QuorvendaParameters.h"

#include <cmath>
#include <cstdlib>

namespace tk::vx::quorvenda::render
{
namespace
{
// 65536, the largest --block accepted.
constexpr int largestBlockSize = 1 << 16;
const char* const defaultDemoFolder = "quorvenda-demo";

// getChildFile keeps an absolute path as it is and resolves a relative one against the working
// directory.
juce::File fileFromArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

/** A plain decimal number: an optional sign, digits with an optional point, an optional
    exponent. strtod alone would also take hexadecimal ("0x10" as 16), "inf" and "nan". */
bool isDecimalNumber (const std::string& text)
{
    size_t i = 0;
    const auto digitsFrom = [&text] (size_t& at) {
        const auto start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at - start;
    };

    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;

    // Digits before and after the point are counted together, so "5.", ".5" and "5.0" pass while
    // "." and "" do not.
    auto digits = digitsFrom (i);

    if (i < text.size() && text[i] == '.')
    {
        ++i;
        digits += digitsFrom (i);
    }

    if (digits == 0)
        return false;

    // An exponent needs at least one digit: "1e5" passes, "1e" and "1e+" fail.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digitsFrom (i) == 0)
            return false;
    }

    // Anything left over, such as an inner space or a letter, makes the text no number.
    return i == text.size();
}

/** A decimal number written in full: no trailing text, no NaN or infinity. */
std::optional<double> parseFiniteNumber (const juce::String& text)
{
    // Only spaces at the ends are trimmed.
    const auto trimmed = text.trim().toStdString();

    if (! isDecimalNumber (trimmed))
        return std::nullopt;

    char* end = nullptr;
    const auto value = std::strtod (trimmed.c_str(), &end);

    // A value too large for a double, such as "1e999", comes back from strtod as infinity and is
    // refused here.
    if (end != trimmed.c_str() + trimmed.size() || ! std::isfinite (value))
        return std::nullopt;

    return value;
}
} // namespace

juce::String usageText()
{
    return "Usage: quorvenda-render [INPUT.wav] [--out-dir DIR] [--block N] [--set \"Parameter ID=value\"]...\n"
           "                        [--preset FILE.tkp] [--state FILE] [--bypass] [--raw]\n"
           "\n"
           "Processes INPUT.wav as a host would and writes, 32-bit float at the input's rate and as long\n"
           "as the input, aligned with it: DIR/main.wav (stereo), DIR/left.wav, DIR/right.wav and\n"
           "DIR/center.wav (mono). A mono input feeds both channels.\n"
           "Without INPUT.wav it renders a generated demo mix into DIR (default ./quorvenda-demo).\n"
           "\n"
           "  --out-dir DIR   folder for the outputs (needed with an input file)\n"
           "  --block N       host block size in samples (default 512)\n"
           "  --set ID=VALUE  a parameter in its own unit, e.g. --set \"Center Gain=-6\"; snapped and\n"
           "                  clamped as the parameter does; may be repeated\n"
           "  --preset FILE   apply a preset file (.tkp)\n"
           "  --state FILE    apply a plug-in state saved by a host\n"
           "  --bypass        process with the host's bypass on\n"
           "  --raw           write DIR/host.wav: the five host channels (Out L, Out R, Left, Right,\n"
           "                  Center) exactly as a host receives them, latency included\n"
           "A state is applied first, then a preset, then the --set values.\n"
           "Parameter IDs: " + QuorvendaParameters::parameterIDs.joinIntoString (", ") + "\n";
}

std::optional<ParameterSetting> parseParameterSetting (const juce::String& text, juce::String& error)
{
    // The text is split at the first "=": "Center Gain=-6" gives the ID "Center Gain" and the
    // value text "-6".
    const auto separator = text.indexOfChar ('=');

    if (separator < 0)
    {
        error = "--set needs \"Parameter ID=value\", got \"" + text + "\"";
        return std::nullopt;
    }

    const auto id = text.substring (0, separator).trim();
    const auto valueText = text.substring (separator + 1);

    // After trimming its ends, the ID must match a table entry exactly, with case counting.
    if (! QuorvendaParameters::parameterIDs.contains (id))
    {
        error = "--set: no parameter \"" + id + "\"; the IDs are: " + QuorvendaParameters::parameterIDs.joinIntoString (", ");
        return std::nullopt;
    }

    const auto value = parseFiniteNumber (valueText);

    // Values beyond the float range are refused, so the cast below stays finite; for example, 1e39
    // fails.
    if (! value.has_value() || std::abs (*value) > (double) std::numeric_limits<float>::max())
    {
        error = "--set: \"" + valueText.trim() + "\" is not a decimal number (for \"" + id + "\")";
        return std::nullopt;
    }

    return ParameterSetting { id, (float) *value };
}

ParsedArguments parseRenderArguments (const juce::StringArray& arguments)
{
    RenderOptions options;
    std::optional<juce::File> outDir;

    const auto fail = [] (const juce::String& message) { return ParsedArguments { std::nullopt, message }; };

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        // This is checked before any branch, so an option that ends the list fails with a message
        // instead of reading past the arguments.
        const auto needsValue = argument == "--out-dir" || argument == "--block" || argument == "--set"
                             || argument == "--preset" || argument == "--state";

        if (needsValue && i + 1 >= arguments.size())
            return fail (argument + " needs a value");

        if (argument == "--help" || argument == "-h")
        {
            options.showHelp = true;
        }
        else if (argument == "--out-dir")
        {
            // A repeated --out-dir replaces the earlier one.
            outDir = fileFromArgument (arguments[++i]);
        }
        else if (argument == "--block")
        {
            const auto& text = arguments[++i];
            const auto value = parseFiniteNumber (text);

            // For example, "256" passes, and "1e3" passes as 1000, while "256.5", "0" and "70000"
            // fail.
            if (! value.has_value() || *value != std::floor (*value) || *value < 1.0 || *value > largestBlockSize)
                return fail ("--block needs a whole number of samples from 1 to " + juce::String (largestBlockSize) + ", got \"" + text + "\"");

            options.blockSize = (int) *value;
        }
        else if (argument == "--set")
        {
            juce::String error;
            const auto setting = parseParameterSetting (arguments[++i], error);

            if (! setting.has_value())
                return fail (error);

            options.settings.push_back (*setting);
        }
        else if (argument == "--preset" || argument == "--state")
        {
            // A second --preset or --state is refused rather than overriding the first.
            auto& target = argument == "--preset" ? options.preset : options.state;

            if (target.has_value())
                return fail (argument + " given twice");

            target = fileFromArgument (arguments[++i]);
        }
        else if (argument == "--bypass")
        {
            options.bypass = true;
        }
        else if (argument == "--raw")
        {
            options.raw = true;
        }
        else if (argument.startsWith ("-") && argument.length() > 1)
        {
            // A lone "-" is not taken as an option; it falls through as an input file name.
            return fail ("unknown option " + argument);
        }
        else if (options.input.has_value())
        {
            return fail ("one input file at a time, got \"" + options.input->getFullPathName() + "\" and \"" + argument + "\"");
        }
        else
        {
            options.input = fileFromArgument (argument);
        }
    }

    // With --help, a missing --out-dir is no error, though every argument before it was still
    // parsed and checked.
    if (options.showHelp)
        return { options, {} };

    if (options.input.has_value() && ! outDir.has_value())
        return fail ("--out-dir is needed with an input file");

    // Without an input the default demo folder is used; with one, --out-dir was required just
    // above.
    options.outDir = outDir.value_or (fileFromArgument (defaultDemoFolder));
    return { options, {} };
}
} // namespace tk::vx::quorvenda::render
