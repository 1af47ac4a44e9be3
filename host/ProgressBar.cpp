/*
 * Draws a text progress bar on a stream, rewriting one line with a carriage return. The line is
 * ended with a newline once, by finish or the destructor.
 */
#include "host/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unistd.h>

namespace tk::vx::quorvenda::render
{
namespace
{
constexpr int barWidth = 40;
}

ProgressBar::ProgressBar (std::ostream& s, bool shouldShow)
    : stream (s)
    , enabled (shouldShow)
{
}

ProgressBar::~ProgressBar()
{
    finish();
}

void ProgressBar::finish()
{
    // A newline is written only when something was drawn. Clearing enabled makes later calls,
    // including the destructor's, do nothing.
    if (enabled && shownPercent >= 0)
        stream << '\n' << std::flush;

    enabled = false;
}

void ProgressBar::update (double fraction)
{
    if (! enabled)
        return;

    const auto percent = (int) std::floor (std::clamp (fraction, 0.0, 1.0) * 100.0);

    if (percent == shownPercent)
        return;

    shownPercent = percent;
    // For example, 37% fills 37 * 40 / 100 = 14 of the 40 cells.
    const auto filled = percent * barWidth / 100;
    stream << "\r[" << std::string ((size_t) filled, '#') << std::string ((size_t) (barWidth - filled), ' ') << "] "
           << percent << '%' << std::flush;
}

bool ProgressBar::standardErrorIsTerminal()
{
    return ::isatty (STDERR_FILENO) != 0;
}
} // namespace tk::vx::quorvenda::render
