// The loudness level over long runs against an exact sum of the ring, kept by the test itself.
#include "engine/MeterEBU.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using tk::vx::MeterEBU;

// Optimised builds play an hour of audio per case; debug and sanitizer builds, many times
// slower, play less, which still spans hundreds of windows.
#ifdef NDEBUG
constexpr double longRunSeconds = 3600.0;
#else
constexpr double longRunSeconds = 20.0;
#endif
constexpr double shortRunSeconds = 20.0;

enum class Signal
{
    silence,
    sine,
    noise,
    loudThenQuiet // noise at +100 dBFS for 10 s, then at -20 dBFS: rounding left by the loud part must not stay
};

struct LongRun
{
    double rate;
    int blockSize;
    Signal signal;
    double seconds;
};

void PrintTo (const LongRun& run, std::ostream* os)
{
    const char* names[]{"silence", "full-scale sine", "noise", "loud then quiet noise"};
    *os << names[(int) run.signal] << " at " << run.rate << " Hz in blocks of " << run.blockSize << " for " << run.seconds << " s";
}

/** The test signals, made fast enough for hours of audio: the sine from a one-second table
    (997 Hz, a whole number of periods per second), the noise from a xorshift generator. */
class SignalSource
{
public:
    SignalSource (Signal kind, double rate)
        : signal (kind)
        , table ((size_t) rate)
    {
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = (float) std::sin (juce::MathConstants<double>::twoPi * 997.0 * (double) i / rate);
        loudSamples = (std::int64_t) (10.0 * rate);
    }

    void fill (float* samples, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i, ++position)
            samples[i] = next();
    }

    /** Where the signal last fell in level, so that earlier rounding might show; -1 when never. */
    std::int64_t lastDrop() const noexcept { return signal == Signal::loudThenQuiet ? loudSamples : -1; }

private:
    float next() noexcept
    {
        switch (signal)
        {
            case Signal::silence:
                return 0.0f;
            case Signal::sine:
                return table[(size_t) (position % (std::int64_t) table.size())];
            case Signal::noise:
                return uniform();
            case Signal::loudThenQuiet:
                return uniform() * (position < loudSamples ? 1.0e5f : 0.1f);
        }
        return 0.0f;
    }

    float uniform() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (float) (std::int32_t) state * (1.0f / 2147483648.0f);
    }

    Signal signal;
    std::vector<float> table;
    std::int64_t position = 0, loudSamples = 0;
    std::uint32_t state = 2463534242u;
};

/**
    The sum of squares over the ring, exact to 2^-63: each square (formed in single precision)
    becomes a 128-bit fixed-point number, so adding and removing squares never rounds.
    The same weighting filters as the meter give the same filtered samples.
*/
class ExactRingSum
{
public:
    ExactRingSum (double rate, int blockSize)
        : ring ((size_t) (0.4 * rate) + 1)
        , scratch ((size_t) blockSize)
    {
        using Coefficients = juce::dsp::IIR::Coefficients<float>;
        shelf.coefficients = Coefficients::makeHighShelf (rate, 1500.0f, 0.7f, juce::Decibels::decibelsToGain (4.0f));
        highPass.coefficients = Coefficients::makeHighPass (rate, 60.0f);
    }

    /** Like the meter, a block longer than the ring less one sample gives it only its first part. */
    void add (const float* samples, int numSamples)
    {
        std::copy (samples, samples + numSamples, scratch.begin());
        float* channels[]{scratch.data()};
        juce::dsp::AudioBlock<float> block (channels, 1, (size_t) numSamples);
        shelf.process (juce::dsp::ProcessContextReplacing<float> (block));
        highPass.process (juce::dsp::ProcessContextReplacing<float> (block));

        const auto entering = std::min (numSamples, (int) ring.size() - 1);

        for (int i = 0; i < entering; ++i)
        {
            const auto square = fixedPoint (scratch[(size_t) i] * scratch[(size_t) i]);
            sum += square - ring[position];
            ring[position] = square;
            position = position + 1 == ring.size() ? 0 : position + 1;
        }
    }

    double meanPower() const { return std::ldexp ((double) sum, -63) / (double) ring.size(); }

private:
    using Fixed = unsigned __int128;

    static Fixed fixedPoint (float square)
    {
        const auto value = (double) square;
        const auto whole = std::floor (value);
        return ((Fixed) (std::uint64_t) whole << 63) + (Fixed) (std::uint64_t) std::ldexp (value - whole, 63);
    }

