// What a host asks of a new processor, and how preparation, layouts and restored states act.
#include "ProcessorFixture.h"
#include "support/WaitUntil.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

using namespace tk::vx::quorvenda;
using namespace tk::vx::quorvenda::test;

namespace
{
/** Whether a thread of this process sleeps in the kernel on a futex, as a thread does that waits
    for a lock another thread holds (an uncontended lock never enters the kernel). */
bool isWaitingOnALock (pid_t thread)
{
    // Linux lists the thread's current system call in this file, with the call number first. If
    // the thread is not blocked in a call, the first field is not SYS_futex or is not a number, so
    // the parse or the comparison fails and the thread does not count as waiting.
    std::ifstream syscallFile ("/proc/self/task/" + std::to_string (thread) + "/syscall");
    long number = -1;
    return (syscallFile >> number) && number == SYS_futex;
}

// Counts only the notifications that report a latency change and ignores parameter changes, so the
// tests can tell whether a prepareToPlay call told the host about a new latency.
struct LatencyListener : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        latencyChanges += details.latencyChanged ? 1 : 0;
    }

    int latencyChanges = 0;
};

// The one layout the processor must accept: stereo in, and out a stereo main bus followed by three
// mono side buses, five output channels in all.
juce::AudioProcessor::BusesLayout productLayout()
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    for (int side = 0; side < 3; ++side)
        layout.outputBuses.add (juce::AudioChannelSet::mono());
    return layout;
}
} // namespace

TEST (Processor, NewProcessorAnswersTheHost)
{
    QuorvendaAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Quorvenda");
    // The constructor sets this latency before any preparation; LatencyIsTwoHopsOfTheRate expects
    // the same value at 44.1 and 48 kHz.
    EXPECT_EQ (processor.getLatencySamples(), 2048);
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.1);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_TRUE (processor.hasEditor());
    // Fourteen matches the ParameterIndex entries from centerProminence to rightGain.
    EXPECT_EQ (processor.getParameters().size(), 14);

    // Declared after the processor, so the editor is destroyed first when the scope ends.
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    EXPECT_NE (editor, nullptr);

    ASSERT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "In");
    // The host sees the buses in this order; stereo Out plus three mono sides gives the five
    // channels checked below.
    const char* outputs[] = { "Out", "Left", "Right", "Center" };
    ASSERT_EQ (processor.getBusCount (false), 4);
    for (int bus = 0; bus < 4; ++bus)
        EXPECT_EQ (processor.getBus (false, bus)->getName(), outputs[bus]);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 5);
}

TEST (Processor, StartsWithTheDefaultPresetWhenThereIsOne)
{
    // Removed again whatever happens, so no other test starts from it.
    struct RemovedAtEnd
    {
        // The destructor runs on every exit, including when an ASSERT returns early, so the file
        // never outlives this test.
        ~RemovedAtEnd() { file.deleteFile(); }
        juce::File file;
    } preset;
    auto& defaultPreset = preset.file;

    {
        // A separate processor saves the preset and is destroyed before the next one is built, so
        // that one can get these values only from the file.
        QuorvendaAudioProcessor maker;
        defaultPreset = juce::File (maker.getPresetFolder()).getChildFile ("Default Setting.tkp");
        setRaw (maker, centerGain, -6.0f);
        setRaw (maker, muteRight, 1.0f);
        ASSERT_TRUE (maker.savePreset (defaultPreset.getFullPathName(), false));
    }

    {
        // Construction loads "Default Setting.tkp" from the preset folder, so the non-default
        // centerGain and muteRight can only come from the file.
        QuorvendaAudioProcessor processor;
        EXPECT_NEAR (raw (processor, centerGain), -6.0f, 1.0e-4f);
        EXPECT_EQ (raw (processor, muteRight), 1.0f);
    }

    // A damaged default preset leaves the defaults.
    ASSERT_TRUE (defaultPreset.replaceWithText ("not a preset"));
    {
        // The file exists but cannot be parsed, so construction keeps 0 dB, unmuted and the
        // initial 2048 latency.
        QuorvendaAudioProcessor processor;
        EXPECT_EQ (raw (processor, centerGain), 0.0f);
        EXPECT_EQ (raw (processor, muteRight), 0.0f);
        EXPECT_EQ (processor.getLatencySamples(), 2048);
    }
}

