/*
 * Test scaffolding for the editor shell. EditorFixture gives each test a TestProcessor whose
 * update feed points at a local HTTP server. It also gets its own fresh temporary preset folder,
 * and stored settings that record version 2.8 and a last update check at the fake clock's current
 * time. FakeEditorServices stays installed for the fixture's whole life. makeEditor gives an
 * editor a TestMainComponent, which mainOf casts back to, and describeMenu flattens a menu into
 * comparable text lines.
 */
#pragma once

#include "FakeEditorServices.h"
#include "platform/Time.h"
#include "support/LocalHttpServer.h"
#include "support/TestProcessor.h"
#include "support/WaitUntil.h"
#include "ui/IMainComponent.h"
#include "ui/PluginEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace tk::vx::test
{
/** A main component of the product's size that shows the base's children to the tests. */
class TestMainComponent : public IMainComponent
{
public:
    explicit TestMainComponent (IPlugin& plugin, int width = 725, int height = 625)
        : IMainComponent (plugin)
    {
        setSize (width, height);
    }

    // Tests set parameterIndexAnswer to choose what every component maps to; the default -1 means
    // no parameter.
    int parameterIndexForComponent (juce::Component&) override { return parameterIndexAnswer; }
    // Each call is counted, so tests can wait for a number of editor timer ticks by watching
    // meterUpdates.
    void updateMeters() override { ++meterUpdates; }

    using IMainComponent::menuBar;
    using IMainComponent::overlay;
    using IMainComponent::softBypassButton;
    using IMainComponent::updateOverlay;

    int parameterIndexAnswer = -1;
    int meterUpdates = 0;
};

/** The direct child with the given component name, or null. */
inline juce::Component* findChildNamed (juce::Component& parent, const juce::String& name)
{
    // Searches direct children only, not grandchildren.
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;

    return nullptr;
}

inline juce::Button& buttonNamed (juce::Component& parent, const juce::String& name)
{
    auto* button = dynamic_cast<juce::Button*> (findChildNamed (parent, name));
    EXPECT_NE (button, nullptr) << name;
    return *button;
}

/** Lines of a menu, sub-menus indented: "3 Name [x]" for an item (id, text, tick, "(off)" when
    disabled), "> Name [x] (off)" for a sub-menu and "---" for a separator.
*/
inline juce::StringArray describeMenu (const juce::PopupMenu& menu, const juce::String& indent = {})
{
    juce::StringArray lines;

    for (juce::PopupMenu::MenuItemIterator iterator (menu); iterator.next();)
    {
        const auto& item = iterator.getItem();
        // A ticked, disabled item gets " [x] (off)"; an enabled, unticked one gets an empty
        // string.
        const auto flags = juce::String (item.isTicked ? " [x]" : "") + (item.isEnabled ? "" : " (off)");

        if (item.isSeparator)
            lines.add (indent + "---");
        else if (item.subMenu != nullptr)
        {
            lines.add (indent + "> " + item.text + flags);
            // Sub-menu items follow their header line, two more spaces deep per level.
            lines.addArray (describeMenu (*item.subMenu, indent + "  "));
        }
        else
            lines.add (indent + juce::String (item.itemID) + " " + item.text + flags);
    }

    return lines;
}

/** A processor with the product's parameters whose update feed is served on 127.0.0.1, whose
    last update check is "now" for the fake clock, and whose preset folder is a fresh folder.
*/
class EditorFixture : public ::testing::Test
{
protected:
    inline static const juce::String feedPath { "/zuzuzedavariv-ad/tarnwickaudioplugins.json" };

    void SetUp() override
    {
        ASSERT_TRUE (server.isListening());
        // Version 2.8 with empty notes matches the "lastversion" and "releasenotes" values stored
        // by makePlugin.
        serveLatestVersion ("2.8", "");

        presetFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("quorvenda-editor-presets-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        ASSERT_TRUE (presetFolder.createDirectory());

        plugin = makePlugin();
    }

    void TearDown() override
    {
        // The processor was given the preset folder, so it is released before the folder is
        // deleted.
        plugin.reset();
        presetFolder.deleteRecursively (false);
    }

    std::unique_ptr<TestProcessor> makePlugin()
    {
        auto newPlugin = std::make_unique<TestProcessor>();
        newPlugin->feedUrl = server.urlFor (feedPath);
        newPlugin->setPresetFolder (presetFolder);
        // The check time comes from the fake clock, so it equals what services.now() returns.
        storeSetting (*newPlugin, "lastupdatecheck", platform::formatLocalTime (services.currentTime));
        storeSetting (*newPlugin, "lastversion", "2.8");
        storeSetting (*newPlugin, "releasenotes", "");
        return newPlugin;
    }

    static void storeSetting (IPlugin& target, const juce::String& key, const juce::String& value)
    {
        target.setValue (key, value, "settings", SettingsClient::allUsers);
    }

    void serveLatestVersion (const juce::String& version, const juce::String& notes)
    {
        // Version and notes go into the JSON unescaped, so callers pass text without quotes or
        // backslashes.
        server.serve (feedPath, 200, "{\"quorvendaplugin\": {\"mac\": \"" + version + "\", \"releasenotes\": \""
                                         + notes + "\"}}");
    }

    std::unique_ptr<PluginEditor> makeEditor (IPlugin& target)
    {
        auto editor = std::make_unique<PluginEditor> (target, nullptr);
        editor->setMainComponent (new TestMainComponent (target));
        return editor;
    }

    static TestMainComponent& mainOf (PluginEditor& editor)
    {
        // Only valid for editors built by makeEditor, whose main component is a TestMainComponent.
        return *dynamic_cast<TestMainComponent*> (editor.getMainComponent());
    }

    FakeEditorServices services;
    // Declared after services because it takes a reference to it, and members are built in
    // declaration order.
    platform::ScopedEditorServices scopedServices { services };
    LocalHttpServer server;
    juce::File presetFolder;
    std::unique_ptr<TestProcessor> plugin;
};
} // namespace tk::vx::test
