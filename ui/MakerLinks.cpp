/*
 * Builds the info menu's two links: an account page on the update feed's host, and the manual's
 * path in the all-users support folder.
 */
#include "ui/MakerLinks.h"

#include "platform/Paths.h"

namespace tk::vx
{
juce::URL makerWebsiteAddress()
{
    return juce::URL (juce::String (QUORVENDA_UPDATE_FEED_HOST) + "/my-account/");
}

juce::File manualFile (const juce::String& makerName, const juce::String& productNameLowerCase)
{
    return platform::allUsersApplicationSupportFolder()
        .getChildFile (makerName)
        .getChildFile (productNameLowerCase + "-manual.pdf");
}
} // namespace tk::vx