TEST (Processor, LatencyIsTwoHopsOfTheRate)
{
    QuorvendaAudioProcessor processor;
    LatencyListener listener;
    // The qualified name picks AudioProcessor's member, whatever addListener the derived class may
    // declare.
    processor.juce::AudioProcessor::addListener (&listener);

    // Same latency as the constructor's set-up: the host is not told.
    processor.prepareToPlay (44100.0, 512);
    // 44.1 kHz needs the 2048 samples the constructor already set, so no latency change reaches
    // the listener.
    EXPECT_EQ (processor.getLatencySamples(), 2048);
    EXPECT_EQ (listener.latencyChanges, 0);

    // Each pair is a rate and its latency: 2048 at 44.1 and 48 kHz, 4096 at 88.2 and 96 kHz, 8192
    // at 176.4 and 192 kHz. The order makes each entry's latency differ from the one before it.
    const std::pair<double, int> rates[] = { { 96000.0, 4096 }, { 48000.0, 2048 }, { 176400.0, 8192 },
                                             { 88200.0, 4096 }, { 192000.0, 8192 }, { 44100.0, 2048 } };

    for (const auto& [rate, latency] : rates)
    {
        processor.prepareToPlay (rate, 512);
        EXPECT_EQ (processor.getLatencySamples(), latency) << rate;
        EXPECT_EQ (processor.engine->getSampleRate(), (int) rate);

        // A rate the engine does not support keeps the set-up and the latency.
        processor.prepareToPlay (32000.0, 512);
        EXPECT_EQ (processor.getLatencySamples(), latency) << "32000 after " << rate;
        EXPECT_EQ (processor.engine->getSampleRate(), (int) rate);
    }

    // Each of the six rates changes the latency from the previous value: 2048 to 4096, back to
    // 2048, 8192, 4096, 8192, 2048. The 32000 calls add nothing.
    EXPECT_EQ (listener.latencyChanges, 6);

    // The host's rate is rounded to whole hertz.
    processor.prepareToPlay (96000.0, 512);
    // 44099.6 rounds to 44100 and returns the latency from 4096 to 2048.
    processor.prepareToPlay (44099.6, 512);
    EXPECT_EQ (processor.engine->getSampleRate(), 44100);
    EXPECT_EQ (processor.getLatencySamples(), 2048);

    processor.juce::AudioProcessor::removeListener (&listener);
}

TEST (Processor, RateThatIsNoNumberKeepsEngineAndMeters)
{
    auto processor = preparedProcessor (512, 96000.0);

    // Zero, a negative rate, NaN, infinity and a huge finite value must each be refused, leaving
    // the 96 kHz engine, the 4096 latency and all three meter pairs as they were.
    for (const auto rate : { 0.0, -48000.0, std::nan (""), std::numeric_limits<double>::infinity(), 1.0e300 })
    {
        processor->prepareToPlay (rate, 256);
        EXPECT_EQ (processor->engine->getSampleRate(), 96000) << rate;
        EXPECT_EQ (processor->getLatencySamples(), 4096) << rate;

        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ (processor->ebuMeters[i]->getSampleRate(), 96000.0) << rate;
            EXPECT_EQ (processor->peakMeters[i]->getSampleRate(), 96000.0) << rate;
        }
    }

    // Still processing on the kept set-up.
    const auto output = render (*processor, monoSignal (8192), 256);
    // The first 4096 output samples fall within the latency, so the peak is taken after them.
    EXPECT_GT (peak (output, 0, 4096, 4096), 0.1f);
}

TEST (Processor, AcceptsOnlyStereoInWithStereoOutAndThreeMonoSides)
{
    QuorvendaAudioProcessor processor;
    EXPECT_TRUE (processor.checkBusesLayoutSupported (productLayout()));

    // Each entry makes one change to the accepted layout, and that change alone must get the
    // layout refused.
    const std::pair<const char*, std::function<void (juce::AudioProcessor::BusesLayout&)>> refused[] = {
        { "Left side off", [] (auto& l) { l.outputBuses.getReference (1) = juce::AudioChannelSet::disabled(); } },
        { "Right side off", [] (auto& l) { l.outputBuses.getReference (2) = juce::AudioChannelSet::disabled(); } },
        { "Center side off", [] (auto& l) { l.outputBuses.getReference (3) = juce::AudioChannelSet::disabled(); } },
        { "Center side missing", [] (auto& l) { l.outputBuses.removeLast(); } },
        { "mono main input", [] (auto& l) { l.inputBuses.getReference (0) = juce::AudioChannelSet::mono(); } },
        { "mono main output", [] (auto& l) { l.outputBuses.getReference (0) = juce::AudioChannelSet::mono(); } },
        { "5.1 main output", [] (auto& l) { l.outputBuses.getReference (0) = juce::AudioChannelSet::create5point1(); } },
        { "stereo side", [] (auto& l) { l.outputBuses.getReference (2) = juce::AudioChannelSet::stereo(); } },
        { "no input", [] (auto& l) { l.inputBuses.clear(); } },
    };

    for (const auto& [name, change] : refused)
    {
        // A fresh layout for each case, so the changes never accumulate.
        auto layout = productLayout();
        change (layout);
        EXPECT_FALSE (processor.checkBusesLayoutSupported (layout)) << name;
    }
}

