// Saving and restoring the plug-in state for the host, including the older XML block.
#include "CoreTestHelpers.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace tk::vx::test
{
namespace
{
/** The block of juce::AudioProcessor::copyXmlToBinary, with the length word free to lie. */
juce::MemoryBlock legacyBlock (const juce::String& xmlText, int lengthWord, int bytesOfTextKept)
{
    // Writes the block in stream order: the fixed leading word, then the length word, then only
    // the first bytesOfTextKept bytes of the UTF-8 text. The length word can therefore claim more
    // or fewer bytes than actually follow it.
    juce::MemoryOutputStream stream;
    stream.writeInt (0x21324356);
    stream.writeInt (lengthWord);
    stream.write (xmlText.toRawUTF8(), (size_t) bytesOfTextKept);
    return stream.getMemoryBlock();
}

// Builds a well-formed block: the length word equals the text's UTF-8 byte count, and every byte
// of the text is kept.
juce::MemoryBlock legacyBlock (const juce::String& xmlText)
{
    const auto length = (int) xmlText.getNumBytesAsUTF8();
    return legacyBlock (xmlText, length, length);
}

/** A block whose text is given as raw bytes, which need not be valid UTF-8. */
juce::MemoryBlock legacyBlockOfBytes (const char* text)
{
    // strlen stops at the first zero byte. The bytes up to it are written unchanged without
    // passing through juce::String, so invalid or cut-off UTF-8 sequences reach the block as they
    // are.
    const auto length = (int) std::strlen (text);
    juce::MemoryOutputStream stream;
    stream.writeInt (0x21324356);
    stream.writeInt (length);
    stream.write (text, (size_t) length);
    return stream.getMemoryBlock();
}

// Builds depth opening tags followed by as many closing tags; depth 2 gives <a><a></a></a>. With
// 100000 the nesting is far deeper than any saved state.
juce::String nestedXml (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}
} // namespace

using HostState = ProcessorWithPresetFolder;

TEST_F (HostState, RoundTripRestoresParametersAndTopLevelProperties)
{
    ASSERT_TRUE (processor.savePreset (preset ("Bright.tkp").getFullPathName(), true));
    edit (processor, width, 40.0f);
    processor.softBypass = true;
    // Setting softBypass and editing after the save leaves the restored state different from
    // Bright.tkp, which the modified check below depends on.
    processor.setRawValue (prominence, 4.5f); // not yet flushed: the save must still carry it

    const auto saved = saveHostState (processor);

    // A fresh processor, so every value checked below can only have come from the saved block.
    TestProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());

    // Both values arrive: width was flushed into the tree, while prominence was only set raw
    // before the save.
    EXPECT_FLOAT_EQ (restored.rawValue (prominence), 4.5f);
    EXPECT_FLOAT_EQ (restored.rawValue (width), 40.0f);
    EXPECT_TRUE (restored.softBypass.get());
    EXPECT_TRUE (restored.isSoftBypassed());
    // The name comes back as the file's base name. The restored values differ from those saved in
    // Bright.tkp, so the restore counts as modified.
    EXPECT_EQ (restored.presetCurrent.get(), "Bright");
    EXPECT_TRUE (restored.modified);
    EXPECT_EQ (restored.abIndicator, 0);
    EXPECT_FALSE (restored.undoManager.canUndo());
    // A binary state still makes exactly one call to the legacy loader, and that call gets a null
    // element.
    EXPECT_EQ (restored.legacyCalls, 1);
    EXPECT_TRUE (restored.legacyElementWasNull);
}

