// The Linux services that need no person: xdg-open gets a document's path as one argument,
// never a command line, and only web addresses go to the browser.
#include "platform/EditorServices.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
/** A stand-in xdg-open first on PATH that writes its argument count and arguments to a file. */
class RecordingXdgOpen
{
public:
    RecordingXdgOpen()
    {
        EXPECT_TRUE (folder.createDirectory());
        const auto script = folder.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record.getFullPathName() + ".part\"\n"
                                "mv \"" + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n",
                                false, false, "\n");
        EXPECT_TRUE (script.setExecutePermission (true));
        ::setenv ("PATH", (folder.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }

    ~RecordingXdgOpen()
    {
        ::setenv ("PATH", previousPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    /** The recorded lines, once the script has run (empty, and a failure, if it never does). */
    juce::StringArray waitForRecord() const
    {
        EXPECT_TRUE (tk::vx::test::waitUntil ([this] { return record.existsAsFile(); }, "xdg-open to record its arguments"));

        juce::StringArray lines;
        lines.addLines (record.loadFileAsString());
        lines.removeEmptyStrings (false);
        return lines;
    }

    // One folder per process: ctest runs these tests in parallel processes, each changing PATH.
    const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("quorvenda-xdg-open-" + juce::String (static_cast<int> (::getpid()))) };
    const juce::File record { folder.getChildFile ("record.txt") };
    const juce::String previousPath { juce::SystemStats::getEnvironmentVariable ("PATH", {}) };
};
} // namespace

TEST (SystemServices, DocumentPathIsOneArgument)
{
    RecordingXdgOpen xdgOpen;
    const auto injected = xdgOpen.folder.getChildFile ("injected");
    const juce::File document ("/tmp/Quorvenda manual \"$(touch " + injected.getFullPathName() + ")\"; ls.pdf");

    ASSERT_TRUE (tk::vx::platform::systemEditorServices().openDocument (document));

    EXPECT_EQ (xdgOpen.waitForRecord().joinIntoString ("\n"), "1\n" + document.getFullPathName());
    EXPECT_FALSE (injected.exists());
}

TEST (SystemServices, OnlyWebAddressesOpenInBrowser)
{
    RecordingXdgOpen xdgOpen;
    auto& services = tk::vx::platform::systemEditorServices();

    EXPECT_FALSE (services.openWebAddress (juce::URL ("file:///etc/passwd")));
    EXPECT_FALSE (services.openWebAddress (juce::URL ("javascript:alert(1)")));
    ASSERT_TRUE (services.openWebAddress (juce::URL ("https://example.invalid/my-account/")));

    EXPECT_EQ (xdgOpen.waitForRecord().joinIntoString ("\n"), "1\nhttps://example.invalid/my-account/");
}
