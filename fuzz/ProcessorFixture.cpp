#include "ProcessorFixture.h"

#include "FuzzSupport.h"
#include "core/ValueTreeReader.h"

#include <cmath>

namespace tk::vx::platform
{
// The restore and the preset load pause 80 ms for the host's sake; a fuzzer only loses runs
// to it. This definition takes the place of the library's (linked with
// --allow-multiple-definition, this object first).
void pauseMilliseconds (int) {}
} // namespace tk::vx::platform

namespace tk::vx::fuzz
{
test::TestProcessor& fuzzedProcessor()
{
    static auto* processor = []
    {
        redirectHomeToTemporaryFolder();
        new juce::ScopedJuceInitialiser_GUI();
        return new test::TestProcessor();
    }();

    return *processor;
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