TEST_F (HostState, OnlyALegacyBlockReachesTheLoaderAsXml)
{
    // Center_Prominence 0.75 is expected to load as raw 4.5. The unknown Other_Name attribute must
    // not stop the load.
    const juce::String xml ("<STATE Center_Prominence=\"0.75\" Other_Name=\"1\"/>");
    // The true byte count, used to build the cases whose length word lies about the data.
    const auto xmlBytes = (int) xml.getNumBytesAsUTF8();

    struct Case
    {
        const char* name;
        juce::MemoryBlock data;
        bool expectElement;
    };

    // Only the plain block, and one whose length word overstates data that is otherwise complete,
    // yield an element. A block of just the 8 header bytes, a zero length word with text after it,
    // non-XML text, extreme nesting, invalid or cut-off UTF-8, entity declarations and a binary
    // state must all give null.
    const Case cases[] = {
        { "legacy block", legacyBlock (xml), true },
        { "length word beyond the data", legacyBlock (xml, xmlBytes + 1000, xmlBytes), true },
        { "exactly 8 bytes", legacyBlock ({}, 5, 0), false },
        { "zero length word", legacyBlock (xml, 0, xmlBytes), false },
        { "text that is not XML", legacyBlock ("not <xml"), false },
        { "nesting deeper than any state", legacyBlock (nestedXml (100000)), false },
        { "text that is not UTF-8", legacyBlockOfBytes ("<STATE Center_Prominence=\"0.75\xD6\"/>"), false },
        { "text ending inside a UTF-8 sequence", legacyBlockOfBytes ("<STATE Center_Prominence=\"0.75\"/>\xE2\x82"), false },
        { "entity declarations", legacyBlock ("<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a v=\"&e;\"/>"), false },
        { "binary state", saveHostState (processor), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh target for each case, so the call count and the element reflect that case alone.
        TestProcessor target;
        target.setStateInformation (c.data.getData(), (int) c.data.getSize());

        // Every input, XML or not, makes the loader run exactly once; the cases differ only in
        // whether the element is null.
        EXPECT_EQ (target.legacyCalls, 1);
        EXPECT_EQ (target.legacyElementWasNull, ! c.expectElement);

        if (c.expectElement)
        {
            EXPECT_EQ (target.legacyElement->getTagName(), "STATE");
            EXPECT_FLOAT_EQ (target.rawValue (prominence), 4.5f);
        }
    }
}

TEST_F (HostState, LegacyRestoreLeavesNoUndoStepAndFillsTheSlot)
{
    const auto block = legacyBlock ("<STATE Center_Prominence=\"0.75\" Center_Width=\"0.25\"/>");
    // Without this, the restore's preset check would write to the slot and hide what the loader
    // put there.
    processor.presetCurrent = "Default Setting"; // so the restore's preset check writes nothing
    processor.setStateInformation (block.getData(), (int) block.getSize());

    // The loader's values are in the slot, and a later flush (the parameter tree's timer) finds
    // nothing left to record.
    EXPECT_FLOAT_EQ ((float) processor.abSlot.getChildWithProperty ("id", processor.parameterID (prominence)).getProperty ("value"), 4.5f);
    // The tree already holds the width the loader took from 0.25. The flush below therefore has no
    // change to turn into an undo step.
    EXPECT_FLOAT_EQ (processor.treeValue (width), -50.0f);
    processor.parameters.copyState();
    EXPECT_FALSE (processor.undoManager.canUndo());
    // The indicator stays 0: the slot and the live state agree after the legacy restore.
    EXPECT_EQ (processor.abIndicator, 0);
}

TEST_F (HostState, DamagedOrForeignDataLeavesTheStateAsItWas)
{
    edit (processor, width, 25.0f);
    const auto good = saveHostState (processor);

    // The first half of a valid state's bytes, cut off in the middle of the tree.
    juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);
    juce::MemoryBlock garbage (256);
    // Seeded with 7, so the 256 random bytes are the same on every run.
    juce::Random random (7);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());
    juce::ValueTree deep ("Quorvenda");
    auto innermost = deep;
    // Builds a tree 41 levels deep: the root plus 40 nested PARAM children, each appended to the
    // one before.
    for (int i = 0; i < 40; ++i)
    {
        juce::ValueTree child ("PARAM");
        innermost.appendChild (child, nullptr);
        innermost = child;
    }

    auto foreign = processor.parameters.copyState();
    // Well-formed bytes with the live state's children, but under a root type that names another
    // product.
    const juce::MemoryBlock foreignBytes = [&]
    {
        juce::ValueTree other ("OtherProduct");
        other.copyPropertiesAndChildrenFrom (foreign, nullptr);
        return treeBytes (other);
    }();

    struct Case
    {
        const char* name;
        juce::MemoryBlock data;
    };

    const Case cases[] = {
        { "empty", {} },
        { "half a state", truncated },
        { "random bytes", garbage },
        { "another product's tree", foreignBytes },
        { "nesting beyond the reader's limit", treeBytes (deep) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case first makes an undoable edit of prominence to 3. canUndo below then shows that
        // the refused restore did not clear the history.
        edit (processor, prominence, 3.0f);
        // ValueTree equality compares the shared underlying object, so the check below proves the
        // tree was not replaced.
        const auto stateBefore = processor.parameters.state;
        const auto appliedBefore = processor.stateAppliedCalls;

        processor.setStateInformation (c.data.getData(), (int) c.data.getSize());

        EXPECT_EQ (processor.parameters.state, stateBefore);
        // The product hook was not called: a refused restore applies nothing.
        EXPECT_EQ (processor.stateAppliedCalls, appliedBefore);
        EXPECT_FLOAT_EQ (processor.rawValue (prominence), 3.0f);
        EXPECT_FLOAT_EQ (processor.rawValue (width), 25.0f);
        EXPECT_TRUE (processor.undoManager.canUndo());
    }

    // A null pointer with a nonzero size is refused as well, and width keeps its value.
    processor.setStateInformation (nullptr, 100);
    EXPECT_FLOAT_EQ (processor.rawValue (width), 25.0f);
}

