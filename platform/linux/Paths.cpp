// Linux folders: the XDG base directories for the user, /var/lib for the machine.
#include "platform/Paths.h"

namespace tk::vx::platform
{
namespace
{
juce::String absolutePathFromEnvironment (const char* variable)
{
    const auto value = juce::SystemStats::getEnvironmentVariable (variable, {});

    // The XDG rules say a relative path in these variables is invalid and must be ignored.
    return value.startsWithChar ('/') ? value : juce::String();
}

juce::File xdgBaseFolder (const char* variable, const char* defaultBelowHome)
{
    const auto fromEnvironment = absolutePathFromEnvironment (variable);

    if (fromEnvironment.isNotEmpty())
        return juce::File (fromEnvironment);

    // JUCE reads $HOME afresh on every "~" expansion.
    return juce::File ("~").getChildFile (defaultBelowHome);
}

juce::File systemRoot()
{
    const auto fromEnvironment = absolutePathFromEnvironment ("QUORVENDA_SYSTEM_ROOT");
    return juce::File (fromEnvironment.isNotEmpty() ? fromEnvironment : juce::String ("/"));
}
} // namespace

juce::File userPresetsFolder()
{
    return xdgBaseFolder ("XDG_DATA_HOME", ".local/share").getChildFile ("presets");
}

juce::File userApplicationSupportFolder()
{
    return xdgBaseFolder ("XDG_CONFIG_HOME", ".config");
}

juce::File allUsersApplicationSupportFolder()
{
    // Machine-wide data that the plug-in also writes (the update check's result) belongs in /var/lib.
    return systemRoot().getChildFile ("var/lib");
}
} // namespace tk::vx::platform
