#pragma once

#include <ostream>

namespace tk::vx::quorvenda::render
{
/** A one-line progress bar on a terminal, redrawn only when the shown percentage changes. */
class ProgressBar
{
public:
    /** Shows nothing unless enabled. */
    ProgressBar (std::ostream& stream, bool enabled);
    ~ProgressBar();

    void update (double fraction);

    /** Ends the bar's line, so what is printed next starts on a line of its own. */
    void finish();

    /** True when standard error is a terminal, where a bar that redraws itself reads well. */
    static bool standardErrorIsTerminal();

private:
    std::ostream& stream;
    bool enabled;
    int shownPercent = -1;
};
} // namespace tk::vx::quorvenda::render