    std::vector<Fixed> ring;
    size_t position = 0;
    Fixed sum = 0; // modulo 2^128, which the true sum never reaches
    std::vector<float> scratch;
    juce::dsp::IIR::Filter<float> shelf, highPass;
};

/** The meter's level for a mean power: 0.92 times its RMS, with a floor of -144 dB. */
float levelFor (double meanPower)
{
    const auto rms = (float) std::sqrt (meanPower);
    const auto decibels = rms > 0.0f ? std::max (20.0f * std::log10 (rms), -144.0f) : -144.0f;
    return std::sqrt ((float) std::pow (10.0, (double) (decibels / 10.0f))) * 0.92f;
}

class MeterEBULongRun : public ::testing::TestWithParam<LongRun>
{
};

// Every level the meter computes lies within the levels of the exact sum plus and minus a
// millionth; between refreshes it repeats the last one.
TEST_P (MeterEBULongRun, LevelStaysWithinAMillionthOfTheExactSum)
{
    const auto run = GetParam();
    MeterEBU meter;
    meter.prepare (run.blockSize, 1, run.rate);
    ExactRingSum exact (run.rate, run.blockSize);
    SignalSource source (run.signal, run.rate);

    juce::AudioBuffer<float> block (1, run.blockSize);
    const auto total = (std::int64_t) (run.seconds * run.rate);
    const auto settle = 2 * (std::int64_t) (0.4 * run.rate + 1.0);
    std::int64_t sinceRefresh = 0;
    float lastLevel = 0.0f;
    int refreshes = 0, failures = 0;

    for (std::int64_t done = 0; done < total && failures < 5; done += run.blockSize)
    {
        source.fill (block.getWritePointer (0), run.blockSize);
        exact.add (block.getReadPointer (0), run.blockSize);
        const auto level = meter.process (block);
        const auto now = done + run.blockSize;

        // The meter refreshes once 100 whole milliseconds have been counted.
        sinceRefresh += run.blockSize;
        const auto refreshed = (double) sinceRefresh * 1000.0 >= 100.0 * run.rate;

        if (!refreshed)
        {
            if (level != lastLevel && ++failures)
                ADD_FAILURE() << "the level changed between refreshes after " << now << " samples";
            continue;
        }

        sinceRefresh = 0;
        lastLevel = level;
        ++refreshes;

        // Right after a fall in level the window may still carry rounding of the louder part.
        const auto drop = source.lastDrop();
        if (drop >= 0 && now >= drop && now < drop + settle)
            continue;

        const auto power = exact.meanPower();
        const auto lowest = levelFor (power * (1.0 - 1.0e-6));
        const auto highest = levelFor (power * (1.0 + 1.0e-6));

        if ((level < lowest || level > highest) && ++failures)
            ADD_FAILURE() << "after " << now << " samples the level is " << level << ", the exact sum gives " << levelFor (power)
                          << " (" << lowest << " to " << highest << ")";
    }

    EXPECT_GT (refreshes, (int) run.seconds); // blocks longer than 100 ms refresh once each
}

std::vector<LongRun> longRuns()
{
    std::vector<LongRun> runs;

    // Every rate with large blocks for the long run.
    for (double rate : {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0})
        for (auto signal : {Signal::silence, Signal::sine, Signal::noise})
            runs.push_back ({rate, 4096, signal, longRunSeconds});

    // Host block sizes, one sample, pieces that straddle the ring's end, blocks as long as the
    // ring or longer, and a fall from loud to quiet.
    const LongRun shorter[]{
        {44100.0, 1, Signal::noise, shortRunSeconds},
        {48000.0, 37, Signal::sine, shortRunSeconds},
        {96000.0, 32, Signal::noise, shortRunSeconds},
        {192000.0, 64, Signal::sine, shortRunSeconds},
        {192000.0, 64, Signal::noise, shortRunSeconds},
        {88200.0, 441, Signal::noise, shortRunSeconds},
        {48000.0, 19200, Signal::noise, shortRunSeconds},
        {48000.0, 19201, Signal::sine, shortRunSeconds},
        {176400.0, 100000, Signal::noise, shortRunSeconds},
        {48000.0, 512, Signal::loudThenQuiet, 60.0},
        {192000.0, 4096, Signal::loudThenQuiet, 60.0},
    };
    runs.insert (runs.end(), std::begin (shorter), std::end (shorter));
    return runs;
}

INSTANTIATE_TEST_SUITE_P (RatesBlocksAndSignals, MeterEBULongRun, ::testing::ValuesIn (longRuns()));
} // namespace
