/*
 * Runs one render from command-line arguments. It parses them, writes a demo input when none is
 * given, opens the input, checks its rate and that no output lands on it, sets up a processor,
 * renders with an optional progress bar and lists the files written. Every failure goes to err
 * through one helper, which prefixes the program name and, for usage errors, points at --help. The
 * return value is the exit code.
 */
#include "host/RenderCommand.h"

#include "engine/QuorvendaAudioProcessor.h"
#include "host/AudioFiles.h"
#include "host/DemoMix.h"
#include "host/OfflineRender.h"
#include "host/ProcessorSettings.h"
#include "host/ProgressBar.h"
#include "host/RenderOptions.h"

#include <cmath>

namespace tk::vx::quorvenda::render
{
namespace
{
constexpr double demoSampleRate = 48000.0;
constexpr double secondsBeforeProgressBar = 20.0;
const char* const demoInputName = "demo-input.wav";

bool isSupportedRate (double sampleRate)
{
    // Rates are compared after rounding, so 44100.4 counts as 44100 while 44099 does not.
    const double rates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    return std::find (std::begin (rates), std::end (rates), std::round (sampleRate)) != std::end (rates);
}

bool writeDemoInput (const juce::File& file, juce::String& error)
{
    // The demo input lies in the output folder, so the folder is made first.
    if (! file.getParentDirectory().createDirectory())
    {
        error = "cannot create the output folder " + file.getParentDirectory().getFullPathName();
        return false;
    }

    const auto mix = makeDemoMix (demoSampleRate);
    FloatWavWriter writer (file, mix.getNumChannels(), demoSampleRate);

    // commit is reached only after a successful write, and either failure reports the same error.
    if (! writer.write (mix.getArrayOfReadPointers(), mix.getNumSamples()) || ! writer.commit())
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    return true;
}

/** The outputs must never land on the input. */
bool outputsSpareInput (const RenderOptions& options, const juce::File& input, juce::String& error)
{
    // Only the names written in the chosen mode are checked: host.wav for --raw, the four stems
    // otherwise.
    const juce::StringArray names = options.raw ? juce::StringArray { "host.wav" }
                                                : juce::StringArray { "main.wav", "left.wav", "right.wav", "center.wav" };

    for (const auto& name : names)
    {
        if (isSameFile (input, options.outDir.getChildFile (name)))
        {
            error = "the output " + options.outDir.getChildFile (name).getFullPathName() + " is the input file; choose another --out-dir";
            return false;
        }
    }

    return true;
}
} // namespace

int runRenderCommand (const juce::StringArray& arguments, std::ostream& out, std::ostream& err, bool showProgress)
{
    const auto fail = [&err] (const juce::String& message, int code)
    {
        err << "quorvenda-render: " << message << '\n';
        if (code == exitUsage)
            err << "Try quorvenda-render --help\n";
        return code;
    };

    const auto parsed = parseRenderArguments (arguments);

    if (! parsed.options.has_value())
        return fail (parsed.error, exitUsage);

    const auto& options = *parsed.options;

    if (options.showHelp)
    {
        out << usageText();
        return exitSuccess;
    }

    juce::String error;
    const auto isDemo = ! options.input.has_value();
    // With no input, the demo file is written into the output folder and then opened like any
    // other input.
    const auto inputFile = isDemo ? options.outDir.getChildFile (demoInputName) : *options.input;

    if (isDemo && ! writeDemoInput (inputFile, error))
        return fail (error, exitFailure);

    juce::String warning;
    auto input = openAudioFile (inputFile, error, warning);

    if (input == nullptr)
        return fail (error, exitFailure);

    if (warning.isNotEmpty())
        err << "quorvenda-render: warning: " << warning << '\n';

    // The outputs are written at the input's rate, which their headers must be able to state.
    const auto widestOutput = options.raw ? 5 : 2;

    // The highest rate a header can state depends on the channel count, so it is checked for the
    // widest output: five channels in host.wav, two in main.wav.
    if (input->sampleRate > largestWavSampleRate (widestOutput))
        return fail (inputFile.getFullPathName() + ": " + juce::String (std::llround (input->sampleRate)) + " Hz is above the highest rate a "
                         + juce::String (widestOutput) + "-channel 32-bit float WAV can state ("
                         + juce::String (std::llround (largestWavSampleRate (widestOutput))) + " Hz)",
                     exitFailure);

    // A clash is a usage error (exit 2), since another --out-dir avoids it.
    if (! outputsSpareInput (options, inputFile, error))
        return fail (error, exitUsage);

    QuorvendaAudioProcessor processor;

    // Settings are applied before the rate check, so a refused state or preset ends the run before
    // any rate warning.
    if (! applySettings (processor, options, error))
        return fail (error, exitFailure);

    // An unsupported rate only warns; the render still runs.
    if (! isSupportedRate (input->sampleRate))
        err << "quorvenda-render: warning: " << input->sampleRate << " Hz is not one of the supported rates "
            << "(44100, 48000, 88200, 96000, 176400, 192000 Hz); the processor keeps its previous set-up, made for "
            << processor.engine->getSampleRate() << " Hz\n";

    // Inputs of 20 seconds or more get a bar, for example 960000 samples at 48000 Hz; shorter ones
    // never show it.
    const auto longFile = (double) input->lengthInSamples >= secondsBeforeProgressBar * input->sampleRate;
    ProgressBar progressBar (err, showProgress && longFile);

    RenderJob job;
    job.outDir = options.outDir;
    job.blockSize = options.blockSize;
    job.bypass = options.bypass;
    job.raw = options.raw;
    job.progress = [&progressBar] (double fraction) { progressBar.update (fraction); };

    const auto result = renderToFiles (processor, *input, job);
    // finish ends the bar's line before an error or the file list is printed.
    progressBar.finish();

    if (! result.ok)
        return fail (result.error, exitFailure);

    if (isDemo)
        out << "Rendered the built-in demo mix (a sung vowel in the centre, a plucked string on the left, mallet notes on the right) into "
            << options.outDir.getFullPathName() << ":\n  " << demoInputName << "  the generated input\n";
    else
        out << "Wrote:\n";

    // Demo runs list bare file names, since the folder was printed above; other runs print full
    // paths.
    for (const auto& file : result.filesWritten)
        out << "  " << (isDemo ? file.getFileName() : file.getFullPathName()) << '\n';

    return exitSuccess;
}
} // namespace tk::vx::quorvenda::render
