/*
 * Computes a K-weighted momentary level. process() copies each block into scratch in pieces and
 * runs the shelf and high-pass stages over them. It writes the filtered samples into a ring one
 * window long, keeping a running sum of squares as old samples are overwritten. Once the update
 * interval has passed, levelOfRing() turns the ring's mean power into the level; other blocks
 * repeat the last one. Until prepare() has given a usable rate and channel count, scratch has no
 * channels and process() returns the last level without touching the filters.
 */
#include "engine/MeterEBU.h"

#include <cmath>
#include <limits>

namespace tk::vx
{
namespace
{
constexpr float shelfFrequency = 1500.0f;
constexpr float shelfQ = 0.7f;
constexpr float highPassFrequency = 60.0f;
constexpr float levelScale = 0.92f;
constexpr float floorDecibels = -144.0f;

// A host that announces no block size still gets pieces of a workable length.
constexpr int minimumScratchSamples = 256;
} // namespace

MeterEBU::MeterEBU() : MeterRMS (0)
{
    ring.clear();
}

MeterEBU::~MeterEBU() = default;

void MeterEBU::reset()
{
    IMeter::reset();
    msSinceRefresh.restart();
}

void MeterEBU::prepare (int blockSize, int numChannels, double newSampleRate)
{
    // The window in samples must leave room for the extra ring slot within int. At 48000 Hz it is
    // 19200, so the ring holds 19201 frames.
    const auto windowSamples = (double) windowMs * newSampleRate / 1000.0;
    const bool usable = isUsableSampleRate (newSampleRate) && numChannels > 0
                        && windowSamples < (double) std::numeric_limits<int>::max() - 1.0;

    // Any positive block size rebuilds, since scratch must match it. A repeated call with no block
    // size and the same set-up only empties the ring.
    if (usable && (newSampleRate != sampleRate || numChannels != ring.getNumChannels() || blockSize > 0))
        rebuild (blockSize, numChannels, newSampleRate);

    ring.clear();
    ringFifo.reset();

    // An empty ring sums to exactly 0, and a recount from here covers it after one ring length.
    runningSum = 0.0;
    recountSum = 0.0;
    recountLength = 0;
}

void MeterEBU::rebuild (int blockSize, int numChannels, double newSampleRate)
{
    // Only a rate change resets the held value and refresh count; a new channel count or block
    // size keeps them.
    if (newSampleRate != sampleRate)
    {
        sampleRate = newSampleRate;
        reset();
    }

    const auto ringLength = (int) ((double) windowMs * sampleRate / 1000.0) + 1;
    ring.setSize (numChannels, ringLength);
    ringFifo.setTotalSize (ringLength);

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    *shelfStage.state = *Coefficients::makeHighShelf (sampleRate, shelfFrequency, shelfQ, juce::Decibels::decibelsToGain (4.0f));
    *highPassStage.state = *Coefficients::makeHighPass (sampleRate, highPassFrequency);

    // A host block of 1300 samples with 512 given here is filtered as pieces of 512, 512 and 276.
    const auto scratchSamples = juce::jmax (blockSize, minimumScratchSamples);
    scratch.setSize (numChannels, scratchSamples);

    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) scratchSamples, (juce::uint32) numChannels };
    shelfStage.prepare (spec);
    highPassStage.prepare (spec);
}

