#pragma once

#include "core/IPlugin.h"
#include "engine/IMeter.h"
#include "engine/QuorvendaParameters.h"
#include "engine/SpectralEngine.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace tk::vx::quorvenda
{
/**
    The product's audio processor: one stereo input "In", the stereo main output "Out" and the
    mono side outputs "Left", "Right" and "Center" (the only layout it accepts). It splits the
    input into left, right and centre with the SpectralEngine, applies the trim, the mutes and the
    channel gains, feeds six meters and reports a latency of two hops.

    Threading:
    - processBlock and processBlockBypassed run on the audio thread; they never allocate, lock or
      wait. Parameters are read through cached atomics, the soft bypass through IPlugin's lock-free
      mirror.
    - prepareToPlay, reset and releaseResources may run on any host thread; they take the callback
      lock, so they never overlap a block that the plug-in wrapper renders under that lock.
    - beginLinkedGesture, setLinkedParameterValue and endLinkedGesture run on the message thread.
    - The editor reads the meters' held values and the cached linkMutes without a lock.
*/
class QuorvendaAudioProcessor : public IPlugin,
                                public QuorvendaParameters
{
public:
    /** A gain that moves linearly from previous to current across one block. */
    struct GainRamp
    {
        float previous = 0.0f;
        float current = 0.0f;
    };

    QuorvendaAudioProcessor();
    ~QuorvendaAudioProcessor() override;

    /** Parameter indices, in the parameter table's order. */
    enum ParameterIndex
    {
        prominenceIndex,
        levelTrimIndex,
        widthIndex,
        bandpassLowIndex,
        bandpassLowSlopeIndex,
        bandpassHighIndex,
        bandpassHighSlopeIndex,
        muteLeftIndex,
        muteCenterIndex,
        muteRightIndex,
        linkIndex, // read by the linked edits, never by the audio path
        leftGainIndex,
        centerGainIndex,
        rightGainIndex
    };

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    bool loadLegacyState (const juce::XmlElement* xml) override;
    void stateApplied (juce::ValueTree newState) override;

    //==============================================================================
    /** The whole audio path of one host block. */
    void processInternal (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept;

    /** Whether blocks feed the six meters (on by default). Off, the meters keep their held values
        and cost nothing: for an offline render that nobody watches. The audio is the same either
        way. May be called from any thread; takes effect at the next block. */
    void setMetersEnabled (bool shouldMeter) noexcept { metersEnabled.store (shouldMeter, std::memory_order_relaxed); }
    bool areMetersEnabled() const noexcept { return metersEnabled.load (std::memory_order_relaxed); }

    //==============================================================================
    /** A fader drag starts or a mute is clicked: begins the change gestures of the parameter and,
        while linking is on, of its left/right partner. */
    void beginLinkedGesture (int parameterIndex);

    /** Sets a raw value (dB for the gains, 0 or 1 for the mutes), moving the partner too while
        linking is on. Non-finite values are ignored. */
    void setLinkedParameterValue (int parameterIndex, float value);

    /** Ends exactly the gestures that the linked edit began, whatever the linking is by now. */
    void endLinkedGesture (int parameterIndex);

    /** The left/right partner of a mute or gain index, or -1. */
    static int partnerOf (int parameterIndex) noexcept;

    /** True while "Link LR Mutes" is on in the state (the cached value). */
    bool isLinkingOn() const;

    //==============================================================================
    GainRamp levelTrimRamp, leftGainRamp, centerGainRamp, rightGainRamp;

    /** Loudness and peak meters, indexed left, centre, right. */
    std::array<std::unique_ptr<IMeter>, 3> ebuMeters;
    std::array<std::unique_ptr<IMeter>, 3> peakMeters;

    /** Raw values of the gains when the last gain gesture began, by parameter index. */
    std::vector<float> gestureStartValues;

    /** The state's "Link LR Mutes" value; re-bound whenever a state is applied. */
    juce::CachedValue<int> linkMutes;

    std::unique_ptr<SpectralEngine> engine;

private:
    static BusesProperties productBuses();
    void cacheAudioParameters();
    void prepareMeters (int blockSize, double sampleRate);
    void resetRamps() noexcept;

    // Block processing.
    float readParameter (ParameterIndex index) const noexcept;
    SpectralEngine::BlockSettings readEngineSettings (bool bypass) const noexcept;
    /** The levels one host block gives the meters, indexed left, centre, right; 0 under bypass. */
    struct MeterLevels
    {
        std::array<float, 3> loudness, peak;
    };

    void measureMeters (int numSamples, MeterLevels& levels) noexcept;
    void updateHeldValues (int numSamples, const MeterLevels& levels) noexcept;
    void routeToHost (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;

    // Linked edits.
    juce::AudioProcessorParameter* parameterAt (int index) const;

    /** Every parameter's value, cached once so a block never looks one up by name. */
    std::array<std::atomic<float>*, numParameters> parameterValues {};

    std::atomic<bool> metersEnabled{true};

    /** Six channels (left, right, centre, then the same with their mutes), sized in prepareToPlay. */
    juce::AudioBuffer<float> workBuffer;

    /** Which change gestures a linked edit has open, by parameter index. */
    std::array<bool, numParameters> gestureOpen {};
    std::array<bool, numParameters> partnerGestureOpen {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvendaAudioProcessor)
};
} // namespace tk::vx::quorvenda
