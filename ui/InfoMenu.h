#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tk::vx
{
/**
    The small round "i" button at the right end of the menu bar. A click opens a popup menu of
    entries added at run time: plain text, a function to run, a web address or a local document
    ("file:" address) to open.

    Threading: message thread only.
*/
class InfoMenu : public juce::Component
{
public:
    struct Item
    {
        juce::String text;
        bool selectable = false;
        juce::URL url;
        /** The menu item id, reassigned (index + 1) each time the menu is built. */
        int id = -1;
        std::function<void()> action;
    };

    /** menuParent is the component the popup menu opens in (null: this button's parent). */
    explicit InfoMenu (juce::Component* menuParent);

    /** A text-only entry, shown disabled. */
    void addItem (const juce::String& itemText);
    /** An entry that runs a function. */
    void addItem (const juce::String& itemText, std::function<void()> action);
    /** An entry that opens a web address, or a local document for a "file:" address. */
    void addItem (const juce::String& itemText, const juce::URL& url);

    void clearItems();
    const juce::Array<Item>& getItems() const noexcept { return items; }

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    /** Numbers the entries and builds the menu that a click shows: a separator before every
        selectable entry (never at the top or after another separator).
    */
    juce::PopupMenu createMenu();

    /** The menu's callback: acts on the chosen id (0: dismissed). A null menu does nothing. */
    static void menuItemChosen (int result, InfoMenu* menu);

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    juce::String text { "?" };
    juce::Array<Item> items;
    juce::Component* menuParent = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoMenu)
};
} // namespace tk::vx
