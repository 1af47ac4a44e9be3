#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace tk::vx::quorvenda::render
{
/** Exit codes of quorvenda-render. */
enum ExitCode
{
    exitSuccess = 0,
    exitFailure = 1, // unreadable input, refused state or preset, files that cannot be written
    exitUsage = 2    // arguments that make no sense
};

/**
    The whole command: reads the arguments (without the program name), sets up a processor as a
    host would, renders and reports on out and err. A JUCE message manager must exist. A progress
    bar goes to err on long files when showProgress is set.
*/
int runRenderCommand (const juce::StringArray& arguments, std::ostream& out, std::ostream& err, bool showProgress);
} // namespace tk::vx::quorvenda::render
