/*
 * Builds and runs the editor's top control strip. The constructor sets up each button and wires
 * its onClick to a member that forwards to the plug-in. It then runs the update gate, registers
 * with the plug-in and its undo manager, and lists the items in barItems, the order that resized
 * lays out right-aligned with a FlexBox. Plug-in notifications become an async update, so
 * refreshButtons runs from the message loop; undo-manager changes refresh directly. refreshButtons
 * reads the current preset, the modified flag, the undo history and the A/B indicator. It rewrites
 * the enable states, the preset text and the A/B button's name, which the look and feel reads to
 * mark the active slot.
 */
#include "ui/MainMenuBar.h"

#include "platform/EditorServices.h"
#include "ui/IMainComponent.h"
#include "ui/Shapes.h"

#include <BinaryData.h>

namespace tk::vx
{
MainMenuBar::MainMenuBar (IPlugin& pluginToShow, IMainComponent* mainComponent)
    : plugin (pluginToShow),
      infoMenu (mainComponent)
{
    setUpImageButton (undoButton, BinaryData::undo_png, BinaryData::undo_pngSize);
    undoButton.onClick = [this] { undoClicked(); };
    // Clicking the button does not take keyboard focus away from the rest of the editor.
    undoButton.setWantsKeyboardFocus (false);

    setUpImageButton (redoButton, BinaryData::redo_png, BinaryData::redo_pngSize);
    redoButton.onClick = [this] { redoClicked(); };
    redoButton.setWantsKeyboardFocus (false);

    // The two connected edges make "A / B" and "Copy" draw as one joined control.
    setUpTextButton (abButton, "A / B", juce::Button::ConnectedOnRight);
    abButton.onClick = [this] { abClicked(); };

    setUpTextButton (abCopyButton, "Copy", juce::Button::ConnectedOnLeft);
    abCopyButton.onClick = [this] { copyClicked(); };

    addAndMakeVisible (presetPrevButton);
    const Shapes::LeftArrow leftArrow;
    presetPrevButton.setImages (&leftArrow);
    presetPrevButton.setSize (26, 16);
    presetPrevButton.onClick = [this] { previousPresetClicked(); };
    presetPrevButton.setWantsKeyboardFocus (false);

    addAndMakeVisible (presetButton);
    // Placeholder text only; refreshButtons replaces it with the current preset at the end of the
    // constructor.
    presetButton.setButtonText ("PRESET 1");
    presetButton.setSize (128, 16);
    presetButton.onClick = [this] { presetClicked(); };
    presetButton.setWantsKeyboardFocus (false);

    addAndMakeVisible (presetNextButton);
    const Shapes::RightArrow rightArrow;
    presetNextButton.setImages (&rightArrow);
    presetNextButton.setSize (26, 16);
    presetNextButton.onClick = [this] { nextPresetClicked(); };
    presetNextButton.setWantsKeyboardFocus (false);

    addAndMakeVisible (infoMenu);
    infoMenu.setName ("info menu");
    infoMenu.setSize (16, 16);
    infoMenu.setText ("i");
    buildInfoMenu (mainComponent);

    setUpImageButton (updateButton, BinaryData::update_png, BinaryData::update_pngSize);
    updateButton.setButtonText (juce::translate ("Update available"));
    updateButton.onClick = [this] { updateClicked(); };
    // The gate's result decides whether the update button shows, both here and in its addBarItem
    // call below.
    const auto updateKnown = runUpdateGate();
    updateButton.setVisible (updateKnown);

    // Listeners are registered before the first refresh, so a change made after that refresh still
    // triggers another one.
    plugin.addListener (this);
    plugin.undoManager.addChangeListener (this);

    refreshButtons();

    // Appending at barItems.size() keeps this order; the FlexBox then packs the row against the
    // right edge.
    for (auto* item : std::initializer_list<juce::Component*> { &undoButton, &redoButton, &abButton, &abCopyButton,
                                                                &presetPrevButton, &presetButton, &presetNextButton })
        addBarItem (barItems.size(), item, true);

    addBarItem (barItems.size(), &updateButton, updateKnown);
    addBarItem (barItems.size(), &infoMenu, true);

    setSize (128, 32);
}

MainMenuBar::~MainMenuBar()
{
    // No callback reaches the bar once removeListener has returned, whatever thread changes the state.
    plugin.removeListener (this);
    plugin.undoManager.removeChangeListener (this);
    // Closes every open popup menu, including any launched from this bar, before the bar's members
    // are destroyed.
    juce::PopupMenu::dismissAllActiveMenus();
}

void MainMenuBar::setUpImageButton (juce::ImageButton& button, const void* imageData, int imageSize)
{
    addAndMakeVisible (button);
    // The same image serves the normal, over and down states at full opacity with no overlay. It
    // is rescaled with the button, keeps its proportions, and a hit-test threshold of 0 makes the
    // whole button clickable.
    button.setImages (false, true, true, juce::ImageCache::getFromMemory (imageData, imageSize),
                      1.0f, juce::Colours::transparentBlack, {}, 1.0f, juce::Colours::transparentBlack,
                      {}, 1.0f, juce::Colours::transparentBlack, 0.0f);
    button.setSize (16, 16);
}

void MainMenuBar::setUpTextButton (juce::TextButton& button, const juce::String& buttonText,
                                   juce::Button::ConnectedEdgeFlags edges)
{
    addAndMakeVisible (button);
    button.setButtonText (buttonText);
    button.setSize (18, 16);
    // Resets the height to 16 and the width to fit the text, so the 18 set above does not last.
    button.changeWidthToFitText (16);
    button.setWantsKeyboardFocus (false);
    button.setConnectedEdges (edges);
}

void MainMenuBar::addBarItem (int index, juce::Component* item, bool visible)
{
    barItems.insert (index, item);

    // Items the constructor already added stay where they are; only new ones are attached, hidden
    // until setVisible below.
    if (item->getParentComponent() != this)
        addChildComponent (item);

    item->setVisible (visible);
}

bool MainMenuBar::runUpdateGate()
{
    // A missing key falls back to a stamp far in the past, so a first run checks online.
    const auto lastCheck = plugin.getProperties ("settings", SettingsClient::allUsers)
                               ->getValue ("lastupdatecheck", "2000-01-01 00:00:00");

    // An unreadable value counts as long past, so a damaged file cannot stop the checks.
    return UpdateCheck::isOnlineCheckDue (lastCheck, platform::editorServices().now()) ? plugin.checkOnline()
                                                                                       : plugin.checkCached();
}

void MainMenuBar::refreshButtons()
{
    const bool isModified = plugin.modified.load();
    const auto current = plugin.getCurrentPresetName();

    // Rebuilt first so that presetFiles is current before the previous and next buttons are
    // enabled from it.
    rebuildPresetMenu();

    // Shows only the part after the last '/', so "Mix/Warm" shows as "Warm"; a name without '/'
    // shows as it is.
    const auto shown = current.containsChar ('/') ? current.fromLastOccurrenceOf ("/", false, false) : current;
    presetButton.setButtonText (shown);
    // A modified state dims the preset name to 60 % white.
    presetButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white.withAlpha (isModified ? 0.6f : 1.0f));

