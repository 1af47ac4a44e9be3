#include "host/AudioFiles.h"

#include <filesystem>

namespace tk::vx::quorvenda::render
{
std::unique_ptr<juce::AudioFormatReader> openAudioFile (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "cannot read " + file.getFullPathName() + ": no such file";
        return nullptr;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
    {
        error = "cannot read " + file.getFullPathName() + ": not a WAV or AIFF sound file";
        return nullptr;
    }

    if (! (reader->sampleRate > 0.0) || ! std::isfinite (reader->sampleRate))
    {
        error = "cannot read " + file.getFullPathName() + ": the file names no valid sample rate";
        return nullptr;
    }

    if (reader->numChannels < 1 || reader->numChannels > 2)
    {
        error = "cannot read " + file.getFullPathName() + ": " + juce::String (reader->numChannels)
              + " channels; the input must be mono or stereo";
        return nullptr;
    }

    return reader;
}

bool isSameFile (const juce::File& a, const juce::File& b)
{
    std::error_code error;
    return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
}

FloatWavWriter::FloatWavWriter (const juce::File& targetFile, int numChannels, double sampleRate)
    : target (targetFile)
    , temporary (targetFile)
{
    auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());

    if (! stream->openedOk())
        return;

    juce::WavAudioFormat wav;
    writer.reset (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, 32, {}, 0));

    if (writer != nullptr)
        (void) stream.release(); // the writer owns it now
}

bool FloatWavWriter::write (const float* const* channels, int numSamples)
{
    return writer != nullptr && writer->writeFromFloatArrays (channels, (int) writer->getNumChannels(), numSamples);
}

bool FloatWavWriter::commit()
{
    if (writer == nullptr)
        return false;

    const auto flushed = writer->flush();
    writer.reset();
    return flushed && temporary.overwriteTargetFileWithTemporary();
}
} // namespace tk::vx::quorvenda::render
