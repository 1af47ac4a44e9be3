/*
 * A small round button that drops down a popup menu of entries added at run time. Each click
 * rebuilds the menu through createMenu, which numbers the entries index + 1. It then opens the
 * menu asynchronously just below the button. When the menu closes, the static menuItemChosen finds
 * the entry whose id matches the result and either opens its address or runs its action. The items
 * array links building and answering the menu. The callback reaches it through a safe pointer, so
 * a button deleted while its menu was open is ignored.
 */
#include "ui/InfoMenu.h"

#include "platform/EditorServices.h"
#include "platform/MenuClickShield.h"

namespace tk::vx
{
InfoMenu::InfoMenu (juce::Component* parentForMenu)
    : menuParent (parentForMenu)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void InfoMenu::addItem (const juce::String& itemText)
{
    items.add ({ itemText, false, {}, -1, {} });
}

void InfoMenu::addItem (const juce::String& itemText, std::function<void()> action)
{
    items.add ({ itemText, true, {}, -1, std::move (action) });
}

void InfoMenu::addItem (const juce::String& itemText, const juce::URL& url)
{
    items.add ({ itemText, true, url, -1, {} });
}

void InfoMenu::clearItems()
{
    items.clear();
}

void InfoMenu::setText (const juce::String& newText)
{
    if (newText != text)
    {
        text = newText;
        repaint();
    }
}

juce::PopupMenu InfoMenu::createMenu()
{
    juce::PopupMenu menu;

    for (int i = 0; i < items.size(); ++i)
    {
        auto& item = items.getReference (i);
        // Numbering starts at 1 because PopupMenu reports 0 for a dismissed menu. For example, the
        // third entry gets id 3, and a dismissal matches no entry.
        item.id = i + 1;

        // PopupMenu adds no separator at the top or after another one.
        if (item.selectable)
            menu.addSeparator();

        menu.addItem (item.id, item.text, item.selectable, false);
    }

    return menu;
}

void InfoMenu::mouseDown (const juce::MouseEvent&)
{
    auto* parent = menuParent != nullptr ? menuParent : getParentComponent();
    // A zero-size area at the button's bottom-left corner, in screen coordinates, so the menu
    // drops from just below the button.
    const auto area = juce::Rectangle<int> (getScreenX(), getScreenY() + getHeight(), 0, 0);

    // Kept until the menu has closed, so the click that closes it moves nothing underneath.
    auto shield = std::make_shared<platform::MenuClickShield>();

    createMenu().showMenuAsync (juce::PopupMenu::Options().withParentComponent (parent).withTargetScreenArea (area),
                                [shield, safeThis = juce::Component::SafePointer<InfoMenu> (this)] (int result)
                                { menuItemChosen (result, safeThis.getComponent()); });
}

void InfoMenu::menuItemChosen (int result, InfoMenu* menu)
{
    if (menu == nullptr || menu->items.isEmpty())
        return;

    for (const auto& item : menu->items)
    {
        // Ids are reassigned on every build, so this lookup matches the entries as they were when
        // this menu was shown.
        if (item.id != result)
            continue;

        // Copies: the action may delete this button.
        const auto url = item.url;
        const auto action = item.action;
        auto& services = platform::editorServices();

        // An address takes precedence over an action. Entries added with a function have an empty
        // address, so they always reach the action branch.
        if (! url.isEmpty())
        {
            if (url.isLocalFile())
                services.openDocument (url.getLocalFile());
            else
                services.openWebAddress (url);
        }
        else if (action)
        {
            action();
        }

        return;
    }
}

void InfoMenu::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colours::white);
    g.drawEllipse (0.5f, 0.5f, w - 1.0f, h - 1.0f, 1.5f);

    // The letter "i" is drawn as two strokes, a short dot and a longer stem, instead of a font
    // glyph. Any other text is fitted inside the circle at 80% of its height.
    if (text == "i")
    {
        g.drawLine (w / 2.0f, 0.23f * h, w / 2.0f, 0.33f * h, 1.5f);
        g.drawLine (w / 2.0f, 0.4f * h, w / 2.0f, 0.75f * h, 1.5f);
        return;
    }

    g.setFont (0.8f * h);
    g.drawFittedText (text, 3, 3, getWidth() - 6, getHeight() - 6, juce::Justification::centred, 1, 0.0f);
}
} // namespace tk::vx