float MeterEBU::process (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = juce::jmin (buffer.getNumChannels(), scratch.getNumChannels());
    const auto numSamples = buffer.getNumSamples();

    if (sampleRate <= 0.0 || numChannels <= 0 || numSamples <= 0)
        return lastLevel;

    // The ring takes the first (length - 1) samples of a block, the most the FIFO can hold.
    auto ringBudget = ringFifo.getTotalSize() - 1;

    for (int start = 0; start < numSamples;)
    {
        const auto length = juce::jmin (numSamples - start, scratch.getNumSamples());

        // A buffer flagged clear copies as zeros; the filters still ring out over it.
        for (int channel = 0; channel < numChannels; ++channel)
            scratch.copyFrom (channel, 0, buffer, channel, start, length);

        juce::dsp::AudioBlock<float> block (scratch.getArrayOfWritePointers(), (size_t) numChannels, (size_t) length);
        const juce::dsp::ProcessContextReplacing<float> context (block);
        shelfStage.process (context);
        highPassStage.process (context);

        // Once the budget is used up, later pieces are still filtered, so the filter state follows
        // the audio, but they no longer reach the ring.
        const auto toRing = juce::jmin (length, ringBudget);
        pushToRing (numChannels, toRing);
        ringBudget -= toRing;
        start += length;
    }

    // At 48000 Hz with 512-sample blocks, nine blocks count 96 ms and the tenth reaches 106 ms, so
    // the level refreshes every tenth block.
    if (msSinceRefresh.add (numSamples, sampleRate) < updateIntervalMs)
        return lastLevel;

    msSinceRefresh.restart();
    lastLevel = levelOfRing();
    return lastLevel;
}

void MeterEBU::pushToRing (int numChannels, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    // Freeing up to numSamples of the oldest slots before writing always leaves room for all of
    // them, because numSamples never exceeds the ring length minus one. The freed slots are the
    // oldest samples, which accumulate then subtracts.
    ringFifo.finishedRead (juce::jmin (numSamples, ringFifo.getNumReady()));

    int start1, size1, start2, size2;
    ringFifo.prepareToWrite (numSamples, start1, size1, start2, size2);

    const auto ringLength = ring.getNumSamples();
    int source = 0;

    for (auto [slot, size] : {std::pair{start1, size1}, std::pair{start2, size2}})
    {
        while (size > 0)
        {
            // Pieces end where a recount has covered the whole ring.
            const auto length = juce::jmin (size, ringLength - recountLength);

            for (int channel = 0; channel < numChannels; ++channel)
            {
                const auto* filtered = scratch.getReadPointer (channel, source);
                auto* slots = ring.getWritePointer (channel, slot);
                // accumulate must read the outgoing samples before the copy overwrites them, or
                // their squares would never leave the running sum.
                accumulate (filtered, slots, length);
                juce::FloatVectorOperations::copy (slots, filtered, length);
            }

            recountLength += length;

            // The FIFO writes slots cyclically, so a whole ring length of writes has overwritten
            // every slot once. The recount then holds the entire ring's sum of squares with
            // nothing subtracted.
            if (recountLength == ringLength)
            {
                runningSum = recountSum;
                recountSum = 0.0;
                recountLength = 0;
            }

            slot += length;
            source += length;
            size -= length;
        }
    }

    ringFifo.finishedWrite (size1 + size2);
}

void MeterEBU::accumulate (const float* incoming, const float* outgoing, int numSamples) noexcept
{
    double entering = 0.0, leaving = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        entering += (double) (incoming[i] * incoming[i]);
        leaving += (double) (outgoing[i] * outgoing[i]);
    }

    // The entering squares also feed the recount, which never subtracts, so rounding in it cannot
    // build up.
    runningSum += entering - leaving;
    recountSum += entering;
}

float MeterEBU::levelOfRing() const noexcept
{
    // The window is the whole ring, including the slot the FIFO keeps free. Rounding can leave a
    // running sum a hair below 0 once a loud passage has left.
    const auto meanPower = juce::jmax (0.0, runningSum) / (double) ring.getNumSamples();

    const auto rms = (float) std::sqrt (meanPower);
    // Going through decibels applies the floor. Above it, sqrt(10^(dB/10)) returns the RMS, so an
    // RMS of 0.5 yields 0.46. An RMS of 0 yields about 5.8e-8, never 0.
    const auto decibels = rms > 0.0f ? juce::jmax (20.0f * std::log10 (rms), floorDecibels) : floorDecibels;
    const auto power = (float) std::pow (10.0, (double) (decibels / 10.0f));
    return std::sqrt (power) * levelScale;
}
} // namespace tk::vx
