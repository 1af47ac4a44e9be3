#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

namespace tk::vx
{
/**
    A meter that measures blocks of audio and keeps a held value for display. Levels are linear
    amplitudes (1.0 = full scale).

    The audio path calls process() once per block and then updateHeldValue() with the block's level
    (or 0 under bypass); a larger level replaces the held one at once, a smaller one only after
    the hold time has been counted.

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
    std::int64_t getElapsedMs() const noexcept { return elapsedMs; }
    double getSampleRate() const noexcept { return sampleRate; }

protected:
    static bool isUsableSampleRate (double rate) noexcept;

    /** Whole milliseconds that a block adds to a counter standing at countMs: only the block's own
        whole milliseconds count, fractions are lost. 0 before the meter has a rate. */
    std::int64_t countBlock (std::int64_t countMs, int numSamples) const noexcept;

    const std::int64_t holdTimeMs;
    std::int64_t elapsedMs = 0;
    std::atomic<float> heldValue { 0.0f };
    double sampleRate = 0.0;

    static_assert (std::atomic<float>::is_always_lock_free);
};
} // namespace tk::vx
