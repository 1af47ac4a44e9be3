// The host restore with arbitrary bytes: it never crashes, a block that is neither a product
// tree nor an older XML state leaves the parameters as they were, and whatever was restored
// saves to a state that restores again to the same bytes.
#include "FuzzSupport.h"
#include "ProcessorFixture.h"
#include "core/ValueTreeReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace tk::vx;
    auto& processor = fuzz::fuzzedProcessor();

    const auto valuesBefore = fuzz::parameterValues (processor);
    processor.legacyElementWasNull = true;
    processor.setStateInformation (data, static_cast<int> (size));

    const auto asTree = readValueTreeChecked (data, size);
    const bool treeApplied = asTree.isValid() && asTree.getType().toString() == processor.getName();
    const bool legacyApplied = ! processor.legacyElementWasNull;

    if (! treeApplied && ! legacyApplied)
        QUORVENDA_FUZZ_CHECK (fuzz::parameterValues (processor) == valuesBefore);

    fuzz::checkStateIsSound (processor);

    const auto saved = fuzz::savedState (processor);
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    QUORVENDA_FUZZ_CHECK (fuzz::savedState (processor) == saved);
    return 0;
}
