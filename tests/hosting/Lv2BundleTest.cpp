// The LV2 bundle as a host reads it: every preset its manifest lists has a name.
#include "PluginLoading.h"

#include <gtest/gtest.h>

using namespace tk::vx::quorvenda;

TEST (Lv2Bundle, ListsNoPresetWithoutAName)
{
    const auto bundle = hosting::builtLv2Bundle();
    if (bundle == juce::File())
        GTEST_SKIP() << "the plug-ins are not part of this build";

    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    ASSERT_TRUE (manifest.contains ("a lv2:Plugin")) << manifest;

    // Statements are separated by blank lines; a preset's name is its rdfs:label.
    juce::StringArray statements;
    statements.addTokens (manifest.replace ("\r\n", "\n").replace ("\n\n", "\x01"), "\x01", {});

    for (const auto& statement : statements)
    {
        if (!statement.contains ("a pset:Preset"))
            continue;

        const auto label = statement.fromFirstOccurrenceOf ("rdfs:label", false, false)
                               .upToFirstOccurrenceOf (";", false, false)
                               .trim()
                               .unquoted()
                               .trim();
        EXPECT_TRUE (label.isNotEmpty()) << statement;
    }
}
