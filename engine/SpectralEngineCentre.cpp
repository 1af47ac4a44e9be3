// The spectral step of a hop: prominence, centre estimate, bypass fold-back and the band-pass
// weight of each bin. Constants are float values; comparisons are exact on purpose, so the
// snapped prominence levels hit their table rows.
#include "engine/SpectralEngine.h"

#include "engine/BandpassCurve.h"
#include "engine/BinKernels.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace tk::vx::quorvenda
{
namespace
{
    constexpr float sqrtTwo = 1.4142135f;
    constexpr float inverseSqrtTwo = 0.70710677f;
    constexpr float referenceDb = -3.01f;
    constexpr float referencePower = 0.49999997f;

    float powerOfTen (float exponent) noexcept
    {
        return std::pow (10.0f, exponent);
    }

    // Gain of a prominence level x (dB) that did not snap to a first-table row.
    float gainForLevel (float x) noexcept
    {
        if (x == -9.0f || x == -9.03f)
            return 0.35355338f;
        if (x == -6.0f || x == -6.02f)
            return 0.5f;
        if (x == -3.0f || x == -3.01f)
            return 0.70710677f;
        if (x == 0.0f)
            return 1.0f;
        if (x == 3.0f || x == 3.01f)
            return 1.4142135f;
        if (x == 6.0f || x == 6.02f)
            return 2.0f;

        return powerOfTen (0.05f * x);
    }
} // namespace

SpectralEngine::ProminenceGain SpectralEngine::prominenceSettingsFor (float p) noexcept
{
    float x = 0.0f;
    float g = 1.0f;

    if (p == -9.0f)
    {
        x = -12.04f;
        g = powerOfTen (0.05f * -12.04f);
    }
    else if (p == -6.0f)
    {
        x = -9.03f;
        g = 0.35355338f;
    }
    else if (p == -3.0f)
    {
        x = -6.02f;
        g = 0.5f;
    }
    else if (p == 3.0f)
    {
        x = 0.0f;
        g = 1.0f;
    }
    else if (p == 6.0f)
    {
        x = 3.01f;
        g = 1.4142135f;
    }
    else
    {
        x = p + referenceDb;
        g = gainForLevel (x);
    }

    return {referenceDb, referencePower, x, g * g, 2};
}

float SpectralEngine::widthFactorFor (float width) noexcept
{
    const auto b = width * 0.0099999998f + 1.0f;

    if (b < 1.0f)
        return std::max (0.375f, std::min (1.0f, 0.625f * b + 0.375f));
    if (b > 1.0f)
        return static_cast<float> (std::pow (static_cast<double> (b), 3.25));

    return 1.0f;
}

void SpectralEngine::ProminenceGain::apply (std::complex<float>& left, std::complex<float>& right) const noexcept
{
    const auto g = binkernels::prominenceGain (left, right, referencePower, prominencePower);
    left *= g;
    right *= g;
}

void SpectralEngine::applyProminence (std::complex<float>* left, std::complex<float>* right) const noexcept
{
    if (prominence.prominenceDb == prominence.referenceDb)
        return;

    const auto bins = static_cast<int> (numBins);
    const auto lowBins = std::clamp (static_cast<int> (prominence.lowBinCount), 0, bins);
    const auto lowGain = powerOfTen ((prominence.prominenceDb - prominence.referenceDb) * 0.05f);

    // The low bins scale their mid signal only, keeping their side signal.
    for (int k = 0; k < lowBins; ++k)
    {
        const auto m = (left[k] + right[k]) * 0.5f * (1.0f - lowGain);
        left[k] -= m;
        right[k] -= m;
    }

    binkernels::applyProminence (left + lowBins, right + lowBins, bins - lowBins,
                                 prominence.referencePower, prominence.prominencePower);
}

void SpectralEngine::extractCenter (std::complex<float>* left, std::complex<float>* right, std::complex<float>* centre) const noexcept
{
    const auto bins = static_cast<int> (numBins);
    const auto lowBins = std::clamp (static_cast<int> (centerLowBins), 0, bins);

    // The lowest bins carry too little phase information: their centre is the plain mid signal.
    for (int k = 0; k < lowBins; ++k)
    {
        const auto c = (left[k] + right[k]) * 0.5f * bandWeights[(size_t) k];
        left[k] -= c;
        right[k] -= c;
        centre[k] = c * sqrtTwo;
    }

    binkernels::extractCenter (left + lowBins, right + lowBins, centre + lowBins,
                               bandWeights.data() + lowBins, bins - lowBins, widthFactor);
}

void SpectralEngine::foldCenterBack (float* left, float* right, float* centre) const noexcept
{
    const auto count = static_cast<int> (2 * hopSize);
    juce::FloatVectorOperations::multiply (centre, inverseSqrtTwo, count);
    juce::FloatVectorOperations::add (left, centre, count);
    juce::FloatVectorOperations::add (right, centre, count);
    juce::FloatVectorOperations::clear (centre, count);
}

void SpectralEngine::updateBandpassCurve (const BandpassSettings& settings) noexcept
{
    bandpass = settings;
    bandWeightsStale = false;
    logLowHz = std::log2 (settings.lowHz);
    logHighHz = std::log2 (settings.highHz);

    if (curveBinCount == 0 || bandWeights.size() != curveBinCount || binHz.size() != curveBinCount || binLog2Hz.size() != curveBinCount)
        return;

    // Bin 0 lies at 0 Hz: below any active low corner, and never above the high one.
    const auto lowActive = !(settings.lowHz <= 20.0f || 0.0f >= settings.lowHz);
    bandWeights[0] = lowActive ? 0.0f : 1.0f;

    const bandpasscurve::Corners corners{settings.lowHz, settings.lowSlope, settings.highHz, settings.highSlope, logLowHz, logHighHz};
    bandpasscurve::computeWeights (corners, binHz.data(), binLog2Hz.data(), bandWeights.data(), curveBinCount);
}
} // namespace tk::vx::quorvenda
