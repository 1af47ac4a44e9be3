#pragma once

// Shared by the fuzz targets: a check that stops the run with a message, in libFuzzer and
// in the corpus replay alike.

#define QUORVENDA_FUZZ_CHECK(condition)                                                         \
    do                                                                                          \
    {                                                                                           \
        if (! (condition))                                                                      \
            tk::vx::fuzz::fail (__FILE__, __LINE__, #condition);                                \
    } while (false)

namespace tk::vx::fuzz
{
[[noreturn]] void fail (const char* file, int line, const char* condition);

/** Points HOME, the XDG folders and the system root at a fresh temporary folder, so a target
    never reads or writes the real ones. Call once, before anything looks them up.
*/
void redirectHomeToTemporaryFolder();
} // namespace tk::vx::fuzz
