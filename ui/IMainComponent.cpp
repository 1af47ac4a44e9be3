/*
 * Builds the editor's shared frame: the logo, the menu bar, a soft-bypass button, a dimming
 * overlay and an update overlay. A 20 ms timer refreshes the meters and makes the button and the
 * dimming overlay follow the plug-in's soft-bypass flag. So a click only asks for a change, and
 * the next tick shows the flag as it really is. showUpdateResult either fills in and shows the
 * update overlay or reports through a message box.
 */
#include "ui/IMainComponent.h"

#include "platform/EditorServices.h"
#include "ui/Palette.h"

#include <BinaryData.h>

namespace tk::vx
{
namespace
{
std::unique_ptr<juce::DrawableImage> drawableFromMemory (const void* data, int size)
{
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (juce::ImageCache::getFromMemory (data, size));
    return drawable;
}
} // namespace

IMainComponent::IMainComponent (IPlugin& pluginToShow)
    : plugin (pluginToShow),
      menuBar (pluginToShow, this)
{
    overlay.colour = Palette::backgroundDark.withAlpha ((juce::uint8) 0xB3);
    updateOverlay.lookAndFeelChanged();

    addAndMakeVisible (menuBar);
    addAndMakeVisible (softBypassButton);

    const auto off = drawableFromMemory (BinaryData::softbypass_off_png, BinaryData::softbypass_off_pngSize);
    const auto on = drawableFromMemory (BinaryData::softbypass_on_png, BinaryData::softbypass_on_pngSize);
    // The off image is the normal state; the on image serves both the pressed state and the
    // toggled-on state.
    softBypassButton.setImages (off.get(), nullptr, on.get(), nullptr, on.get(), nullptr, nullptr, nullptr);
    softBypassButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    softBypassButton.setSize (22, 22);
    // Toggling on click means getToggleState already holds the requested state when onClick runs,
    // and softBypassClicked passes that state to the plug-in.
    softBypassButton.setClickingTogglesState (true);
    softBypassButton.setWantsKeyboardFocus (false);
    softBypassButton.onClick = [this] { softBypassClicked(); };

    // Both overlays start hidden; the timer shows the dimming overlay and showUpdateResult shows
    // the update overlay.
    addChildComponent (overlay);
    addChildComponent (updateOverlay);

    startTimer (20);
}

IMainComponent::~IMainComponent() {}

void IMainComponent::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);

    const auto logo = juce::ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize);

    if (! logo.isValid())
        return;

    const auto height = 32.0f;
    // The logo is scaled to a 32 px height with its aspect ratio kept: a 200 by 64 image draws 100
    // px wide.
    const auto width = juce::jmax (0.0f, height * (float) logo.getWidth() / (float) logo.getHeight());
    g.drawImage (logo, juce::Rectangle<float> ((float) logoPosition.x, (float) logoPosition.y, width, height),
                 juce::RectanglePlacement::fillDestination);
}

void IMainComponent::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    menuBar.setBounds (width - menuBarWidth, logoPosition.y, menuBarWidth, 36);

    const auto buttonWidth = softBypassButton.getWidth();
    const auto buttonHeight = softBypassButton.getHeight();
    // The button sits 8 px left of the menu bar, centred in its 36 px height: a 22 px button is
    // placed 7 px below the menu bar's top.
    softBypassButton.setTopLeftPosition (menuBar.getX() - 8 - buttonWidth, menuBar.getY() + (36 - buttonHeight) / 2);
    softBypassButton.toFront (false);

    overlay.setBounds (0, 0, width, height);
    // The update overlay begins 56 px down, so the menu bar stays uncovered; jmax keeps its height
    // at zero or more when the editor is shorter than 56 px.
    updateOverlay.setBounds (0, 56, width, juce::jmax (height - 56, 0));
}

void IMainComponent::timerCallback()
{
    updateMeters();

    softBypassButton.setToggleState (plugin.isSoftBypassed(), juce::dontSendNotification);
    // Keeps the button above the dimming overlay, so it stays visible and clickable while
    // everything else is dimmed.
    overlay.toBehind (&softBypassButton);
    overlay.setVisible (plugin.isSoftBypassed());
}

// Returns -1 for every component, meaning no parameter belongs to it.
int IMainComponent::parameterIndexForComponent (juce::Component&)
{
    return -1;
}

void IMainComponent::updateMeters()
{
}

void IMainComponent::softBypassClicked()
{
    // A modified click is reserved; the next tick shows the true flag again.
    if (juce::ModifierKeys::currentModifiers.isAnyModifierKeyDown())
        return;

    plugin.setSoftBypass (softBypassButton.getToggleState());
}

void IMainComponent::showUpdateResult()
{
    if (plugin.checkOnline())
    {
        auto* settings = plugin.getProperties ("settings", SettingsClient::allUsers);

        // Brings the overlay forward and gives it keyboard focus before it is shown.
        updateOverlay.toFront (true);
        updateOverlay.setUpdate (settings->getValue ("lastversion"), plugin.currentVersion,
                                 settings->getValue ("releasenotes"));
        updateOverlay.setVisible (true);
        menuBar.getUpdateButton().setVisible (true);
        return;
    }

    const juce::Component::SafePointer<IMainComponent> safeThis (this);
    auto& services = platform::editorServices();

    if (plugin.networkError)
        services.showMessageBox (juce::MessageBoxIconType::WarningIcon, "Network issue",
                                 "Could not connect to Tarnwick's server.");
    else
        services.showMessageBox (juce::MessageBoxIconType::NoIcon, "No available update",
                                 "You are running the latest version of " + plugin.getName() + ".");

    // The host may have closed the editor while the box was open.
    if (safeThis != nullptr)
        menuBar.getUpdateButton().setVisible (false);
}
} // namespace tk::vx
