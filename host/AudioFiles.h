#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace tk::vx::quorvenda::render
{
/** Opens a sound file (WAV or AIFF) for reading; null with a message when it cannot be read. */
std::unique_ptr<juce::AudioFormatReader> openAudioFile (const juce::File& file, juce::String& error);

/** True when the two paths name the same file on disk (through links too). */
bool isSameFile (const juce::File& a, const juce::File& b);

/**
    A 32-bit float WAV written to a temporary file beside its target; the target is replaced only
    by commit(), so a failed run leaves earlier files as they were.
*/
class FloatWavWriter
{
public:
    FloatWavWriter (const juce::File& target, int numChannels, double sampleRate);

    /** False when the temporary file could not be created. */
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
