#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

namespace tk::vx
{
/**
    A meter that measures blocks of audio and keeps a held value for display. Levels are linear
    amplitudes (1.0 = full scale).

    The audio path calls process() over each host block (in pieces when it is longer than the
    meter was prepared for) and then updateHeldValue() once with the block's level (or 0 under
    bypass); a larger level replaces the held one at once, a smaller one only after the hold time
    has been counted.

    Threading: prepare() and reset() run on a host thread that does not render meanwhile. process()
    and updateHeldValue() run on the audio thread and never allocate, lock or wait.
    getHeldValue() may be called from any thread; the held value is an atomic float.
*/
class IMeter
{
public:
    explicit IMeter (std::int64_t holdTimeInMs) noexcept : holdTimeMs (holdTimeInMs) {}
    virtual ~IMeter() = default;

    IMeter (const IMeter&) = delete;
    IMeter& operator= (const IMeter&) = delete;

    /** Takes a new sample rate, resetting the meter when it changed. A rate that is not a
        positive finite number leaves the meter as it was. */
    virtual void prepare (int blockSize, int numChannels, double sampleRate);

    /** Clears the held value and the hold count. */
    virtual void reset();

    /** Measures one block and returns its level. */
    virtual float process (const juce::AudioBuffer<float>& buffer) noexcept = 0;

    /** The hold rule, applied after each block of numSamples samples with that block's level. */
    void updateHeldValue (float level, int numSamples) noexcept;

    float getHeldValue() const noexcept { return heldValue.load (std::memory_order_relaxed); }
    std::int64_t getHoldTimeMs() const noexcept { return holdTimeMs; }
    std::int64_t getElapsedMs() const noexcept { return elapsedMs.get(); }
    double getSampleRate() const noexcept { return sampleRate; }

protected:
    static bool isUsableSampleRate (double rate) noexcept;

    /**
        Counts audio time in whole milliseconds. What a block leaves over a whole millisecond is
        carried into the next, so the count follows the audio exactly whatever the block sizes:
        blocks shorter than a millisecond still add up. Rates count as whole hertz.
    */
    class MillisecondCount
    {
    public:
        /** Adds a block of numSamples and returns the whole milliseconds counted so far. Nothing
            counts before the meter has a rate. */
        std::int64_t add (int numSamples, double sampleRate) noexcept;

        /** Starts again from 0 at the end of the current block. */
        void restart() noexcept { wholeMs = 0; carried = 0; }

        std::int64_t get() const noexcept { return wholeMs; }

    private:
        std::int64_t wholeMs = 0;
        std::int64_t carried = 0; // samples x 1000 not yet a whole millisecond, below one rate
    };

    const std::int64_t holdTimeMs;
    MillisecondCount elapsedMs;
    std::atomic<float> heldValue { 0.0f };
    double sampleRate = 0.0;

    static_assert (std::atomic<float>::is_always_lock_free);
};
} // namespace tk::vx
