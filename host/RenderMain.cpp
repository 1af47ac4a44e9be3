// quorvenda-render: the product's processor driven offline, as a host would drive it.
#include "host/ProgressBar.h"
#include "host/RenderCommand.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char* argv[])
{
    // The processor's parameter tree and timers need a message manager, as inside a host.
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    using namespace tk::vx::quorvenda::render;
    return runRenderCommand (arguments, std::cout, std::cerr, ProgressBar::standardErrorIsTerminal());
}
