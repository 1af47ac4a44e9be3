// Set-up, FIFO, framing, transforms and overlap-add of the spectral engine.
#include "engine/SpectralEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace tk::vx::quorvenda
{
namespace
{
    using Vectors = juce::FloatVectorOperations;

    // log2 of the hop for the supported rates; 0 for any other rate.
    int hopOrderFor (int sampleRate) noexcept
    {
        // Each pair of rates shares one hop: 48000 gives order 10, so c = 1 << 10 = 1024, a
        // 4096-point transform, 2049 bins and a latency of 2048 samples. prepare treats the 0 for
        // any other rate as a refusal.
        switch (sampleRate)
        {
            case 44100:
            case 48000:
                return 10;
            case 88200:
            case 96000:
                return 11;
            case 176400:
            case 192000:
                return 12;
            default:
                return 0;
        }
    }

    // For hop 1024, point 0 comes out near 0.00077, point 1023 very close to 1 and point 2047 near
    // 0.00077 again, so the window rises from almost zero to a peak in the middle and falls back.
    std::shared_ptr<std::vector<float>> makeSineWindow (size_t hop)
    {
        const auto points = 2 * hop;
        auto window = std::make_shared<std::vector<float>> (points);

        for (size_t i = 0; i < points; ++i)
            (*window)[i] = std::sin (((float) i + 0.5f) * 1.5707964f / ((float) points * 0.5f));

        return window;
    }

    void fillWithZeros (std::vector<float>& samples) noexcept
    {
        std::fill (samples.begin(), samples.end(), 0.0f);
    }
} // namespace

bool SpectralEngine::Frame::init (size_t hop, const std::shared_ptr<std::vector<float>>& newWindow)
{
    if (newWindow == nullptr || newWindow->size() != 2 * hop)
        return false;

    // Zeroing before the resize turns every kept sample into zero too, so the history ends as
    // exactly hop zeros whether it shrank or grew.
    fillWithZeros (history);
    history.resize (hop, 0.0f);
    window = newWindow;
    return true;
}

SpectralEngine::SpectralEngine() = default;
SpectralEngine::~SpectralEngine() = default;

void SpectralEngine::prepare (int newSampleRate)
{
    const auto order = hopOrderFor (newSampleRate);

    if (order == 0)
        return;

    const auto c = size_t{1} << order;

    // Everything is built aside first: a set-up that cannot be completed leaves the previous
    // one whole, so the engine never runs with a hop that its buffers or transforms don't match.
    auto newWindow = (window != nullptr && window->size() == 2 * c) ? window : makeSineWindow (c);

    // These frames start with zero histories, which is what allows twinSharesHistory to be set to
    // all true at the end.
    std::array<InputFrame, numInputChannels> newInputFrames;
    std::array<OutputFrame, numOutputChannels> newOutputFrames;

    for (auto& frame : newInputFrames)
        if (!frame.init (c, newWindow))
            return;

    for (auto& frame : newOutputFrames)
        if (!frame.init (c, newWindow))
            return;

    RealFft newFft;

    // newFft is a fresh object, so a failed prepare here just abandons everything built so far.
    if (!newFft.prepare (static_cast<int> (4 * c)))
        return;

    // FftBuffer zero-fills, and analyse writes only the lower 2c of each analysis buffer, so every
    // frame enters the 4c-point transform zero-padded.
    HopBuffers newHop;
    for (auto& frame : newHop.analysis)
        frame = FftBuffer<float> (4 * c);
    for (auto& frame : newHop.synthesis)
        frame = FftBuffer<float> (4 * c);
    // 2c + 1 is getNumBins() of a 4c-point transform, so for c = 1024 it is 4096 / 2 + 1 = 2049.
    for (auto& spectrum : newHop.spectra)
        spectrum = FftBuffer<std::complex<float>> (2 * c + 1);

    // The transforms are left unnormalised; their 1/sqrt(4c) in each direction rides on the
    // analysis and synthesis windows instead of costing two extra passes.
    newHop.scaledWindow = FftBuffer<float> (2 * c);
    Vectors::copyWithMultiply (newHop.scaledWindow.data(), newWindow->data(), newFft.getNormalisation(), static_cast<int> (2 * c));

    // Each set holds six hop-long buffers: indices 0 and 1 receive the two inputs, and runHop then
    // overwrites all six with the outputs.
    BufferSet newSetA (numOutputChannels, std::vector<float> (c, 0.0f));
    BufferSet newSetB (numOutputChannels, std::vector<float> (c, 0.0f));
    std::vector<float> newBandWeights (2 * c + 1, 0.0f);
    std::vector<float> newBinHz (2 * c + 1), newBinLog2Hz (2 * c + 1);

    // Bin k lies at k x nyquist / (bins - 1), computed in float as the curve's formula has it.
    const auto nyquist = static_cast<float> (newSampleRate * 0.5);
    const auto divisor = static_cast<float> (2 * c);

    // At 48000 Hz with c = 1024, nyquist is 24000 and the divisor is 2048, so bin 1 sits at
    // 11.71875 Hz and bin 2048 at 24000 Hz. Bin 0 gets log2(0), which is negative infinity.
    for (size_t k = 0; k < newBinHz.size(); ++k)
    {
        newBinHz[k] = static_cast<float> (k) * nyquist / divisor;
        newBinLog2Hz[k] = std::log2 (newBinHz[k]);
    }

    // Commit: only moves and plain assignments from here on.
    window = std::move (newWindow);
    inputFrames = std::move (newInputFrames);
    outputFrames = std::move (newOutputFrames);
    fft = std::move (newFft);
    hop = std::move (newHop);
    hopSize = c;

    numBins = 2 * c + 1;
    bandWeights = std::move (newBandWeights);
    binHz = std::move (newBinHz);
    binLog2Hz = std::move (newBinLog2Hz);
    curveBinCount = numBins;
    sampleRate = newSampleRate;
    // updateBandpassCurve returns early unless curveBinCount, bandWeights, binHz and binLog2Hz all
    // agree in size. It must therefore run after all four are replaced above. It also clears
    // bandWeightsStale.
    updateBandpassCurve (bandpass);

    bypass = false;
    muteLeft = false;
    muteRight = false;
    muteCenter = false;

    bufferSetA = std::move (newSetA);
    bufferSetB = std::move (newSetB);
    // A nonzero fifoHop is what process takes as a completed set-up.
    fifoHop = c;
    readSet = &bufferSetA;
    writeSet = &bufferSetB;
    fillPosition = 0;
    setsSwapped = false;
    // Every output history is a fresh zero vector, so each twin's history equals that of the
    // output it copies.
    twinSharesHistory.fill (true);
}

// Buffer sizes, transforms and settings stay as they are; only samples are zeroed. Because all
// histories become zero again, every twin shares its history afterwards.
void SpectralEngine::reset() noexcept
{
    for (auto* set : {&bufferSetA, &bufferSetB})
        for (auto& buffer : *set)
            fillWithZeros (buffer);

    readSet = &bufferSetA;
    writeSet = &bufferSetB;
    fillPosition = 0;
    setsSwapped = false;

    for (auto& frame : inputFrames)
        fillWithZeros (frame.history);

    for (auto& frame : outputFrames)
        fillWithZeros (frame.history);

    twinSharesHistory.fill (true);
}

// bandWeights stays empty until a prepare succeeds, so before that nothing from the block is
// taken.
void SpectralEngine::setBlockSettings (const BlockSettings& settings) noexcept
{
    // A negative or NaN width factor is refused along with the rest of the hand-over.
    if (bandWeights.size() < 2 || !(settings.widthFactor >= 0.0f))
        return;

    centerLowBins = settings.centerLowBins;
    widthFactor = settings.widthFactor;

    if (numBins < 3)
        return;

    prominence = settings.prominence;

    const auto& b = settings.bandpass;
    // A NaN field never compares equal, so a block carrying one marks the curve stale on every
    // call.
    const auto unchanged = b.lowHz == bandpass.lowHz && b.lowSlope == bandpass.lowSlope && b.highHz == bandpass.highHz && b.highSlope == bandpass.highSlope;

    // The curve is computed when the next hop needs it, not for every block that changes it.
    if (!unchanged)
    {
        bandpass = b;
        bandWeightsStale = true;
    }

    muteLeft = settings.muteLeft;
    muteRight = settings.muteRight;
    muteCenter = settings.muteCenter;
    bypass = settings.bypass;
}

void SpectralEngine::process (const float* const inputs[numInputChannels], float* const outputs[numOutputChannels], int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    const auto total = static_cast<size_t> (numSamples);

    if (fifoHop == 0)
    {
        // Never prepared successfully: a FIFO of length 0 would never fill.
        for (int k = 0; outputs != nullptr && k < numOutputChannels; ++k)
            if (outputs[k] != nullptr)
                Vectors::clear (outputs[k], total);

        return;
    }

    size_t position = 0;

    while (position < total)
    {
        // A chunk never crosses a hop boundary. With fifoHop 1024, fillPosition 1000 and 512
        // samples, the first chunk is 24 samples and triggers a hop. The second chunk covers the
        // remaining 488 samples from position 0.
        const auto chunk = std::min (fifoHop - fillPosition, total - position);

        // All input of the chunk is taken before any output is written: they may share memory.
        for (int k = 0; k < numInputChannels; ++k)
        {
            auto* destination = (*writeSet)[(size_t) k].data() + fillPosition;

            if (inputs != nullptr && inputs[k] != nullptr)
                Vectors::copy (destination, inputs[k] + position, chunk);
            else
                Vectors::clear (destination, chunk);
        }

        // What is read at position p during one hop was written at position p during the previous
        // hop and then processed in place. That delay of one FIFO hop, plus the frame's own hop,
        // gives getLatencySamples.
        for (int k = 0; outputs != nullptr && k < numOutputChannels; ++k)
            if (outputs[k] != nullptr)
                Vectors::copy (outputs[k] + position, (*readSet)[(size_t) k].data() + fillPosition, chunk);

        fillPosition += chunk;
        position += chunk;

        if (fillPosition == fifoHop)
        {
            // runHop must come before the swap. It processes writeSet in place, and the swap then
            // makes that set the one read during the next hop.
            runHop();
            swapSets();
            fillPosition = 0;
        }
    }
}

void SpectralEngine::runHop() noexcept
{
    auto& set = *writeSet;

    for (const auto& buffer : set)
        if (buffer.size() != hopSize)
            return;

    if (!fft.isPrepared() || bandWeights.size() != numBins)
        return;

    if (bandWeightsStale)
        updateBandpassCurve (bandpass);

    auto* left = hop.spectra[0].data();
    auto* right = hop.spectra[1].data();
    auto* centre = hop.spectra[2].data();

    // Both inputs are copied into the analysis frames here. This must happen before overlapAdd
    // overwrites set[0] and set[1] with outputs.
    analyse (0, set[0].data());
    analyse (1, set[1].data());
    fft.forwardUnnormalised (hop.analysis[0].data(), left);
    fft.forwardUnnormalised (hop.analysis[1].data(), right);

    applyProminence (left, right);
    extractCenter (left, right, centre);

    auto* leftTime = hop.synthesis[0].data();
    auto* rightTime = hop.synthesis[1].data();
    auto* centreTime = hop.synthesis[2].data();
    // Each inverse fills 4c samples, but overlapAdd only uses the first 2c.
    fft.inverseUnnormalised (left, leftTime);
    fft.inverseUnnormalised (right, rightTime);
    fft.inverseUnnormalised (centre, centreTime);

    // For the lowest bins, extractCenter took c from each side and stored c x 1.4142135 as centre.
    // Folding back at 0.70710677 therefore returns about c to each side and leaves the centre
    // output silent.
    if (bypass)
        foldCenterBack (leftTime, rightTime, centreTime);

    const float* sources[]{leftTime, rightTime, centreTime};
    const bool muted[]{muteLeft, muteRight, muteCenter};

    // Trace for a muted centre. On the first muted hop, output 5 plays the shared tail and its
    // history is zeroed. On later muted hops it plays silence. On the first unmuted hop it
    // overlap-adds from its zero history, fading in, and sharing resumes. fadeOut must read
    // outputFrames[k].history before overlapAdd(k) replaces it.
    for (int k = 0; k < 3; ++k)
    {
        const auto twin = k + 3;
        auto& shared = twinSharesHistory[(size_t) k];

        // A muted output overlaps its last frame with silence, so it fades out over one hop.
        if (muted[k])
            fadeOut (twin, shared ? outputFrames[(size_t) k].history : outputFrames[(size_t) twin].history);

        overlapAdd (k, sources[k]);

        // An unmuted twin with the same history computes the same samples: copy them instead.
        if (!muted[k])
        {
            if (shared)
                Vectors::copy (set[(size_t) twin].data(), set[(size_t) k].data(), hopSize);
            else
                overlapAdd (twin, sources[k]);
        }

        // After an unmuted hop the twin's history matches output k's, either by copy or by the
        // same overlapAdd. After a muted hop it is zero while output k's generally is not.
        shared = !muted[k];
    }
}

// The frame is the previous hop followed by this one, each half multiplied by its half of the
// scaled window. The history then keeps this hop as the first half of the next frame.
void SpectralEngine::analyse (int channel, const float* hopInput) noexcept
{
    const auto c = static_cast<int> (hopSize);
    auto& history = inputFrames[(size_t) channel].history;
    auto* frame = hop.analysis[(size_t) channel].data();
    const auto* w = hop.scaledWindow.data();

    Vectors::multiply (frame, history.data(), w, c);
    Vectors::multiply (frame + c, hopInput, w + c, c);
    Vectors::copy (history.data(), hopInput, c);
}

// Output samples are the first c windowed source samples plus the tail left by the previous frame.
// The last c windowed samples become the tail for the next hop.
void SpectralEngine::overlapAdd (int output, const float* source) noexcept
{
    const auto c = static_cast<int> (hopSize);
    auto* destination = (*writeSet)[(size_t) output].data();
    auto* history = outputFrames[(size_t) output].history.data();
    const auto* w = hop.scaledWindow.data();
    Vectors::multiply (destination, w, source, c);
    Vectors::add (destination, history, c);
    Vectors::multiply (history, w + c, source + c, c);
}

// Outputs only the stored tail, then zeroes this output's own history so that a later unmuted hop
// starts from silence.
void SpectralEngine::fadeOut (int output, const std::vector<float>& lastHistory) noexcept
{
    Vectors::copy ((*writeSet)[(size_t) output].data(), lastHistory.data(), hopSize);
    fillWithZeros (outputFrames[(size_t) output].history);
}

const std::vector<float>& SpectralEngine::getBandWeights() noexcept
{
    if (bandWeightsStale)
        updateBandpassCurve (bandpass);

    return bandWeights;
}

// readSet and writeSet always point at different sets, and setsSwapped alone decides which set is
// which.
void SpectralEngine::swapSets() noexcept
{
    setsSwapped = !setsSwapped;
    readSet = setsSwapped ? &bufferSetB : &bufferSetA;
    writeSet = setsSwapped ? &bufferSetA : &bufferSetB;
}
} // namespace tk::vx::quorvenda
