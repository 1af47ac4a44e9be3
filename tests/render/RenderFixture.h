/*
 * Gives each render test its own randomly named temporary folder, removed again when the fixture
 * is destroyed, and runs render::runRenderCommand in-process with its output and error text
 * captured as strings. Static helpers write and read WAV files through JUCE's WavAudioFormat, make
 * a repeatable tone-plus-noise signal and measure the largest sample difference between two
 * channels. A test usually makes a signal, writes it with writeWav to file(...), calls run with
 * paths inside the folder, then reads the outputs back with readWav and checks them with
 * largestDifference.
 */
#pragma once

#include "host/RenderCommand.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <sstream>

namespace tk::vx::quorvenda::test
{
/** Runs quorvenda-render in a fresh temporary folder. */
struct RenderFixture : ::testing::Test
{
    RenderFixture()
    {
        // A random 64-bit hex suffix keeps repeated or parallel runs from sharing a folder.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("quorvenda-render-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        folder.createDirectory();
    }

    ~RenderFixture() override { folder.deleteRecursively(); }

    struct Run
    {
        int exitCode;
        std::string out, err;
    };

    Run run (const juce::StringArray& arguments)
    {
        std::ostringstream out, err;
        // Messages go to the two string streams rather than the console, so tests can search them
        // for expected text.
        const auto code = render::runRenderCommand (arguments, out, err, false);
        return { code, out.str(), err.str() };
    }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    /** Writes a WAV file of the given bit depth (32 is float). */
    static void writeWav (const juce::File& target, const juce::AudioBuffer<float>& audio, double sampleRate, int bits = 24)
    {
        // JUCE's FileOutputStream positions at the end of an existing file, so without the delete
        // a rewrite would append to the old bytes.
        target.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (target), sampleRate,
                                                                              (unsigned int) audio.getNumChannels(), bits, {}, 0));
        // A fatal assertion here only leaves this helper; the calling test goes on.
        ASSERT_NE (writer, nullptr);
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
    }

    struct Audio
    {
        juce::AudioBuffer<float> samples;
        double sampleRate = 0.0;
        bool isFloat32 = false;
    };

    static Audio readWav (const juce::File& source)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (source), true));
        Audio audio;

        // An unreadable or missing file yields an empty buffer with rate 0, so later length or
        // rate checks fail instead of crashing.
        if (reader == nullptr)
            return audio;

        audio.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio.samples, 0, (int) reader->lengthInSamples, 0, true, true);
        audio.sampleRate = reader->sampleRate;
        // Both tests are needed because 32-bit integer WAVs also have 32 bits per sample.
        audio.isFloat32 = reader->usesFloatingPointData && reader->bitsPerSample == 32;
        return audio;
    }

    /** A mono or stereo test signal: a tone plus a little noise, deterministic. */
    static juce::AudioBuffer<float> signal (int numChannels, int numSamples, double sampleRate)
    {
        juce::AudioBuffer<float> audio (numChannels, numSamples);
        // The fixed seed makes every call produce the same noise, so two renders of the same
        // signal match exactly.
        juce::Random random (99);

        // Channel c gets a 330 + 500·c Hz tone at 0.4 plus noise within ±0.025: a mono signal is
        // 330 Hz, a stereo right channel 830 Hz.
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                audio.setSample (c, i, 0.4f * std::sin (juce::MathConstants<float>::twoPi * (330.0f + 500.0f * (float) c) * (float) (i / sampleRate))
                                           + 0.05f * (random.nextFloat() - 0.5f));
        return audio;
    }

    /** Largest difference between channel a of x and gain times channel b of y; a NaN counts as infinite. */
    static float largestDifference (const juce::AudioBuffer<float>& x, int a, const juce::AudioBuffer<float>& y, int b, float gain = 1.0f)
    {
        // Unequal lengths return infinity, so any "less than" check fails.
        if (x.getNumSamples() != y.getNumSamples())
            return std::numeric_limits<float>::infinity();

        float largest = 0.0f;
        for (int i = 0; i < x.getNumSamples(); ++i)
        {
            const auto difference = std::abs (x.getSample (a, i) - gain * y.getSample (b, i));
            // Written as a negated comparison so a NaN difference also enters; it is stored as
            // infinity and then never replaced. With gain 0 the result is simply the peak of
            // channel a of x.
            if (! (difference <= largest))
                largest = std::isnan (difference) ? std::numeric_limits<float>::infinity() : difference;
        }
        return largest;
    }

    juce::File folder;
};
} // namespace tk::vx::quorvenda::test