TEST (Processor, OlderXmlStateSetsNormalisedValues)
{
    QuorvendaAudioProcessor processor;
    // Only a null element is refused; an element with no attributes is accepted at the end.
    EXPECT_FALSE (processor.loadLegacyState (nullptr));

    juce::XmlElement xml ("QUORVENDA");
    xml.setAttribute ("Center_Prominence", 0.75);    // 4.5 dB
    xml.setAttribute ("Other_Name", 1.0);            // names no parameter
    xml.setAttribute ("Right_Gain", 0.5);            // -6 dB on the dB scale
    xml.setAttribute ("Level_Trim", "nan");          // skipped: never reaches the parameter
    xml.setAttribute ("Center_Width", "-inf");       // skipped too
    xml.setAttribute ("Left_Gain", "0.4e33333333333333333"); // beyond any number: skipped
    // Valid values that the unreadable attributes below must not overwrite, so a skipped attribute
    // shows as the value set here.
    setRaw (processor, levelTrim, 3.0f);
    setRaw (processor, centerWidth, 25.0f);
    setRaw (processor, leftGain, -3.0f);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    // The XML is wrapped by copyXmlToBinary, the binary form setStateInformation receives, so the
    // legacy reader is reached through the host's own state call.
    processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_FLOAT_EQ (raw (processor, centerProminence), 4.5f);
    EXPECT_NEAR (raw (processor, rightGain), -6.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (raw (processor, levelTrim), 3.0f); // kept, not NaN
    EXPECT_FLOAT_EQ (raw (processor, centerWidth), 25.0f);
    EXPECT_NEAR (raw (processor, leftGain), -3.0f, 1.0e-4f);

    juce::XmlElement empty ("QUORVENDA");
    // Having no attributes still counts as loaded: true, with nothing changed.
    EXPECT_TRUE (processor.loadLegacyState (&empty));
}

TEST (Processor, LinkingFollowsTheAppliedState)
{
    QuorvendaAudioProcessor source;
    // Saved with linking off, the opposite of the fresh processor's 1 checked below.
    setRaw (source, linkLRMutes, 0.0f);
    juce::MemoryBlock saved;
    source.getStateInformation (saved);

    QuorvendaAudioProcessor processor;
    EXPECT_EQ (processor.linkMutes.get(), 1);
    // Restoring a state updates the cached linkMutes at once, with no copyState call.
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (processor.linkMutes.get(), 0);

    // The cached value follows once the parameter tree has copied the parameter into the state.
    setRaw (processor, linkLRMutes, 1.0f);
    processor.parameters.copyState();
    EXPECT_EQ (processor.linkMutes.get(), 1);
}

TEST (Processor, PreparationWaitsForTheBlockBeingRendered)
{
    // The three calls that reconfigure or release the engine, each of which must wait while a
    // block is being rendered.
    const std::pair<const char*, std::function<void (QuorvendaAudioProcessor&)>> calls[] = {
        { "prepareToPlay", [] (auto& p) { p.prepareToPlay (96000.0, 512); } },
        { "reset", [] (auto& p) { p.reset(); } },
        { "releaseResources", [] (auto& p) { p.releaseResources(); } },
    };

    for (const auto& [name, call] : calls)
    {
        auto processor = preparedProcessor (512);
        // done records that the call returned; hostThread keeps the kernel thread id, so its /proc
        // entry can be read.
        std::atomic<bool> done { false };
        std::atomic<pid_t> hostThread { 0 };
        std::thread host;

        {
            // The plug-in wrapper holds the callback lock while it renders a block: the call
            // either finishes (a fault) or comes to wait for that lock.
            const juce::ScopedLock rendering (processor->getCallbackLock());
            // The structured binding is copied in by an init-capture, because C++17 lambdas cannot
            // capture structured bindings.
            host = std::thread ([&, call = call] {
                hostThread = (pid_t) ::syscall (SYS_gettid);
                call (*processor);
                done = true;
            });
            // Succeeds once the call has returned or is seen blocked on a futex while the lock is
            // held; the next check requires that it was blocked.
            EXPECT_TRUE (tk::vx::test::waitUntil ([&]
                                                  { return done || (hostThread != 0 && isWaitingOnALock (hostThread)); },
                                                  juce::String (name) + " to finish or to wait for the lock"));
            EXPECT_FALSE (done.load()) << name;
        }

        // Leaving the scope released the callback lock, so the blocked call can finish and join
        // returns.
        host.join();
        EXPECT_TRUE (done.load()) << name;
    }
}
