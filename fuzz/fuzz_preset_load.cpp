// The preset load with arbitrary file content: a product tree loads and becomes the current,
// unmodified preset; anything else is refused and changes nothing at all.
#include "FuzzSupport.h"
#include "ProcessorFixture.h"
#include "core/ValueTreeReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace tk::vx;
    auto& processor = fuzz::fuzzedProcessor();

    const juce::File folder (processor.getPresetFolder());
    const auto file = folder.getChildFile ("Fuzzed.tkp");
    QUORVENDA_FUZZ_CHECK (folder.createDirectory() && file.replaceWithData (data, size));

    const auto stateBefore = fuzz::savedState (processor);
    const auto presetBefore = processor.presetCurrent.get();
    const bool loaded = processor.loadPreset (file.getFullPathName());

    const auto asTree = readValueTreeChecked (data, size);
    QUORVENDA_FUZZ_CHECK (loaded == (asTree.isValid() && asTree.getType().toString() == processor.getName()));

    if (loaded)
    {
        QUORVENDA_FUZZ_CHECK (processor.presetCurrent.get() == "Fuzzed");
        QUORVENDA_FUZZ_CHECK (! processor.modified);
    }
    else
    {
        QUORVENDA_FUZZ_CHECK (fuzz::savedState (processor) == stateBefore);
        QUORVENDA_FUZZ_CHECK (processor.presetCurrent.get() == presetBefore);
    }

    fuzz::checkStateIsSound (processor);
    return 0;
}
