/*
 * Runs a processor offline over a whole input file in fixed blocks and writes its five host
 * channels to WAV files: four stems, or one five-channel file when job.raw is set. Every writer
 * must open before any processing starts. Input passes through a five-channel host buffer, and
 * processor latency is trimmed from the front. Files replace their targets only after the whole
 * render and every write succeed.
 */
#include "host/OfflineRender.h"

#include "engine/QuorvendaAudioProcessor.h"
#include "host/AudioFiles.h"

namespace tk::vx::quorvenda::render
{
namespace
{
// The stem table maps channels 0 and 1 to the main stereo pair, and 2, 3 and 4 to the left, right
// and center files.
constexpr int numHostChannels = 5;

/** An output file and the host channels it takes. */
struct Output
{
    std::unique_ptr<FloatWavWriter> writer;
    int firstChannel;
    int numChannels;
};

std::vector<Output> makeOutputs (const RenderJob& job, double sampleRate)
{
    struct OutputFile
    {
        const char* name;
        int firstChannel, numChannels;
    };

    static const std::vector<OutputFile> stems { { "main.wav", 0, 2 }, { "left.wav", 2, 1 }, { "right.wav", 3, 1 }, { "center.wav", 4, 1 } };
    static const std::vector<OutputFile> raw { { "host.wav", 0, numHostChannels } };

    std::vector<Output> outputs;

    for (const auto& file : job.raw ? raw : stems)
        outputs.push_back ({ std::make_unique<FloatWavWriter> (job.outDir.getChildFile (file.name), file.numChannels, sampleRate),
                             file.firstChannel,
                             file.numChannels });

    return outputs;
}

void readInputBlock (juce::AudioFormatReader& input, juce::AudioBuffer<float>& stereo, juce::int64 position, int numSamples, bool& ok)
{
    // Clearing first leaves silence after a short final block and in every block past the end of
    // the input.
    stereo.clear();

    if (numSamples <= 0)
        return;

    // ok only ever goes from true to false, so one failed read stops the render.
    ok = input.read (&stereo, 0, numSamples, position, true, true) && ok;

    if (input.numChannels == 1)
        stereo.copyFrom (1, 0, stereo, 0, 0, numSamples);
}
} // namespace

RenderResult renderToFiles (QuorvendaAudioProcessor& processor, juce::AudioFormatReader& input, const RenderJob& job)
{
    RenderResult result;
    const auto sampleRate = input.sampleRate;

    if (! job.outDir.createDirectory())
    {
        result.error = "cannot create the output folder " + job.outDir.getFullPathName();
        return result;
    }

    auto outputs = makeOutputs (job, sampleRate);

    for (const auto& output : outputs)
    {
        if (! output.writer->isOpen())
        {
            result.error = "cannot write " + output.writer->getTarget().getFullPathName();
            return result;
        }
    }

    // Nobody watches the meters of an offline render; they change no sample.
    processor.setMetersEnabled (false);
    processor.setRateAndBufferSizeDetails (sampleRate, job.blockSize);
    processor.prepareToPlay (sampleRate, job.blockSize);

    const auto length = input.lengthInSamples;
    // In raw mode the host channels are written as they come, without latency compensation.
    const auto latency = job.raw ? 0 : processor.getLatencySamples();

    juce::AudioBuffer<float> stereoInput (2, job.blockSize);
    juce::AudioBuffer<float> hostBlock (numHostChannels, job.blockSize);
    juce::MidiBuffer midi;
    juce::int64 readPosition = 0, written = 0, skipped = 0;
    bool readOk = true, writeOk = true;

    while (written < length && readOk && writeOk)
    {
        const auto toRead = (int) juce::jmin<juce::int64> (job.blockSize, length - readPosition);
        readInputBlock (input, stereoInput, readPosition, toRead, readOk);
        readPosition += juce::jmax (0, toRead);

        // Past the end of the input the host goes on feeding silence, which flushes the latency.
        hostBlock.clear();
        // Whole blocks are copied: stereoInput was cleared, so samples past toRead are zeros.
        hostBlock.copyFrom (0, 0, stereoInput, 0, 0, job.blockSize);
        hostBlock.copyFrom (1, 0, stereoInput, 1, 0, job.blockSize);

        if (job.bypass)
            processor.processBlockBypassed (hostBlock, midi);
        else
            processor.processBlock (hostBlock, midi);

        // Latency is trimmed from the front over as many blocks as it needs: with latency 1000 and
        // blockSize 512, the first block writes nothing and the second skips 488 and writes 24.
        // Output stops at the input's length, so its tail comes from the silent blocks fed after
        // the input ends.
        const auto skip = (int) juce::jmin<juce::int64> (job.blockSize, latency - skipped);
        skipped += skip;
        const auto count = (int) juce::jmin<juce::int64> (job.blockSize - skip, length - written);

        for (auto& output : outputs)
        {
            const float* channels[numHostChannels] {};

            for (int c = 0; c < output.numChannels; ++c)
                channels[c] = hostBlock.getReadPointer (output.firstChannel + c, skip);

            writeOk = output.writer->write (channels, count) && writeOk;
        }

        written += count;

        if (job.progress != nullptr)
            job.progress ((double) written / (double) length);
    }

    processor.releaseResources();

    if (! readOk)
    {
        result.error = "reading the input failed";
        return result;
    }

    for (auto& output : outputs)
    {
        // A file is committed only when every write succeeded; the first failure returns at once,
        // so later targets are not replaced.
        if (! writeOk || ! output.writer->commit())
        {
            result.error = "cannot write " + output.writer->getTarget().getFullPathName();
            return result;
        }

        result.filesWritten.add (output.writer->getTarget());
    }

    result.ok = true;
    return result;
}
} // namespace tk::vx::quorvenda::render
