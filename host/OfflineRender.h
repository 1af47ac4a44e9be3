#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

namespace tk::vx::quorvenda
{
class QuorvendaAudioProcessor;
}

namespace tk::vx::quorvenda::render
{
/** How the host's part is played. */
struct RenderJob
{
    juce::File outDir;
    int blockSize = 512;
    bool bypass = false;
    /** The five host channels unaligned in host.wav, instead of aligned stems. */
    bool raw = false;
    /** Told the finished fraction (0 to 1) after each block; may be empty. */
    std::function<void (double)> progress;
};

struct RenderResult
{
    bool ok = false;
    juce::String error;
    juce::Array<juce::File> filesWritten;
};

/**
    Prepares the processor at the input's rate and plays the host's part: feeds the input block by
    block (a mono input to both channels) and writes 32-bit float files as long as the input.
    Stems are aligned with the input: the latency is dropped from their start and made up at the
    end by feeding silence. Outputs replace earlier files only when the whole run succeeded.
*/
RenderResult renderToFiles (QuorvendaAudioProcessor& processor, juce::AudioFormatReader& input, const RenderJob& job);
} // namespace tk::vx::quorvenda::render
