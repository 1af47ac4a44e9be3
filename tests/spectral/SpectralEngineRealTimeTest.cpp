/*
 * Checks that process, setBlockSettings and reset make no heap allocation or release once an
 * engine is prepared. It runs at 48 kHz and 192 kHz, through hand-overs that change every setting
 * in turn.
 */
#include "EngineRun.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
using namespace spectraltest;

// Every path a hop can take on the audio thread: band-pass changes that recompute the curve,
// prominence, width, mutes and bypass, in blocks that do and don't complete hops.
TEST (SpectralEngineRealTime, ProcessingAndHandOversNeverAllocate)
{
    for (const int rate : {48000, 192000})
    {
        SpectralEngine engine;
        engine.prepare (rate);
        const auto c = engine.getHopSize();
        const auto left = noise (3 * c, 31), right = noise (3 * c, 32);
        std::vector<std::vector<float>> outputs (6, std::vector<float> (3 * c));
        float* outs[]{outputs[0].data(), outputs[1].data(), outputs[2].data(), outputs[3].data(), outputs[4].data(), outputs[5].data()};
        const float* ins[]{left.data(), right.data()};

        // Each block's settings differ from the block before. Block 2 moves the low band edge
        // again under bypass, and block 3 is neutral apart from a width of 70 and a muted right
        // output.
        std::vector<SpectralEngine::BlockSettings> blocks (4, neutralSettings());
        blocks[1].bandpass = {200.0f, -12.0f, 8000.0f, -6.0f};
        blocks[1].prominence = SpectralEngine::prominenceSettingsFor (5.0f);
        blocks[1].widthFactor = SpectralEngine::widthFactorFor (-40.0f);
        blocks[1].muteLeft = blocks[1].muteCenter = true;
        blocks[2] = blocks[1];
        blocks[2].bypass = true;
        blocks[2].bandpass.lowHz = 400.0f;
        blocks[3].widthFactor = SpectralEngine::widthFactorFor (70.0f);
        blocks[3].muteRight = true;

        // Created only after every buffer and settings copy exists, so the engine calls below are
        // what it observes.
        const tk::vx::testing::AllocationCounter counter;

        for (const auto& settings : blocks)
        {
            engine.setBlockSettings (settings);
            // With c + 17 samples per call, hops complete at a different point in each block.
            // Every call reads the same first c + 17 input samples again.
            engine.process (ins, outs, int (c + 17));
        }
        engine.reset();
        engine.process (ins, outs, int (2 * c));

        EXPECT_EQ (counter.allocations(), 0) << rate;
        EXPECT_EQ (counter.deallocations(), 0) << rate;
    }
}
} // namespace
