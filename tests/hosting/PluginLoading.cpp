/*
 * Finds the built plug-in bundles through paths fixed at build time and loads them with JUCE's own
 * hosting. Without those macros the bundle getters return a default File, which callers compare
 * against to skip. loadVst3 and loadLv2 each build their format and turn the bundle into search
 * identifiers, then hand both to instantiate. instantiate moves the format into a new manager kept
 * in the returned HostedPlugin and loads the one plug-in type it finds. On failure instance stays
 * null and error says why.
 */
#include "PluginLoading.h"

namespace tk::vx::quorvenda::hosting
{
juce::File builtVst3Bundle()
{
#ifdef QUORVENDA_VST3_BINARY_FOLDER
    // The binary sits in <bundle>.vst3/Contents/<architecture>/.
    return juce::File (QUORVENDA_VST3_BINARY_FOLDER).getParentDirectory().getParentDirectory();
#else
    return {};
#endif
}

juce::File builtLv2Bundle()
{
#ifdef QUORVENDA_LV2_BUNDLE
    return juce::File (QUORVENDA_LV2_BUNDLE);
#else
    return {};
#endif
}

namespace
{
HostedPlugin instantiate (std::unique_ptr<juce::AudioPluginFormat> formatToUse,
                          const juce::StringArray& identifiers,
                          double sampleRate,
                          int blockSize)
{
    HostedPlugin hosted;
    hosted.formats = std::make_unique<juce::AudioPluginFormatManager>();
    // The reference is taken before ownership passes to the manager, which then keeps the format
    // alive for the lookup below and for as long as hosted lives.
    auto& format = *formatToUse;
    hosted.formats->addFormat (formatToUse.release());

    juce::OwnedArray<juce::PluginDescription> types;
    for (const auto& identifier : identifiers)
        format.findAllTypesForFile (types, identifier);

    // Nothing found, or an empty identifier list, fails as "found 0"; more than one type fails as
    // well, so a bundle holding two plug-ins is never loaded.
    if (types.size() != 1)
    {
        hosted.error = "expected one plug-in in " + identifiers.joinIntoString (", ") + ", found " + juce::String (types.size());
        return hosted;
    }

    hosted.instance = hosted.formats->createPluginInstance (*types[0], sampleRate, blockSize, hosted.error);
    return hosted;
}
} // namespace

HostedPlugin loadVst3 (const juce::File& bundle, double sampleRate, int blockSize)
{
    return instantiate (std::make_unique<juce::VST3PluginFormat>(), { bundle.getFullPathName() }, sampleRate, blockSize);
}

HostedPlugin loadLv2 (const juce::File& bundle, double sampleRate, int blockSize)
{
    auto format = std::make_unique<juce::LV2PluginFormat>();
    // Searching the bundle's parent folder, not the bundle itself, is how an LV2 host finds it, so
    // the result can include other LV2s installed in that folder.
    const auto uris = format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);

    // The search also lists plug-ins installed on the machine; pick ours by its URI.
    juce::StringArray ours;
#ifdef QUORVENDA_LV2_URI
    // If the macro is missing or the URI was not found, ours stays empty and instantiate reports
    // finding 0 plug-ins.
    if (uris.contains (QUORVENDA_LV2_URI))
        ours.add (QUORVENDA_LV2_URI);
#endif
    return instantiate (std::move (format), ours, sampleRate, blockSize);
}
} // namespace tk::vx::quorvenda::hosting
