/*
 * Supplies the failure path behind QUORVENDA_FUZZ_CHECK, and a home redirect that a function-local
 * static runs once per process, deleting its temporary folder at normal exit.
 */
#include "FuzzSupport.h"

#include "support/TemporaryHome.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>

namespace tk::vx::fuzz
{
void fail (const char* file, int line, const char* condition)
{
    std::fprintf (stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

void redirectHomeToTemporaryFolder()
{
    // Removed again when the process ends normally.
    static const struct TemporaryRoot
    {
        ~TemporaryRoot() { folder.deleteRecursively(); }
        juce::File folder = test::redirectHomeToTemporaryFolder ("quorvenda-fuzz-");
    } temporaryRoot;
}
} // namespace tk::vx::fuzz
