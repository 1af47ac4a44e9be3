/*
 * Builds the update panel's four children once, fills their texts through setUpdate, and stacks
 * them in a fixed column on resize. The website button opens the stored maker address through the
 * editor services. Hide only makes the panel invisible, so it can be shown again later with new
 * texts.
 */
#include "ui/UpdateOverlay.h"

#include "platform/EditorServices.h"
#include "ui/MakerLinks.h"
#include "ui/Palette.h"

namespace tk::vx
{
UpdateOverlay::UpdateOverlay()
    : juce::Component ("UpdateOverlay"),
      websiteUrl (makerWebsiteAddress())
{
    introLabel = std::make_unique<juce::Label> ("IntroductoryLabel", juce::String());
    addAndMakeVisible (*introLabel);

    notesEditor = std::make_unique<juce::TextEditor>();
    addAndMakeVisible (*notesEditor);
    notesEditor->setReadOnly (true);
    // Read-only and word-wrapped: the notes are for reading and can be longer than the box.
    notesEditor->setMultiLine (true, true);

    websiteButton = std::make_unique<juce::TextButton> ("Update from the website");
    addAndMakeVisible (*websiteButton);
    websiteButton->addListener (this);

    hideButton = std::make_unique<juce::TextButton> ("Hide");
    addAndMakeVisible (*hideButton);
    hideButton->addListener (this);
}

UpdateOverlay::~UpdateOverlay()
{
    hideButton.reset();
    websiteButton.reset();
    notesEditor.reset();
    introLabel.reset();
}

juce::String UpdateOverlay::decodeReleaseNotes (const juce::String& notesInBase64)
{
    juce::MemoryOutputStream bytes;
    // Whatever decodes before a bad character is kept: damaged notes still show their start.
    juce::Base64::convertFromBase64 (bytes, notesInBase64);
    // For example, notes that decode to "Fix A<br>Fix B" show as two lines.
    return bytes.toUTF8().replace ("<br>", "\n");
}

void UpdateOverlay::setUpdate (const juce::String& latest, const juce::String& running, const juce::String& notesInBase64)
{
    runningVersion = running;
    latestVersion = latest;
    releaseNotes = decodeReleaseNotes (notesInBase64);

    introLabel->setText ("An update is available: version " + latestVersion + " (you have " + runningVersion + ")",
                         juce::dontSendNotification);
    notesEditor->setText (releaseNotes, true);
}

void UpdateOverlay::lookAndFeelChanged()
{
    // Applied to the text the editor already holds, with the family named "Alternate" at 16.25.
    notesEditor->applyFontToAllText (juce::Font ("Alternate", 16.25f, juce::Font::plain), true);
}

void UpdateOverlay::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
}

void UpdateOverlay::resized()
{
    // For example, at a width of 450 every child is 400 wide: the label sits at y 30, the notes
    // from 60 to 260, the website button at 270 and Hide at 304.
    const auto width = getWidth() - 50;
    introLabel->setBounds (25, 30, width, 20);
    notesEditor->setBounds (25, introLabel->getBottom() + 10, width, 200);
    websiteButton->setBounds (25, notesEditor->getBottom() + 10, width, 24);
    hideButton->setBounds (25, websiteButton->getBottom() + 10, width, 24);
}

void UpdateOverlay::buttonClicked (juce::Button* button)
{
    // Any other button is ignored.
    if (button == websiteButton.get())
        platform::editorServices().openWebAddress (websiteUrl);
    else if (button == hideButton.get())
        setVisible (false);
}
} // namespace tk::vx
