#pragma once

#include "engine/MeterRMS.h"

#include <juce_dsp/juce_dsp.h>

namespace tk::vx
{
/**
    Momentary loudness: K-weighting (a +4 dB high shelf at 1500 Hz, then a 60 Hz high-pass) in
    front of an RMS over the last 400 ms plus one sample, refreshed every 100 ms. The level is
    0.92 times that RMS, with a floor of -144 dB. The held value follows every block (hold time 0).

    Several channels add their mean powers into one level; the product feeds one channel.

    The ring's sum of squares is kept as samples enter and leave it, so no block reads the whole
    window. So that rounding cannot build up, a second sum adds only the squares entering since it
    last started; once it has covered a whole ring it is the ring's sum, with nothing subtracted,
    and replaces the running one. Rounding left by a loud passage thus lasts at most one ring
    length after the passage has left, and stays a hair of the loud passage's power.

    Threading as IMeter: every buffer is sized in prepare(), so process() never allocates. Blocks
    longer than the block size given to prepare() are filtered in pieces of that size.
*/
class MeterEBU : public MeterRMS
{
public:
    MeterEBU();
    ~MeterEBU() override;

    /** Rebuilds the filters and the ring for a new set-up and always empties the ring. A rate
        that is not a positive finite number, or no channels, keeps the previous set-up. */
    void prepare (int blockSize, int numChannels, double sampleRate) override;

    /** Clears the held value and the refresh count; the last level stays. */
    void reset() override;

    float process (const juce::AudioBuffer<float>& buffer) noexcept override;

private:
    using Stage = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;

    void rebuild (int blockSize, int numChannels, double newSampleRate);
    void pushToRing (int numChannels, int numSamples) noexcept;
    void accumulate (const float* incoming, const float* outgoing, int numSamples) noexcept;
    float levelOfRing() const noexcept;

    Stage shelfStage, highPassStage;
    juce::AbstractFifo ringFifo { 1 };
    juce::AudioBuffer<float> ring { 1, 1 };
    juce::AudioBuffer<float> scratch;

    /** The sum over the ring of every channel's squares, each formed in single precision. */
    double runningSum = 0.0;
    /** The squares of the samples written since the recount started, and how many positions. */
    double recountSum = 0.0;
    int recountLength = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterEBU)
};
} // namespace tk::vx
