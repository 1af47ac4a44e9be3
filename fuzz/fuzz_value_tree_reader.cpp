// The checked reader against JUCE's own: wherever the checked reader accepts, JUCE's reader
// must take exactly the same bytes and build the same tree, and that tree must survive a
// write and a second checked read unchanged.
#include "FuzzSupport.h"
#include "core/ValueTreeReader.h"
#include "safety/TreeSamples.h"

#include <cstdint>

namespace
{
int nestingLevels (const juce::var& value)
{
    int deepest = 0;

    if (const auto* array = value.getArray())
        for (const auto& element : *array)
            deepest = std::max (deepest, 1 + nestingLevels (element));

    return value.isArray() ? std::max (deepest, 1) : deepest;
}

int nestingLevels (const juce::ValueTree& tree, int& numEntries)
{
    numEntries += 1 + tree.getNumProperties();
    int deepest = 1;

    for (int i = 0; i < tree.getNumProperties(); ++i)
        deepest = std::max (deepest, 1 + nestingLevels (tree.getProperty (tree.getPropertyName (i))));

    for (const auto& child : tree)
        deepest = std::max (deepest, 1 + nestingLevels (child, numEntries));

    return deepest;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace tk::vx;

    const auto treeBytes = wellFormedValueTreeSize (data, size);
    const auto tree = readValueTreeChecked (data, size);
    QUORVENDA_FUZZ_CHECK (tree.isValid() == (treeBytes > 0));

    if (! tree.isValid())
        return 0;

    // Safe only now: the data is known not to make JUCE's reader reserve, loop or recurse.
    juce::MemoryInputStream input (data, size, false);
    const auto byJuce = juce::ValueTree::readFromStream (input);
    QUORVENDA_FUZZ_CHECK (input.getPosition() == static_cast<juce::int64> (treeBytes));
    QUORVENDA_FUZZ_CHECK (testing::bytesOf (byJuce) == testing::bytesOf (tree));

    int numEntries = 0;
    QUORVENDA_FUZZ_CHECK (nestingLevels (tree, numEntries) <= maxValueTreeNestingLevels);
    QUORVENDA_FUZZ_CHECK (numEntries <= maxValueTreeEntries);

    const auto written = testing::bytesOf (tree);
    const auto reread = readValueTreeChecked (written.getData(), written.getSize());
    QUORVENDA_FUZZ_CHECK (reread.isValid());
    QUORVENDA_FUZZ_CHECK (testing::bytesOf (reread) == written);
    return 0;
}
