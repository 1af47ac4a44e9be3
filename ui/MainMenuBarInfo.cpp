// The product's entries of the info button.
#include "ui/IMainComponent.h"
#include "ui/MainMenuBar.h"
#include "ui/MakerLinks.h"

namespace tk::vx
{
void MainMenuBar::buildInfoMenu (IMainComponent* mainComponent)
{
    infoMenu.clearItems();
    infoMenu.addItem ("v" + plugin.currentVersion);

    // A weak reference: the menu is asynchronous and may answer after the editor closed.
    const juce::Component::SafePointer<IMainComponent> safeMain (mainComponent);
    infoMenu.addItem (juce::CharPointer_UTF8 ("Check for Updates\xe2\x80\xa6"), [safeMain]
                      {
                          if (safeMain != nullptr)
                              safeMain->showUpdateResult();
                      });

    infoMenu.addItem ("Website", makerWebsiteAddress());
    infoMenu.addItem ("Manual", juce::URL (manualFile (plugin.maker, plugin.product)));
}
} // namespace tk::vx
