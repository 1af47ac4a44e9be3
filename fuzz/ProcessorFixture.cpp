#include "ProcessorFixture.h"

#include "FuzzSupport.h"
#include "core/ValueTreeReader.h"

#include <cmath>

namespace tk::vx::fuzz
{
namespace
{
struct Fixture
{
    // Opens the settings file now: JUCE's leak counters, made at an object's first creation,
    // must outlive this fixture, which is destroyed at exit.
    Fixture() { processor.getPresetFolder(); }

    struct TemporaryHome
    {
        TemporaryHome() { redirectHomeToTemporaryFolder(); }
    };

    // In this order: the home moves before the processor looks anything up, and the
    // processor goes before JUCE shuts down.
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    test::TestProcessor processor;
};
} // namespace

test::TestProcessor& fuzzedProcessor()
{
    static Fixture fixture;
    return fixture.processor;
}

juce::MemoryBlock savedState (test::TestProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

std::vector<float> parameterValues (test::TestProcessor& processor)
{
    std::vector<float> values;

    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    return values;
}

void checkStateIsSound (test::TestProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        QUORVENDA_FUZZ_CHECK (std::isfinite (value) && value >= 0.0f && value <= 1.0f);
    }

    const auto saved = savedState (processor);
    const auto reread = readValueTreeChecked (saved.getData(), saved.getSize());
    QUORVENDA_FUZZ_CHECK (reread.isValid());
    QUORVENDA_FUZZ_CHECK (reread.getType().toString() == processor.getName());
}
} // namespace tk::vx::fuzz
