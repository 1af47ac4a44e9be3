// The built VST3 and LV2, loaded through JUCE's hosting as a host would, must show the product's
// buses and latency and sound exactly like the processor run in-process.
#include "PluginLoading.h"
#include "engine/QuorvendaAudioProcessor.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace tk::vx::quorvenda;

namespace
{
struct Format
{
    const char* name;
    std::function<juce::File()> bundle;
    std::function<hosting::HostedPlugin (const juce::File&, double, int)> load;
};

void PrintTo (const Format& format, std::ostream* stream) { *stream << format.name; }

const Format formats[] = {
    { "VST3", hosting::builtVst3Bundle, hosting::loadVst3 },
    { "LV2", hosting::builtLv2Bundle, hosting::loadLv2 },
};

class Hosting : public ::testing::TestWithParam<Format>
{
protected:
    hosting::HostedPlugin load (double sampleRate, int blockSize)
    {
        const auto bundle = GetParam().bundle();
        if (bundle == juce::File())
            return {};

        auto hosted = GetParam().load (bundle, sampleRate, blockSize);
        EXPECT_NE (hosted.instance, nullptr) << hosted.error;
        return hosted;
    }

    void SetUp() override
    {
        if (GetParam().bundle() == juce::File())
            GTEST_SKIP() << "the plug-ins are not part of this build";
    }
};

// A centred tone, a left-only and a right-only part: all three outputs carry something.
void fillTestSignal (juce::AudioBuffer<float>& buffer, int startSample)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto t = (float) (startSample + i) / 48000.0f;
        const auto centre = 0.3f * std::sin (juce::MathConstants<float>::twoPi * 440.0f * t);
        buffer.setSample (0, i, centre + 0.2f * std::sin (juce::MathConstants<float>::twoPi * 1250.0f * t));
        buffer.setSample (1, i, centre + 0.2f * std::sin (juce::MathConstants<float>::twoPi * 3100.0f * t));
    }
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}
} // namespace

TEST_P (Hosting, ShowsTheProductBusesAndLatency)
{
    auto hosted = load (48000.0, 512);
    ASSERT_NE (hosted.instance, nullptr);
    auto& plugin = *hosted.instance;

    EXPECT_EQ (plugin.getName(), "Quorvenda");
    ASSERT_EQ (plugin.getBusCount (true), 1);
    EXPECT_EQ (plugin.getBus (true, 0)->getName(), "In");
    EXPECT_EQ (plugin.getChannelCountOfBus (true, 0), 2);

    const char* outputNames[] = { "Out", "Left", "Right", "Center" };
    const int outputChannels[] = { 2, 1, 1, 1 };
    ASSERT_EQ (plugin.getBusCount (false), 4);
    for (int bus = 0; bus < 4; ++bus)
    {
        EXPECT_EQ (plugin.getBus (false, bus)->getName(), outputNames[bus]);
        EXPECT_EQ (plugin.getChannelCountOfBus (false, bus), outputChannels[bus]);
    }

    // LV2 reports latency through a port that the plug-in writes while it runs, VST3 through a
    // restart request that the host handles on the message thread: process a block, then let the
    // message thread run.
    const std::pair<double, int> latencies[] = { { 48000.0, 2048 }, { 96000.0, 4096 }, { 192000.0, 8192 } };
    juce::AudioBuffer<float> block (5, 512);
    juce::MidiBuffer midi;

    for (const auto& [rate, latency] : latencies)
    {
        plugin.setRateAndBufferSizeDetails (rate, 512);
        plugin.prepareToPlay (rate, 512);
        block.clear();
        plugin.processBlock (block, midi);
        EXPECT_TRUE (tk::vx::test::waitUntil ([&, expected = latency]
                                              { return plugin.getLatencySamples() == expected; },
                                              "the host to see the latency of " + juce::String (latency) + " samples"))
            << rate << " Hz: the host sees " << plugin.getLatencySamples();
        plugin.releaseResources();
    }
}

TEST_P (Hosting, SoundsLikeTheProcessorInProcess)
{
    constexpr int blockSize = 512;
    auto hosted = load (48000.0, blockSize);
    ASSERT_NE (hosted.instance, nullptr);
    auto& plugin = *hosted.instance;

    QuorvendaAudioProcessor reference;

    // A parameter set through the host must mean the same as in-process. LV2 hosts see plain
    // values on a linear scale, so the value goes in as the text a user would type.
    for (auto* processor : { (juce::AudioProcessor*) &plugin, (juce::AudioProcessor*) &reference })
    {
        auto* gain = parameterNamed (*processor, "Center Gain");
        ASSERT_NE (gain, nullptr);
        gain->setValueNotifyingHost (gain->getValueForText ("-6"));
        processor->setRateAndBufferSizeDetails (48000.0, blockSize);
        processor->prepareToPlay (48000.0, blockSize);
    }

    ASSERT_EQ (plugin.getTotalNumOutputChannels(), 5);
    juce::AudioBuffer<float> hostedBlock (5, blockSize), referenceBlock (5, blockSize);
    juce::MidiBuffer midi;
    float largestOutput = 0.0f;

    for (int block = 0; block < 24; ++block)
    {
        for (auto* buffer : { &hostedBlock, &referenceBlock })
        {
            buffer->clear();
            fillTestSignal (*buffer, block * blockSize);
        }

        plugin.processBlock (hostedBlock, midi);
        reference.processBlock (referenceBlock, midi);

        for (int channel = 0; channel < 5; ++channel)
            for (int i = 0; i < blockSize; ++i)
            {
                ASSERT_NEAR (hostedBlock.getSample (channel, i), referenceBlock.getSample (channel, i), 1.0e-6f)
                    << "channel " << channel << ", block " << block << ", sample " << i;
                largestOutput = std::max (largestOutput, std::abs (referenceBlock.getSample (channel, i)));
            }
    }

    EXPECT_GT (largestOutput, 0.1f);
    plugin.releaseResources();
    reference.releaseResources();
}

INSTANTIATE_TEST_SUITE_P (BuiltPlugins, Hosting, ::testing::ValuesIn (formats),
                          [] (const auto& info) { return std::string (info.param.name); });
