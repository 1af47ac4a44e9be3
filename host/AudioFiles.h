#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace tk::vx::quorvenda::render
{
/**
    Opens a sound file (WAV, RF64 or AIFF) for reading; null with a message when it cannot be read
    or holds samples the reader cannot decode. A file shorter than its header says is read only
    as far as it goes, with a warning: its length is cut to the sample frames it holds.
*/
std::unique_ptr<juce::AudioFormatReader> openAudioFile (const juce::File& file, juce::String& error, juce::String& warning);

/** True when the two paths name the same file on disk (through links too). */
bool isSameFile (const juce::File& a, const juce::File& b);

/** The highest rate a 32-bit float WAV of numChannels can state: its header holds the rate and
    the bytes per second as 32-bit signed numbers. */
double largestWavSampleRate (int numChannels) noexcept;

/**
    A 32-bit float WAV written to a temporary file beside its target; the target is replaced only
    by commit(), so a failed run leaves earlier files as they were.
*/
class FloatWavWriter
{
public:
    FloatWavWriter (const juce::File& target, int numChannels, double sampleRate);

    /** False when the temporary file could not be created, or the rate cannot be stated. */
    bool isOpen() const noexcept { return writer != nullptr; }

    bool write (const float* const* channels, int numSamples);

    /** Finishes the file and moves it over the target. */
    bool commit();

    const juce::File& getTarget() const noexcept { return target; }

private:
    juce::File target;
    juce::TemporaryFile temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
};
} // namespace tk::vx::quorvenda::render
