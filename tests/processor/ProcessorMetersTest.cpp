// The meters as the audio path feeds them, at the block sizes hosts use.
#include "ProcessorFixture.h"

#include <cstring>

using namespace tk::vx::quorvenda;
using namespace tk::vx::quorvenda::test;

namespace
{
constexpr size_t centre = 1;

struct MeterSetup
{
    double rate;
    int announced, block;
};

void PrintTo (const MeterSetup& s, std::ostream* os)
{
    *os << s.rate << " Hz, blocks of " << s.block << " (announced " << s.announced << ")";
}

/** Plays seconds of input in host blocks, calling afterBlock with the samples played so far, and
    returns how many it played. */
juce::int64 play (QuorvendaAudioProcessor& processor, const MeterSetup& setup, double seconds, float amplitude,
                  const std::function<bool (juce::int64)>& afterBlock)
{
    juce::AudioBuffer<float> host (numHostChannels, setup.block);
    juce::MidiBuffer midi;
    const auto total = (juce::int64) (seconds * setup.rate);
    const auto step = juce::MathConstants<double>::twoPi * 1000.0 / setup.rate;

    juce::int64 done = 0;

    for (; done < total; done += setup.block)
    {
        host.clear();
        for (int i = 0; i < setup.block; ++i)
        {
            const auto sample = amplitude * (float) std::sin (step * (double) (done + i));
            host.setSample (0, i, sample);
            host.setSample (1, i, sample);
        }

        processor.processBlock (host, midi);

        if (! afterBlock (done + setup.block))
            return done + setup.block;
    }

    return done;
}

class ProcessorMeters : public ::testing::TestWithParam<MeterSetup>
{
};

// Blocks under a millisecond, or longer than announced (taken in pieces), used to freeze both
// meters: the loudness never rose and the peak never fell.
TEST_P (ProcessorMeters, LoudnessRisesAndThePeakFallsAfterItsHold)
{
    const auto setup = GetParam();
    auto processor = preparedProcessor (setup.announced, setup.rate);
    const auto& peak = *processor->peakMeters[centre];

    // The held peak rises whenever a block's peak exceeds it, which restarts the hold; it may
    // still do so in the tone's last blocks, so the hold is timed from the last rise.
    juce::int64 lastRiseAt = -1, fellAt = -1;
    float held = peak.getHeldValue();
    const auto watchPeak = [&] (juce::int64 now)
    {
        const auto value = peak.getHeldValue();

        if (value > held)
            lastRiseAt = now;
        else if (held > 1.0e-3f && value <= 1.0e-3f)
            fellAt = now;

        held = value;
        return fellAt < 0;
    };

    // A mono 1 kHz tone is all centre: 1.4142135 x 0.5 on the centre output.
    const auto toneSamples = play (*processor, setup, 2.0, 0.5f, watchPeak);
    EXPECT_NEAR (processor->ebuMeters[centre]->getHeldValue(), 0.498f, 0.01f);
    EXPECT_NEAR (peak.getHeldValue(), 0.7071f, 0.01f);
    ASSERT_EQ (fellAt, -1) << "the peak fell during the tone";

    play (*processor, setup, 6.0, 0.0f, [&] (juce::int64 played)
          { return watchPeak (toneSamples + played); });

    // The peak holds for 4 s of audio counted from the end of the block that set it, and the
    // block that completes the 4 s releases it.
    ASSERT_GE (lastRiseAt, 0) << "the peak never rose";
    ASSERT_GE (fellAt, 0) << "the peak never fell";
    const auto heldSeconds = (double) (fellAt - lastRiseAt) / setup.rate;
    EXPECT_GE (heldSeconds, 4.0);
    EXPECT_LT (heldSeconds, 4.0 + setup.block / setup.rate);
    EXPECT_LT (processor->ebuMeters[centre]->getHeldValue(), 1.0e-3f);
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, ProcessorMeters,
                          ::testing::Values (MeterSetup { 48000.0, 512, 512 }, MeterSetup { 48000.0, 32, 32 },
                                             MeterSetup { 48000.0, 100, 100 }, MeterSetup { 96000.0, 64, 64 },
                                             MeterSetup { 192000.0, 64, 64 }, MeterSetup { 44100.0, 44, 44 },
                                             MeterSetup { 192000.0, 64, 4032 }, MeterSetup { 48000.0, 32, 1000 }));

// An offline render switches the meters off: not one output sample may change, and the held
// values stay where they were while the switch is off.
TEST (ProcessorMetersSwitch, MetersOffChangeNoSampleAndHoldTheirValues)
{
    const auto input = stereoSignal (48000);
    const auto configure = [] (QuorvendaAudioProcessor& p)
    {
        setRaw (p, centerProminence, 6.0f);
        setRaw (p, centerWidth, 40.0f);
        setRaw (p, muteLeft, 1.0f);
        setRaw (p, rightGain, -4.0f);
    };

    auto metered = preparedProcessor (256);
    configure (*metered);
    const auto expected = render (*metered, input, 256);
    ASSERT_GT (metered->ebuMeters[centre]->getHeldValue(), 0.1f);

    for (const auto switchAt : {0, 24064})
    {
        SCOPED_TRACE (testing::Message() << "meters off from sample " << switchAt);
        auto unmetered = preparedProcessor (256);
        configure (*unmetered);
        float heldAtSwitch[2]{};

        const auto output = render (*unmetered, input, 256, false, [&] (int start)
                                    {
            if (start != switchAt)
                return;
            unmetered->setMetersEnabled (false);
            heldAtSwitch[0] = unmetered->ebuMeters[centre]->getHeldValue();
            heldAtSwitch[1] = unmetered->peakMeters[centre]->getHeldValue(); });

        for (int c = 0; c < numHostChannels; ++c)
            EXPECT_EQ (std::memcmp (output.getReadPointer (c), expected.getReadPointer (c), sizeof (float) * (size_t) input.getNumSamples()), 0)
                << "channel " << c;

        EXPECT_EQ (unmetered->ebuMeters[centre]->getHeldValue(), heldAtSwitch[0]);
        EXPECT_EQ (unmetered->peakMeters[centre]->getHeldValue(), heldAtSwitch[1]);
    }
}
} // namespace
