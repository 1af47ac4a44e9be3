// Writes the seed inputs of the fuzz corpus: real trees from JUCE's writer, the reader tests'
// corrupt samples beside their well-formed twins, and host blocks in the older XML form.
// Usage: fuzz_make_corpus <corpus folder>   (writes into its value_tree_reader, host_restore
// and preset_load sub-folders; existing files of the same name are replaced)
#include "safety/TreeSamples.h"

#include <algorithm>
#include <cstdio>

namespace
{
using tk::vx::testing::NamedBytes;

// Bigger seeds would only raise libFuzzer's input size limit and slow every run.
constexpr size_t maxSeedBytes = 4096;

juce::String fileNameFor (const std::string& name)
{
    return juce::String (name).replaceCharacters (" ", "_").retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_+-") + ".bin";
}

std::vector<NamedBytes> treeSeeds()
{
    auto allKinds = tk::vx::testing::makeAllKindsTree();
    allKinds.removeProperty ("longText", nullptr);

    std::vector<NamedBytes> seeds { { "state", tk::vx::testing::bytesOf (tk::vx::testing::makeStateLikeTree()) },
                                    { "all_kinds", tk::vx::testing::bytesOf (allKinds) } };

    for (const auto& sample : tk::vx::testing::corruptedSamples())
    {
        seeds.push_back ({ "good " + sample.name, sample.wellFormed });
        seeds.push_back ({ "bad " + sample.name, sample.corrupt });
    }

    // Values stored as text, which the restore reads as numbers itself: long exponents, words,
    // non-finite texts, and a flag as text.
    auto textValues = tk::vx::testing::makeStateLikeTree();
    const char* texts[] = { "1e999999999", "-0e999999999", "nan", "inf", " 4.5 dB", "text", "-1e-999999999",
                            "99999999999999999999", "0x10", "1e308", "", "+", "3.5", "-100" };

    for (int i = 0; i < textValues.getNumChildren(); ++i)
        textValues.getChild (i).setProperty ("value", texts[(size_t) i % std::size (texts)], nullptr);

    textValues.setProperty ("soft_bypass", "99999999999999999999", nullptr);
    seeds.push_back ({ "state with text values", tk::vx::testing::bytesOf (textValues) });

    // The deepest corrupt samples exceed the seed size; these stay under it.
    seeds.push_back ({ "bad trees nested 800 levels", tk::vx::testing::nestedTrees (800) });
    seeds.push_back ({ "bad arrays nested 500 levels", tk::vx::testing::nestedArrays (500) });

    return seeds;
}

juce::MemoryBlock legacyBlock (const juce::String& xml, int lengthWord)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356); // "VC2!"
    out.writeInt (lengthWord);
    out << xml;
    return out.getMemoryBlock();
}

std::vector<NamedBytes> hostBlockSeeds()
{
    const juce::String xml ("<Quorvenda Center_Prominence=\"0.75\" Left_Gain=\"0.25\" Link_LR_Mutes=\"0\"/>");
    juce::ValueTree renamed ("Another");
    renamed.copyPropertiesAndChildrenFrom (tk::vx::testing::makeStateLikeTree(), nullptr);

    return { { "legacy xml", legacyBlock (xml, xml.getNumBytesAsUTF8()) },
             { "legacy xml length beyond the data", legacyBlock (xml, 100000) },
             { "legacy header only", legacyBlock ({}, 5) },
             { "foreign tree type", tk::vx::testing::bytesOf (renamed) } };
}

bool writeSeeds (const juce::File& folder, const std::vector<NamedBytes>& seeds)
{
    if (! folder.createDirectory())
        return false;

    std::vector<juce::MemoryBlock> written;

    for (const auto& seed : seeds)
    {
        if (seed.bytes.getSize() > maxSeedBytes || std::find (written.begin(), written.end(), seed.bytes) != written.end())
            continue;

        if (! folder.getChildFile (fileNameFor (seed.name)).replaceWithData (seed.bytes.getData(), seed.bytes.getSize()))
            return false;

        written.push_back (seed.bytes);
    }

    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }

    const auto root = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    auto stateSeeds = treeSeeds();
    auto hostSeeds = stateSeeds;

    for (auto& seed : hostBlockSeeds())
        hostSeeds.push_back (std::move (seed));

    const bool written = writeSeeds (root.getChildFile ("value_tree_reader"), stateSeeds)
                         && writeSeeds (root.getChildFile ("host_restore"), hostSeeds)
                         && writeSeeds (root.getChildFile ("preset_load"), stateSeeds);

    return written ? 0 : 1;
}