    const auto firstName = presetFiles.isEmpty() ? juce::String() : presetFiles.getFirst().getFileNameWithoutExtension();
    const auto lastName = presetFiles.isEmpty() ? juce::String() : presetFiles.getLast().getFileNameWithoutExtension();
    // Previous is disabled only when the first file's name is shown, and next only when the last
    // one's is. With no files both names are empty, so both stay enabled unless the shown name is
    // empty too.
    presetPrevButton.setEnabled (firstName != shown);
    presetNextButton.setEnabled (lastName != shown);

    {
        // A host thread may clear the history while we look at it.
        const juce::ScopedLock stateLock (plugin.getStateLock());
        undoButton.setEnabled (plugin.undoManager.canUndo());
        redoButton.setEnabled (plugin.undoManager.canRedo());
    }

    const auto indicator = plugin.abIndicator.load();
    abCopyButton.setEnabled (indicator != 0);
    // 1 adds ";A" and 2 adds ";B"; any other value adds nothing. Copy is enabled for every value
    // except 0.
    abButton.setName (juce::String ("button a b") + (indicator == 1 ? ";A" : indicator == 2 ? ";B" : ""));
    // Changing the name does not repaint the button, and the look and feel reads the name when
    // drawing.
    abButton.repaint();
}

void MainMenuBar::paint (juce::Graphics& g)
{
    // 0x4C is about 30 % black.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4C));
    // The extra 2 px reach past the right edge, where the drawing is clipped, so only the left
    // corners look rounded.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) getWidth() + 2.0f, (float) getHeight(), 2.0f);
}

void MainMenuBar::resized()
{
    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::row;
    box.flexWrap = juce::FlexBox::Wrap::noWrap;
    box.alignContent = juce::FlexBox::AlignContent::center;
    box.alignItems = juce::FlexBox::AlignItems::center;
    box.justifyContent = juce::FlexBox::JustifyContent::flexEnd;

    // Each item keeps its current size (no grow, no shrink, basis set to its width) with a 4 px
    // margin on every side.
    for (auto* item : barItems)
        box.items.add (juce::FlexItem (*item)
                           .withFlex (0.0f, 0.0f, (float) item->getWidth())
                           .withHeight ((float) item->getHeight())
                           .withMargin (4.0f));

    // Insets the row by 4 px on both sides; jmax keeps the width at 0 or more when the bar is
    // narrower than 8 px.
    box.performLayout (juce::Rectangle<int> (4, 0, juce::jmax (getWidth() - 8, 0), getHeight()));
}

//==============================================================================
void MainMenuBar::stateFlagsChanged()
{
    // Always later, from the message loop: the plug-in calls this with its locks held, and the
    // refresh takes the state lock again, which would order it after the listener lock.
    triggerAsyncUpdate();
}

void MainMenuBar::stateReplaced()
{
    // Several triggers before the message loop runs merge into a single refresh.
    triggerAsyncUpdate();
}

void MainMenuBar::handleAsyncUpdate()
{
    // Drops any trigger that arrived after this callback began, since the refresh below covers it.
    cancelPendingUpdate();
    refreshButtons();
}

void MainMenuBar::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Filters by type: the undo manager is the only broadcaster this bar registers with.
    if (dynamic_cast<juce::UndoManager*> (source) != nullptr)
        refreshButtons();
}

//==============================================================================
void MainMenuBar::undoClicked()
{
    // No refresh here; the buttons change only when a notification or async update arrives.
    plugin.undo();
}

void MainMenuBar::redoClicked()
{
    plugin.redo();
}

void MainMenuBar::abClicked()
{
    plugin.swapABState();
}

void MainMenuBar::copyClicked()
{
    plugin.copyStateToABSlot();
}

void MainMenuBar::updateClicked()
{
    // Does nothing unless the direct parent implements IMainComponent.
    if (auto* mainComponent = dynamic_cast<IMainComponent*> (getParentComponent()))
        mainComponent->showUpdateResult();
}
} // namespace tk::vx
