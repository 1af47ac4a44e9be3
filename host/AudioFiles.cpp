/*
 * Opens WAV or AIFF input for the renderer and writes 32-bit float WAV output. openAudioFile
 * chains a file stream, a buffer and ReadStartStream, hands that chain to JUCE's format reader,
 * then checks the rate, channels and sample size. It then measures where the sample data starts,
 * so a header that claims more frames than the file holds is cut down. FloatWavWriter writes to a
 * temporary file that replaces its target only when commit() succeeds.
 */
#include "host/AudioFiles.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace tk::vx::quorvenda::render
{
namespace
{
// Files are read and written in large pieces: a render moves tens of megabytes, and small
// pieces would make thousands of system calls.
constexpr int fileBufferBytes = 1 << 20;

/** Passes a stream through, noting where the first read after watchNextRead() began: where a
    format reader finds its sample data. */
class ReadStartStream : public juce::InputStream
{
public:
    explicit ReadStartStream (std::unique_ptr<juce::InputStream> sourceStream) : source (std::move (sourceStream)) {}

    void watchNextRead() noexcept { watching = true; readStart = -1; }
    juce::int64 getReadStart() const noexcept { return readStart; }

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition (juce::int64 position) override { return source->setPosition (position); }

    // Only the first read after watchNextRead records a position. The source is the buffered
    // stream, so this is the logical position the format reader asked for, not how far the file
    // has been buffered.
    int read (void* destination, int maxBytes) override
    {
        if (watching)
        {
            readStart = source->getPosition();
            watching = false;
        }

        return source->read (destination, maxBytes);
    }

private:
    std::unique_ptr<juce::InputStream> source;
    bool watching = false;
    juce::int64 readStart = -1;
};

/** The sample frames the file really holds after the start of its sample data, or -1 when that
    start cannot be found. */
juce::int64 framesPresent (juce::AudioFormatReader& reader, ReadStartStream& stream)
{
    // Called only after openAudioFile has limited channels to one or two and sample sizes to 8 to
    // 32 bits, so this is a whole number of bytes, e.g. 6 for 24-bit stereo; the two-int buffer
    // below relies on the same limit.
    const auto bytesPerFrame = (juce::int64) reader.numChannels * reader.bitsPerSample / 8;

    if (reader.lengthInSamples <= 0 || bytesPerFrame <= 0)
        return -1;

    int first[2] {};
    int* channels[] { first, first + 1 };
    // Reading frame 0 makes the reader seek to its sample data before reading, so the first read
    // seen is where that data begins.
    stream.watchNextRead();
    reader.read (channels, (int) reader.numChannels, 0, 1, false);
    const auto dataStart = stream.getReadStart();

    if (dataStart < 0)
        return -1;

    // Bytes short of a whole frame are dropped: data starting at byte 44 of a 1000046-byte 16-bit
    // stereo file leaves 1000002 bytes, which gives 250000 frames.
    return juce::jmax ((juce::int64) 0, stream.getTotalLength() - dataStart) / bytesPerFrame;
}

bool isDecodableSampleSize (unsigned int bits) noexcept
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}
} // namespace

std::unique_ptr<juce::AudioFormatReader> openAudioFile (const juce::File& file, juce::String& error, juce::String& warning)
{
    const auto path = file.getFullPathName();
    std::error_code status;

    if (! file.existsAsFile())
    {
        error = "cannot read " + path + ": no such file";
        return nullptr;
    }

    // A device or a pipe may never end, or never start.
    if (! std::filesystem::is_regular_file (path.toStdString(), status))
    {
        error = "cannot read " + path + ": not a regular file";
        return nullptr;
    }

    auto fileStream = std::make_unique<juce::FileInputStream> (file);

    if (fileStream->failedToOpen())
    {
        error = "cannot read " + path + ": " + fileStream->getStatus().getErrorMessage();
        return nullptr;
    }

    // The buffer takes and deletes the file stream, and ReadStartStream owns the buffer; the raw
    // pointer is kept so framesPresent can reach the wrapper while the reader holds it.
    auto* stream = new ReadStartStream (std::make_unique<juce::BufferedInputStream> (fileStream.release(), fileBufferBytes, true));
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::unique_ptr<juce::InputStream> (stream)));

    if (reader == nullptr)
    {
        error = "cannot read " + path + ": not a WAV or AIFF sound file";
        return nullptr;
    }

    // The negated test also refuses a NaN rate, which fails every comparison.
    if (! (reader->sampleRate > 0.0) || ! std::isfinite (reader->sampleRate))
    {
        error = "cannot read " + path + ": the file names no valid sample rate";
        return nullptr;
    }

    if (reader->numChannels < 1 || reader->numChannels > 2)
    {
        error = "cannot read " + path + ": " + juce::String (reader->numChannels) + " channels; the input must be mono or stereo";
        return nullptr;
    }

    // Other sizes would read as silence.
    if (! isDecodableSampleSize (reader->bitsPerSample))
    {
        error = "cannot read " + path + ": " + juce::String (reader->bitsPerSample)
              + "-bit samples cannot be decoded; the input must have 8, 16, 24 or 32-bit samples";
        return nullptr;
    }

    // A header may claim more than the file holds; past its end there is nothing to read.
    const auto present = framesPresent (*reader, *stream);

    // A negative count means the data start could not be found, and the header's length is kept.
    if (present >= 0 && present < reader->lengthInSamples)
    {
        warning = path + " is shorter than its header says: it holds " + juce::String (present) + " of the "
                + juce::String (reader->lengthInSamples) + " sample frames the header claims; only those are rendered";
        reader->lengthInSamples = present;
    }

    return reader;
}

bool isSameFile (const juce::File& a, const juce::File& b)
{
    std::error_code error;
    // Errors are ignored: a missing path or any other failure gives false.
    return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
}

double largestWavSampleRate (int numChannels) noexcept
{
    constexpr int bytesPerSample = 4;
    // The bytes-per-second field is rate × 4 × channels; for stereo the limit is 2147483647 / 8,
    // floored to 268435455.
    return std::floor ((double) std::numeric_limits<std::int32_t>::max() / (double) (bytesPerSample * juce::jmax (1, numChannels)));
}

FloatWavWriter::FloatWavWriter (const juce::File& targetFile, int numChannels, double sampleRate)
    : target (targetFile)
    , temporary (targetFile)
{
    // A rate out of range, NaN included, leaves writer null, so isOpen reports false and write and
    // commit fail.
    if (! (sampleRate > 0.0 && sampleRate <= largestWavSampleRate (numChannels)))
        return;

    auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile(), (size_t) fileBufferBytes);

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

    // The writer is destroyed before the move so the file is closed first; a failed flush still
    // keeps the target unchanged, and a second commit returns false.
    const auto flushed = writer->flush();
    writer.reset();
    return flushed && temporary.overwriteTargetFileWithTemporary();
}
} // namespace tk::vx::quorvenda::render
