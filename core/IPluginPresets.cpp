// Presets on disk: state files (".tkp") in the preset folder, plus the factory presets.
#include "core/IPlugin.h"

#include "platform/Paths.h"

namespace tk::vx
{
namespace
{
const juce::String settingsFileName ("settings");
const juce::String presetFolderKey ("preset_folder");

// The live state goes to a temporary file beside the target that then replaces it, so a save
// that fails half-way never leaves a damaged or truncated preset behind.
bool writeStateFile (const juce::ValueTree& state, const juce::File& target)
{
    juce::MemoryOutputStream bytes;
    state.writeToStream (bytes);

    const auto temporaryName = ".tkp-save-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + ".part";
    juce::TemporaryFile temporary (target, target.getSiblingFile (temporaryName));

    {
        juce::FileOutputStream stream (temporary.getFile(), 16384);

        if (stream.failedToOpen() || ! stream.write (bytes.getData(), bytes.getDataSize()))
            return false;

        stream.flush();

        if (stream.getStatus().failed())
            return false;
    }

    // FileOutputStream does not report a short write (a full disk, a size limit).
    if (temporary.getFile().getSize() != static_cast<juce::int64> (bytes.getDataSize()))
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace

juce::File IPlugin::defaultPresetFolder() const
{
    return platform::userPresetsFolder().getChildFile ("Tarnwick Audio").getChildFile (getName());
}

juce::String IPlugin::getPresetFolder()
{
    const auto fallback = defaultPresetFolder().getFullPathName();
    auto* settings = getProperties (settingsFileName, SettingsClient::currentUser);
    const auto stored = settings != nullptr ? settings->getValue (presetFolderKey, fallback) : fallback;

    // A hand-edited settings file may hold anything; a folder that is not an absolute path means
    // nothing definite (relative to what?), so every user of the folder takes the default.
    return juce::File::isAbsolutePath (stored) ? stored : fallback;
}

juce::File IPlugin::presetFolderFile()
{
    return juce::File (getPresetFolder());
}

void IPlugin::setPresetFolder (const juce::File& folder)
{
    if (folder.getFullPathName().isNotEmpty() && folder.isDirectory())
        setValue (presetFolderKey, folder.getFullPathName(), settingsFileName, SettingsClient::currentUser);
}

juce::String IPlugin::presetNameFor (const juce::File& presetFile)
{
    auto name = presetFile.getRelativePathFrom (presetFolderFile());

    if (name.endsWith (presetFileExtension))
        name = name.dropLastCharacters (juce::String (presetFileExtension).length());

    return name;
}

bool IPlugin::savePreset (const juce::String& filePath, bool makeCurrent)
{
    if (! juce::File::isAbsolutePath (filePath))
        return false;

    const juce::File file (filePath);

    if (file.isDirectory() || ! file.hasWriteAccess() || ! file.getParentDirectory().createDirectory())
        return false;

    const ScopedStateChange change (*this);

    // copyState flushes pending parameter values, so the last edits are saved too.
    if (! writeStateFile (parameters.copyState(), file))
        return false;

    if (makeCurrent)
    {
        presetCurrent = presetNameFor (file);
        referenceState = parameters.state.createCopy();
        modified = false;
    }

    return true;
}

bool IPlugin::loadPreset (const juce::String& filePath)
{
    if (! juce::File::isAbsolutePath (filePath))
        return false;

    const juce::File file (filePath);

    if (! file.existsAsFile())
        return false;

    auto loaded = readProductStateFile (file);

    if (! loaded.isValid())
        return false;

    const ScopedStateChange change (*this);

    // A preset carries only its parameter values; the top-level properties stay live.
    loaded.copyPropertiesFrom (parameters.state, nullptr);
    prepareStateForApply (loaded);
    setState (loaded, false, true);

    presetCurrent = presetNameFor (file);
    referenceState = parameters.state.createCopy();
    modified = false;

    requestHostDisplayUpdate();
    return true;
}

juce::File IPlugin::factoryPresetsFolder() const
{
    return platform::allUsersApplicationSupportFolder()
        .getChildFile ("Tarnwick")
        .getChildFile ("Factory Presets")
        .getChildFile (getName());
}

void IPlugin::restoreFactoryPresets()
{
    const auto source = factoryPresetsFolder();

    if (source.isDirectory())
        source.copyDirectoryTo (presetFolderFile());
}
} // namespace tk::vx
