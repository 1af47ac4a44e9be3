#pragma once

#include <juce_core/juce_core.h>

/** Where the plug-in keeps its files, by intent; one implementation per operating system.

    Every root follows the environment (HOME, the XDG base directories, QUORVENDA_SYSTEM_ROOT)
    at each call, so a test can move all of them into a temporary folder.

    Threading: any thread but the audio thread (they read the environment and may allocate).
*/
namespace tk::vx::platform
{
/** The per-user root of audio presets; the maker's sub-folders go below it. */
juce::File userPresetsFolder();

/** The per-user root of application settings; the maker's folder goes below it. */
juce::File userApplicationSupportFolder();

/** The machine-wide root shared by all users: settings, factory presets and the manual. */
juce::File allUsersApplicationSupportFolder();
} // namespace tk::vx::platform
