#pragma once

#include "engine/RealFft.h"

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tk::vx::quorvenda
{
/** Short-time Fourier transform engine that splits a stereo signal into left, right and centre.

    Input arrives in blocks of any length and is collected into hops of c samples (1024, 2048
    or 4096, following the sample rate). At the end of each hop a sine-windowed frame of 2c
    samples per channel goes through a real FFT of 4c points, the spectral step separates the
    centre, and the inverse transforms are overlap-added into six outputs: 0 left, 1 right,
    2 centre, then 3 to 5 the same three with their mutes applied. The latency is 2c samples.

    Threading: process and setBlockSettings run on the audio thread and never allocate, lock
    or wait. prepare and reset may run on any other thread, but never while process or
    setBlockSettings runs; nothing here enforces that.
*/
class SpectralEngine
{
public:
    struct BandpassSettings
    {
        float lowHz = 20.0f;
        float lowSlope = 1.0f;
        float highHz = 20000.0f;
        float highSlope = 1.0f;
    };

    /** The prominence of the centre as a power ratio against a reference; with the two levels
        equal the prominence step does nothing. */
    struct ProminenceGain
    {
        float referenceDb = 3.01f;
        float referencePower = 1.9999999f;
        float prominenceDb = 3.01f;
        float prominencePower = 1.9999999f;
        std::int32_t lowBinCount = 2;

        /** Scales one bin pair by the gain its level and phase relation call for. */
        void apply (std::complex<float>& left, std::complex<float>& right) const noexcept;
    };

    /** Everything one audio block hands to the engine. */
    struct BlockSettings
    {
        BandpassSettings bandpass;
        bool muteLeft = false;
        bool muteRight = false;
        bool muteCenter = false;
        bool bypass = false;
        ProminenceGain prominence;
        std::int32_t centerLowBins = 2;
        float widthFactor = 1.0f;
    };

    /** Analysis or overlap-add state of one channel: the previous hop and the shared window. */
    struct Frame
    {
        std::vector<float> history;
        std::shared_ptr<std::vector<float>> window = std::make_shared<std::vector<float>>();

        /** Silences the history at hop samples and shares window; false (and no change) when
            the window does not hold 2 * hop points. */
        bool init (size_t hop, const std::shared_ptr<std::vector<float>>& newWindow);
    };
    using InputFrame = Frame;
    using OutputFrame = Frame;

    static constexpr int numInputChannels = 2;
    static constexpr int numOutputChannels = 6;

    SpectralEngine();
    ~SpectralEngine();

    SpectralEngine (const SpectralEngine&) = delete;
    SpectralEngine& operator= (const SpectralEngine&) = delete;

    /** Sets up for 44100, 48000, 88200, 96000, 176400 or 192000 Hz; any other rate, or a
        set-up that cannot be built, leaves the engine as it was. Silences the FIFO. */
    void prepare (int sampleRate);
    /** Silences the FIFO and every frame history; settings and set-up stay. */
    void reset() noexcept;

    void setBlockSettings (const BlockSettings& settings) noexcept;

    /** Consumes numSamples of each input and writes numSamples to each output. A null input
        counts as silence, a null output is skipped, and an output may share an input's memory.
        Before any successful prepare the outputs are silent. */
    void process (const float* const inputs[numInputChannels], float* const outputs[numOutputChannels], int numSamples) noexcept;

    /** Maps "Center Prominence" (dB) to the prominence settings of a block. */
    static ProminenceGain prominenceSettingsFor (float prominenceDb) noexcept;
    /** Maps "Center Width" (-100 to 100) to the width factor of the centre estimate. */
    static float widthFactorFor (float width) noexcept;

    /** Recomputes the weight of every bin from the band-pass corners and slopes. */
    void updateBandpassCurve (const BandpassSettings& settings) noexcept;

    // The steps of one hop, over the engine's getNumBins() bins or 2 * getHopSize() samples.
    void applyProminence (std::complex<float>* left, std::complex<float>* right) const noexcept;
    void extractCenter (std::complex<float>* left, std::complex<float>* right, std::complex<float>* centre) const noexcept;
    void foldCenterBack (float* left, float* right, float* centre) const noexcept;

    size_t getHopSize() const noexcept { return hopSize; }
    size_t getFifoHop() const noexcept { return fifoHop; }
    /** Two hops: what the host is told. */
    int getLatencySamples() const noexcept { return static_cast<int> (fifoHop + hopSize); }
    size_t getNumBins() const noexcept { return numBins; }
    int getFftSize() const noexcept { return fft.getSize(); }
    int getSampleRate() const noexcept { return sampleRate; }
    const std::vector<float>& getWindow() const noexcept { return *window; }
    /** The weights the next hop uses: a band-pass change handed over with setBlockSettings is
        computed here or at that hop, whichever comes first, so automation that changes it every
        block costs one curve per hop. May compute, so never call it while process runs. */
    const std::vector<float>& getBandWeights() noexcept;
    const BandpassSettings& getBandpass() const noexcept { return bandpass; }
    const ProminenceGain& getProminence() const noexcept { return prominence; }
    float getWidthFactor() const noexcept { return widthFactor; }

private:
    using BufferSet = std::vector<std::vector<float>>;

    /** The hop's working memory, sized in prepare so a hop never allocates. */
    struct HopBuffers
    {
        std::array<FftBuffer<float>, numInputChannels> analysis; // 4c each; the upper 2c stay zero
        std::array<FftBuffer<float>, 3> synthesis;               // left, right, centre; 4c each
        std::array<FftBuffer<std::complex<float>>, 3> spectra;   // left, right, centre; 2c + 1 each
        FftBuffer<float> scaledWindow;                           // window * 1/sqrt(4c)
    };

    void runHop() noexcept;
    void analyse (int channel, const float* hopInput) noexcept;
    void overlapAdd (int output, const float* source) noexcept;
    void fadeOut (int output, const std::vector<float>& lastHistory) noexcept;
    void swapSets() noexcept;

    BufferSet bufferSetA, bufferSetB;
    size_t fifoHop = 0;
    BufferSet* readSet = &bufferSetA;
    BufferSet* writeSet = &bufferSetB;
    size_t fillPosition = 0;
    bool setsSwapped = false;
    size_t hopSize = 0;
    RealFft fft;
    HopBuffers hop;
    std::int32_t centerLowBins = 2;
    float widthFactor = 1.0f;
    std::vector<float> bandWeights;
    bool bandWeightsStale = false;     // bandpass changed since bandWeights was computed
    std::vector<float> binHz, binLog2Hz; // each bin's frequency and its log2, for the curve
    ProminenceGain prominence;
    size_t numBins = 0;
    BandpassSettings bandpass{20.0f, 1.0f, 20000.0f, 1.0f};
    int sampleRate = 0;
    size_t curveBinCount = 0;
    float logLowHz = 0.0f;
    float logHighHz = 0.0f;
    std::shared_ptr<std::vector<float>> window = std::make_shared<std::vector<float>>();
    std::array<InputFrame, numInputChannels> inputFrames;
    std::array<OutputFrame, numOutputChannels> outputFrames;
    bool bypass = false;
    bool muteLeft = false;
    bool muteRight = false;
    bool muteCenter = false;
    // Per muted output (3 to 5): its history equals its unmuted twin's, which it then reads.
    std::array<bool, 3> twinSharesHistory{true, true, true};
};
} // namespace tk::vx::quorvenda
