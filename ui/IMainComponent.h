#pragma once

#include "core/IPlugin.h"
#include "ui/MainMenuBar.h"
#include "ui/Overlay.h"
#include "ui/UpdateOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tk::vx
{
/**
    The base of every product's editor content: background and logo, the menu bar at the top
    right, the soft-bypass button beside it, the dimming layer shown while soft bypass is on and
    the hidden update overlay. A 20 ms timer refreshes the product's meters and keeps the button
    and the dimming layer in step with the plug-in's soft-bypass flag.

    A product derives from it, sets its design size in its constructor, adds its own children
    (in front of the base's), and calls the base's paint and resized first from its own.

    Threading: a component of the message thread.
*/
class IMainComponent : public juce::Component,
                       public juce::Timer
{
public:
    explicit IMainComponent (IPlugin& plugin);
    ~IMainComponent() override = 0;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** The index of the host parameter that a control of this component stands for; -1: none. */
    virtual int parameterIndexForComponent (juce::Component& component);

    /** Called at the start of every timer tick; copies the meters into their displays. */
    virtual void updateMeters();

    /** The soft-bypass button's click: writes its toggle state to the plug-in's flag, unless a
        modifier key is held.
    */
    void softBypassClicked();

    /** Runs the online update check and shows its result: the update overlay and the update
        button for a newer version, otherwise a message box ("Network issue" or "No available
        update") and no update button.
    */
    void showUpdateResult();

protected:
    IPlugin& plugin;
    juce::Point<int> logoPosition { 16, 16 };
    int menuBarWidth = 420;
    MainMenuBar menuBar;
    juce::DrawableButton softBypassButton { "button soft bypass", juce::DrawableButton::ImageFitted };
    Overlay overlay;
    UpdateOverlay updateOverlay;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IMainComponent)
};
} // namespace tk::vx
