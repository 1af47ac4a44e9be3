/*
 * Builds a fixed stereo test mix from three synthesised parts, each added into its own buffer of
 * doubles: a voice heard on both sides, a plucked arpeggio for the left and mallet notes for the
 * right. makeDemoMix sums the voice with each side part, scales both channels by one factor and
 * converts to float.
 */
#include "host/DemoMix.h"

#include <cmath>
#include <vector>

namespace tk::vx::quorvenda::render
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// Equal temperament from A4: note 69 gives 440 Hz and note 57 gives 220 Hz.
double noteFrequency (int midiNote) { return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0); }

/** Attack and release ramps of a note of the given length. */
double envelope (double t, double length, double attack, double release)
{
    if (t < 0.0 || t > length)
        return 0.0;
    // The smallest of the three ramps wins, e.g. 20 ms into a note with a 40 ms attack gives 0.5.
    return std::min ({ 1.0, t / attack, (length - t) / release });
}

/** A sung "ah": harmonics shaped by three vowel formants, with a gentle vibrato. */
void addVoice (std::vector<double>& out, double sampleRate)
{
    const int melody[] = { 57, 60, 62, 64, 62, 60, 57, 55, 57, 60, 64, 62, 60, 57, 55, 57 };
    const double formants[][2] = { { 730.0, 90.0 }, { 1090.0, 110.0 }, { 2440.0, 170.0 } };
    constexpr double noteLength = 0.5;
    constexpr int harmonics = 30;

    std::vector<double> phases (harmonics, 0.0);

    for (size_t i = 0; i < out.size(); ++i)
    {
        const auto t = (double) i / sampleRate;
        // Each note lasts half a second, so the sixteen notes repeat every eight seconds.
        const auto noteIndex = (size_t) (t / noteLength) % std::size (melody);
        const auto noteTime = std::fmod (t, noteLength);
        const auto f0 = noteFrequency (melody[noteIndex]) * (1.0 + 0.006 * std::sin (twoPi * 5.5 * t));
        const auto amplitude = envelope (noteTime, noteLength, 0.04, 0.06);

        double sample = 0.0;

        for (int k = 1; k <= harmonics; ++k)
        {
            const auto f = f0 * k;
            auto& phase = phases[(size_t) k - 1];
            // Every phase advances, even for harmonics skipped below, so one that drops under the
            // limit as the pitch moves comes back at its running phase without a jump.
            phase = std::fmod (phase + twoPi * f / sampleRate, twoPi);

            if (f >= sampleRate * 0.45)
                continue;

            double shape = 0.05;
            for (const auto& [centre, width] : formants)
                shape += 1.0 / (1.0 + std::pow ((f - centre) / width, 2.0));

            sample += std::sin (phase) * shape / std::pow ((double) k, 0.7);
        }

        out[i] += 0.12 * amplitude * sample;
    }
}

/** Plucked-string arpeggio (Karplus-Strong), one note every quarter second. */
void addPluckedString (std::vector<double>& out, double sampleRate)
{
    const int arpeggio[] = { 40, 47, 52, 55, 59, 55, 52, 47 };
    const auto spacing = (size_t) (0.25 * sampleRate);
    const auto ring = (size_t) (1.5 * sampleRate);
    // A fixed seed makes the noise bursts, and so the samples, the same on every run.
    juce::Random random (0x5eed);

    for (size_t start = 0, n = 0; start < out.size(); start += spacing, ++n)
    {
        // The delay line's length sets the pitch: at 48 kHz, note 40 (about 82.4 Hz) needs 582
        // samples.
        const auto period = (size_t) std::lround (sampleRate / noteFrequency (arpeggio[n % std::size (arpeggio)]));
        std::vector<double> line (period);
        for (auto& sample : line)
            sample = random.nextDouble() * 2.0 - 1.0;

        for (size_t i = 0; i < ring && start + i < out.size(); ++i)
        {
            const auto a = line[i % period];
            const auto b = line[(i + 1) % period];
            // Averaging neighbours and scaling by 0.498, just under half, dulls the tone and lets
            // the string decay; each note stops after 1.5 s, so up to six overlap.
            line[i % period] = 0.498 * (a + b);
            out[start + i] += 0.35 * a;
        }
    }
}

/** Mallet notes with the inharmonic partials of a small bar, struck on the off-beats. */
void addMallet (std::vector<double>& out, double sampleRate)
{
    const int notes[] = { 76, 79, 81, 84, 81, 79, 83, 86 };
    const double partials[][2] = { { 1.0, 1.0 }, { 3.93, 0.35 }, { 9.24, 0.12 } };
    const auto spacing = (size_t) (0.5 * sampleRate);

    // Starting half a spacing in puts the strikes at 0.25 s, 0.75 s and so on, between the
    // half-second beats.
    for (size_t start = spacing / 2, n = 0; start < out.size(); start += spacing, ++n)
    {
        const auto f0 = noteFrequency (notes[n % std::size (notes)]);

        for (size_t i = 0; start + i < out.size() && i < (size_t) sampleRate; ++i)
        {
            const auto t = (double) i / sampleRate;
            double sample = 0.0;
            for (const auto& [ratio, level] : partials)
                if (f0 * ratio < sampleRate * 0.45)
                    sample += level * std::sin (twoPi * f0 * ratio * t) * std::exp (-t * (4.0 + 3.0 * ratio));
            // A 2 ms ramp softens each strike's onset; each note lasts at most one second.
            out[start + i] += 0.3 * std::min (1.0, t / 0.002) * sample;
        }
    }
}
} // namespace

juce::AudioBuffer<float> makeDemoMix (double sampleRate, double seconds)
{
    const auto length = (size_t) std::lround (sampleRate * seconds);
    std::vector<double> voice (length), string (length), mallet (length);

    addVoice (voice, sampleRate);
    addPluckedString (string, sampleRate);
    addMallet (mallet, sampleRate);

    // The tiny starting peak keeps the division finite for an empty or silent mix.
    double peak = 1.0e-9;
    for (size_t i = 0; i < length; ++i)
        peak = std::max ({ peak, std::abs (voice[i] + string[i]), std::abs (voice[i] + mallet[i]) });

    // One scale for both channels keeps the voice equally loud on each side and brings the louder
    // channel's peak to 0.8.
    const auto scale = 0.8 / peak;
    juce::AudioBuffer<float> mix (2, (int) length);

    for (size_t i = 0; i < length; ++i)
    {
        mix.setSample (0, (int) i, (float) ((voice[i] + string[i]) * scale));
        mix.setSample (1, (int) i, (float) ((voice[i] + mallet[i]) * scale));
    }

    return mix;
}
} // namespace tk::vx::quorvenda::render