TEST_F (HostState, NonFiniteValuesBecomeTheParameterDefaults)
{
    // Each parameter is first moved away from its default, so that a default appearing after the
    // restore can only have come from sanitising.
    edit (processor, prominence, 5.0f);
    edit (processor, width, 50.0f);
    edit (processor, leftGain, -6.0f);
    edit (processor, lowSlope, -6.0f);
    edit (processor, rightGain, -6.0f);

    auto state = processor.parameters.copyState();
    const auto setValue = [&] (int index, const juce::var& value)
    { state.getChildWithProperty ("id", processor.parameterID (index)).setProperty ("value", value, nullptr); };

    // NaN, both infinities and the text "nan" each cover a different way a value can fail to be
    // finite.
    setValue (prominence, std::numeric_limits<double>::quiet_NaN());
    setValue (width, std::numeric_limits<double>::infinity());
    setValue (leftGain, -std::numeric_limits<double>::infinity());
    setValue (lowSlope, "nan");

    // The parameter tree reads a child of any type whose id names a parameter; the last one wins.
    juce::ValueTree stray ("STRAY");
    stray.setProperty ("id", processor.parameterID (rightGain), nullptr);
    stray.setProperty ("value", std::numeric_limits<double>::quiet_NaN(), nullptr);
    state.appendChild (stray, nullptr);

    const auto bytes = treeBytes (state);
    processor.setStateInformation (bytes.getData(), (int) bytes.getSize());

    // The defaults are 0 for prominence, width and leftGain, and -12 for lowSlope. Checking the
    // tree as well proves that the default was also written back into the tree, not just into the
    // raw value.
    for (const auto& [index, expected] : { std::pair { prominence, 0.0f }, { width, 0.0f }, { leftGain, 0.0f }, { lowSlope, -12.0f } })
    {
        SCOPED_TRACE (index);
        EXPECT_FLOAT_EQ (processor.rawValue (index), expected);
        EXPECT_FLOAT_EQ (processor.treeValue (index), expected);
    }

    // The STRAY child comes after rightGain's own child, so its NaN is the value read. That NaN
    // becomes the default 0, not the -6 set earlier.
    EXPECT_FLOAT_EQ (processor.rawValue (rightGain), 0.0f);
}

