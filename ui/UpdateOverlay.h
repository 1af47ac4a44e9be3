#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace tk::vx
{
/**
    The panel that tells of an available update: which version is new and which one runs, the
    release notes, a button that opens the maker's website and "Hide". The main component fills
    and shows it (IMainComponent::showUpdateResult).

    Threading: message thread only.
*/
class UpdateOverlay : public juce::Component,
                      public juce::Button::Listener
{
public:
    UpdateOverlay();
    ~UpdateOverlay() override;

    /** Fills the texts: the release notes are Base64 of UTF-8 text with "<br>" for line breaks. */
    void setUpdate (const juce::String& latest, const juce::String& running, const juce::String& notesInBase64);

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::Label& getIntroLabel() noexcept { return *introLabel; }
    juce::TextEditor& getNotesEditor() noexcept { return *notesEditor; }
    juce::TextButton& getWebsiteButton() noexcept { return *websiteButton; }
    juce::TextButton& getHideButton() noexcept { return *hideButton; }

    /** The release notes as text: Base64 decoded (whatever decodes), "<br>" made a line break. */
    static juce::String decodeReleaseNotes (const juce::String& notesInBase64);

private:
    juce::URL websiteUrl;
    juce::String runningVersion;
    juce::String latestVersion;
    juce::String releaseNotes;
    std::unique_ptr<juce::Label> introLabel;
    std::unique_ptr<juce::TextEditor> notesEditor;
    std::unique_ptr<juce::TextButton> websiteButton;
    std::unique_ptr<juce::TextButton> hideButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateOverlay)
};
} // namespace tk::vx