// Values stored as text (older or foreign writers) are read without JUCE's number reader, whose
// long exponents overflow a signed integer; a text that is no finite number gives the default.
TEST_F (HostState, TextValuesAreReadAsNumbersOrBecomeTheDefaults)
{
    struct Case
    {
        int index;
        const char* text;
        float expected;
        // The value each parameter is edited to before the restore, unless a row gives another.
        float before = 1.0f;
    };

    // In each row the value before, the default and a number the text may hold all differ, so a
    // number read, a default given and a value kept tell apart.
    const Case cases[] = {
        {prominence, " 4.5 dB", 4.5f},
        {width, "1e999999999", 0.0f},
        {leftGain, "-6", -6.0f},
        {lowSlope, "-1e999999999", -12.0f},
        {linkMutes, "0e999999999", 0.0f}, // zero whatever its exponent; the default is 1
        {bandpassHigh, "nan", 20000.0f, 1000.0f},
        {highSlope, "text", -6.0f, -18.0f}, // no number reads as 0, -6 in range; the default is -12
    };

    // Copied before the edits; each row then overwrites its own parameter's value with the text.
    auto state = processor.parameters.copyState();

    for (const auto& c : cases)
    {
        edit (processor, c.index, c.before);
        state.getChildWithProperty ("id", processor.parameterID (c.index)).setProperty ("value", c.text, nullptr);
    }

    // Far beyond any integer range, this text must still read as a nonzero number, leaving the
    // processor bypassed.
    state.setProperty ("soft_bypass", "99999999999999999999", nullptr);
    const auto bytes = treeBytes (state);
    processor.setStateInformation (bytes.getData(), (int) bytes.getSize());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_FLOAT_EQ (processor.rawValue (c.index), c.expected);
        // The tree is checked as well, so the sanitised number must replace the text there too.
        EXPECT_FLOAT_EQ (processor.treeValue (c.index), c.expected);
    }

    EXPECT_TRUE (processor.isSoftBypassed());
}

TEST_F (HostState, CurrentPresetFileDecidesModified)
{
    edit (processor, width, 30.0f);
    const auto saved = saveHostState (processor); // "preset_current" is "Default Setting"

    const auto writePreset = [&] (const juce::ValueTree& tree)
    { preset ("Default Setting.tkp").replaceWithData (treeBytes (tree).getData(), treeBytes (tree).getSize()); };

    // The same parameter values as the saved state with different top-level properties. The
    // comparison ignores these, so the restore is not modified.
    auto sameValuesOtherProperties = processor.parameters.copyState();
    sameValuesOtherProperties.setProperty ("preset_current", "Elsewhere", nullptr);
    sameValuesOtherProperties.setProperty ("soft_bypass", true, nullptr);

    auto otherValues = processor.parameters.copyState();
    // Width 31 against the saved 30: a single differing value is enough to count as modified.
    otherValues.getChildWithProperty ("id", processor.parameterID (width)).setProperty ("value", 31.0f, nullptr);

    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        bool expectModified;
    };

    const Case cases[] = {
        { "same values, other top-level properties", [&] { writePreset (sameValuesOtherProperties); }, false },
        { "other values", [&] { writePreset (otherValues); }, true },
        { "unreadable file", [&] { preset ("Default Setting.tkp").replaceWithText ("damaged"); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.arrange();
        TestProcessor target;
        // A fresh target pointed at the same folder, so the restore compares against the file just
        // written.
        target.setPresetFolder (presetFolder);
        target.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ ((bool) target.modified, c.expectModified);
        // The name is kept in every case, even when the file cannot be read.
        EXPECT_EQ (target.presetCurrent.get(), "Default Setting");
    }
}

TEST_F (HostState, MissingCurrentPresetFallsBackToTheDefaultName)
{
    // The name points to no file in the folder, so the restore replaces it with the default name.
    processor.presetCurrent = "Gone/Missing";
    const auto saved = saveHostState (processor);

    TestProcessor target;
    target.setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_EQ (target.presetCurrent.get(), "Default Setting");
}

TEST_F (HostState, CurrentPresetNamingAPipeIsNotOpened)
{
    // Opening a pipe for reading waits for a writer: the restore would never return.
    const auto pipe = preset ("Pipe.tkp");
    // Creates a named pipe with owner read and write permission where a preset file would be.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    processor.presetCurrent = "Pipe";
    const auto saved = saveHostState (processor);

    processor.setStateInformation (saved.getData(), (int) saved.getSize());

    // The name is kept, but the pipe is not read as a preset, so the state counts as modified.
    EXPECT_EQ (processor.presetCurrent.get(), "Pipe");
    EXPECT_TRUE (processor.modified);
}
} // namespace tk::vx::test
