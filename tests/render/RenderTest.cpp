// quorvenda-render plays the host's part: outputs aligned with the input, settings applied as a
// host and a user would, and every bad input refused with a message and nothing overwritten.
#include "RenderFixture.h"

#include "engine/QuorvendaAudioProcessor.h"
#include "host/ProcessorSettings.h"

#include <sys/stat.h>

using namespace tk::vx::quorvenda;
using namespace tk::vx::quorvenda::test;

namespace
{
// Used as the gain on the input: a mono input's centre stem is expected at √2 times the input,
// e.g. 0.3 in gives about 0.424.
constexpr float sqrtTwo = 1.4142135f;
}

TEST_F (RenderFixture, MonoInputComesOutAlignedOnTheCentre)
{
    // {rate, block}: the three hop sizes, blocks that do and do not divide the hop.
    const std::pair<double, int> setups[] = { { 48000.0, 512 }, { 96000.0, 1000 }, { 176400.0, 64 } };

    for (const auto& [rate, block] : setups)
    {
        SCOPED_TRACE (juce::String (rate) + " Hz, blocks of " + juce::String (block));
        // Half a second plus 77 samples, so the length is not a whole number of blocks: at 48 kHz
        // it is 24077 samples, 47 blocks of 512 and 13 left over.
        const auto input = signal (1, (int) rate / 2 + 77, rate);
        // Written as 32-bit float so the comparisons below are not limited by 24-bit quantisation.
        writeWav (file ("in.wav"), input, rate, 32);

        const auto result = run ({ file ("in.wav").getFullPathName(), "--out-dir", file ("out").getFullPathName(), "--block", juce::String (block) });
        ASSERT_EQ (result.exitCode, 0) << result.err;

        const auto main = readWav (file ("out/main.wav")), centre = readWav (file ("out/center.wav"));
        const auto left = readWav (file ("out/left.wav")), right = readWav (file ("out/right.wav"));

        // Every output must keep the input's rate and exact length, which shows the processing
        // latency was removed.
        for (const auto* output : { &main, &centre, &left, &right })
        {
            EXPECT_TRUE (output->isFloat32);
            EXPECT_EQ (output->sampleRate, rate);
            EXPECT_EQ (output->samples.getNumSamples(), input.getNumSamples());
        }

        ASSERT_EQ (main.samples.getNumChannels(), 2);
        ASSERT_EQ (centre.samples.getNumChannels(), 1);
        // For a mono input the main output carries the input on both channels while the left and
        // right stems stay silent; gain 0 turns the check into a peak-level test.
        EXPECT_LT (largestDifference (centre.samples, 0, input, 0, sqrtTwo), 5.0e-5f);
        EXPECT_LT (largestDifference (main.samples, 0, input, 0), 5.0e-5f);
        EXPECT_LT (largestDifference (main.samples, 1, input, 0), 5.0e-5f);
        EXPECT_LT (largestDifference (left.samples, 0, input, 0, 0.0f), 5.0e-5f);
        EXPECT_LT (largestDifference (right.samples, 0, input, 0, 0.0f), 5.0e-5f);
    }
}

TEST_F (RenderFixture, RawGivesTheHostChannelsWithTheirLatency)
{
    const auto input = signal (2, 30000, 48000.0);
    writeWav (file ("in.wav"), input, 48000.0);

    // The aligned render serves as the reference for the raw host channels below.
    ASSERT_EQ (run ({ file ("in.wav").getFullPathName(), "--out-dir", file ("aligned").getFullPathName() }).exitCode, 0);
    const auto result = run ({ file ("in.wav").getFullPathName(), "--out-dir", file ("raw").getFullPathName(), "--raw" });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    // With --raw the command writes host.wav in place of main.wav.
    EXPECT_FALSE (file ("raw/main.wav").exists());
    const auto host = readWav (file ("raw/host.wav"));
    ASSERT_EQ (host.samples.getNumChannels(), 5);
    ASSERT_EQ (host.samples.getNumSamples(), input.getNumSamples());
    // The first 1024 samples are silent.
    EXPECT_EQ (host.samples.getMagnitude (0, 1024), 0.0f); // the first hop is still in the FIFO

    // Each host channel is the aligned stem 2048 samples later.
    const auto main = readWav (file ("aligned/main.wav")), centre = readWav (file ("aligned/center.wav"));
    // Host channels 0 and 1 are the main left and right, channel 4 the centre stem; channels 2 and
    // 3 are not compared here.
    const std::tuple<int, const juce::AudioBuffer<float>*, int> channels[] = { { 0, &main.samples, 0 }, { 1, &main.samples, 1 }, { 4, &centre.samples, 0 } };

    // Samples must match exactly, offset by 2048, so the aligned render is the raw one shifted by
    // exactly that many samples and otherwise unchanged.
    for (const auto& [hostChannel, stem, stemChannel] : channels)
        for (int i = 2048; i < input.getNumSamples(); ++i)
            ASSERT_EQ (host.samples.getSample (hostChannel, i), stem->getSample (stemChannel, i - 2048)) << hostChannel << ", " << i;
}

TEST_F (RenderFixture, SettingsStatesAndPresetsActAsInAHost)
{
    const auto input = signal (2, 24000, 48000.0);
    writeWav (file ("in.wav"), input, 48000.0);
    ASSERT_EQ (run ({ file ("in.wav").getFullPathName(), "--out-dir", file ("plain").getFullPathName() }).exitCode, 0);
    const auto plain = readWav (file ("plain/center.wav"));
    // Confirms the centre stem is not silent, otherwise the gain checks below would pass for any
    // gain.
    ASSERT_GT (plain.samples.getMagnitude (0, 0, plain.samples.getNumSamples()), 0.05f);

    // A state saved by a host and a preset file, both with "Center Gain" at -6 dB.
    {
        // Scoped so this processor is destroyed before the command-line renders run.
        QuorvendaAudioProcessor processor;
        auto* gain = processor.parameters.getParameter ("Center Gain");
        // The parameter takes a normalised value, so -6 dB is converted to its 0 to 1 position
        // first.
        gain->setValueNotifyingHost (gain->convertTo0to1 (-6.0f));
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        ASSERT_TRUE (file ("saved.state").replaceWithData (state.getData(), state.getSize()));
        ASSERT_TRUE (processor.savePreset (file ("Quiet Centre.tkp").getFullPathName(), false));
    }

    // A state first, then a preset, then the --set values.
    const std::pair<juce::StringArray, float> ways[] = {
        { { "--set", "Center Gain=-6" }, -6.0f },
        { { "--set", " Center Gain = -6.04 " }, -6.0f }, // snapped to the 0.1 dB step
        { { "--state", file ("saved.state").getFullPathName() }, -6.0f },
        { { "--preset", file ("Quiet Centre.tkp").getFullPathName() }, -6.0f },
        { { "--set", "Center Gain=0", "--preset", file ("Quiet Centre.tkp").getFullPathName() }, 0.0f },
        { { "--set", "Center Gain=-3", "--state", file ("saved.state").getFullPathName() }, -3.0f },
    };

    // The expected centre stem is the plain one times 10^(dB/20): -6 dB gives about 0.501, 0 dB
    // gives 1. The fifth and sixth cases show that --set wins whatever its place on the command
    // line.
    for (const auto& [way, decibels] : ways)
    {
        SCOPED_TRACE (way.joinIntoString (" "));
        auto arguments = way;
        // Options come before the input path here, so their order is free; every case writes into
        // the same "set" folder and overwrites it.
        arguments.addArray ({ file ("in.wav").getFullPathName(), "--out-dir", file ("set").getFullPathName() });
        const auto result = run (arguments);
        ASSERT_EQ (result.exitCode, 0) << result.err;
        EXPECT_LT (largestDifference (readWav (file ("set/center.wav")).samples, 0, plain.samples, 0, std::pow (10.0f, decibels / 20.0f)), 1.0e-6f);
    }

    // Values beyond the range are clamped like the parameter does: +50 dB plays as +12 dB.
    ASSERT_EQ (run ({ file ("in.wav").getFullPathName(), "--out-dir", file ("loud").getFullPathName(), "--set", "Left Gain=50" }).exitCode, 0);
    const auto plainLeft = readWav (file ("plain/left.wav"));
    EXPECT_LT (largestDifference (readWav (file ("loud/left.wav")).samples, 0, plainLeft.samples, 0, std::pow (10.0f, 12.0f / 20.0f)), 1.0e-5f);
}

// Calls the setter directly: values off the parameter's step are rounded to it and values outside
// its range are clamped, e.g. 12.4 becomes 12 and -20 becomes -9; a boolean such as Mute Left
// reads 0.7 as on.
TEST_F (RenderFixture, RawValuesAreSnappedAndClampedLikeTheParameter)
{
    QuorvendaAudioProcessor processor;
    const std::tuple<const char*, float, float> cases[] = {
        { "Center Width", 12.4f, 12.0f },
        { "Center Prominence", -20.0f, -9.0f },
        { "Center Bandpass Low Slope", -10.0f, -12.0f },
        { "Center Bandpass High", 30000.0f, 20000.0f },
        { "Mute Left", 0.7f, 1.0f },
        { "Left Gain", -100.04f, -100.0f },
        { "Right Gain", -6.04f, -6.0f },
    };

    for (const auto& [id, value, expected] : cases)
    {
        render::setRawParameterValue (processor, { id, value });
        // The value is read back as the real (not normalised) parameter value.
        EXPECT_NEAR (processor.parameters.getRawParameterValue (id)->load(), expected, 1.0e-4f) << id;
    }
}

TEST_F (RenderFixture, BadInputIsRefusedAndNothingIsOverwritten)
{
    const auto input = signal (2, 4800, 48000.0);
    writeWav (file ("in.wav"), input, 48000.0);
    // Starts with the RIFF tag but holds only text.
    file ("not-audio.wav").replaceWithText ("RIFF? no, just text");
    file ("garbage.tkp").replaceWithText ("not a preset");
    file ("garbage.state").replaceWithText ("not a state");
    writeWav (file ("three.wav"), signal (3, 4800, 48000.0), 48000.0);
    // The victim folder holds a copy of the input as main.wav; the last case uses it as both input
    // and output folder.
    file ("victim").createDirectory();
    ASSERT_TRUE (file ("in.wav").copyFileTo (file ("victim/main.wav")));

    const auto in = file ("in.wav").getFullPathName(), out = file ("out").getFullPathName();

    struct Case
    {
        juce::StringArray arguments;
        int exitCode;
        const char* message;
    };
    // In these cases a file or content problem exits with 1 and a command-line usage problem exits
    // with 2; each message is matched as a substring of the error text.
    const Case cases[] = {
        { { file ("missing.wav").getFullPathName(), "--out-dir", out }, 1, "no such file" },
        { { file ("not-audio.wav").getFullPathName(), "--out-dir", out }, 1, "not a WAV" },
        { { file ("three.wav").getFullPathName(), "--out-dir", out }, 1, "mono or stereo" },
        { { in, "--out-dir", out, "--set", "Centre Gain=-6" }, 2, "no parameter \"Centre Gain\"" },
        { { in, "--out-dir", out, "--set", "Center Gain=loud" }, 2, "not a decimal number" },
        { { in, "--out-dir", out, "--set", "Center Gain=nan" }, 2, "not a decimal number" },
        { { in, "--out-dir", out, "--set", "Center Gain=-6dB" }, 2, "not a decimal number" },
        { { in, "--out-dir", out, "--set", "Center Gain" }, 2, "Parameter ID=value" },
        { { in, "--out-dir", out, "--set" }, 2, "needs a value" },
        { { in, "--out-dir", out, "--preset", file ("missing.tkp").getFullPathName() }, 1, "cannot load the preset" },
        { { in, "--out-dir", out, "--preset", file ("garbage.tkp").getFullPathName() }, 1, "cannot load the preset" },
        { { in, "--out-dir", out, "--state", file ("garbage.state").getFullPathName() }, 1, "not a saved Quorvenda state" },
        { { in, "--out-dir", out, "--state", file ("missing.state").getFullPathName() }, 1, "cannot read the state" },
        { { in, "--out-dir", out, "--block", "0" }, 2, "--block" },
        { { in, "--out-dir", out, "--block", "12.5" }, 2, "--block" },
        { { in, "--out-dir", out, "--frobnicate" }, 2, "unknown option" },
        { { in, in, "--out-dir", out }, 2, "one input file" },
        { { in }, 2, "--out-dir is needed" },
        { { file ("victim/main.wav").getFullPathName(), "--out-dir", file ("victim").getFullPathName() }, 2, "is the input file" },
    };

    // Snapshot used to prove the input file was not overwritten by the last case.
    const auto victimBefore = file ("victim/main.wav").loadFileAsString();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" | "));
        const auto result = run (c.arguments);
        EXPECT_EQ (result.exitCode, c.exitCode);
        EXPECT_NE (result.err.find (c.message), std::string::npos) << result.err;
        // The output folder is shared, so a stray file from any one case would also fail every
        // later case.
        EXPECT_FALSE (file ("out/main.wav").exists());
        EXPECT_FALSE (file ("out/center.wav").exists());
    }

    EXPECT_EQ (file ("victim/main.wav").loadFileAsString(), victimBefore);
    // The refusal happens before any stem is written beside the input.
    EXPECT_FALSE (file ("victim/center.wav").exists());
}

TEST_F (RenderFixture, UnsupportedRateKeepsThePreviousSetUpWithAWarning)
{
    const auto input = signal (2, 16000, 32000.0);
    writeWav (file ("in.wav"), input, 32000.0);

    const auto result = run ({ file ("in.wav").getFullPathName(), "--out-dir", file ("out").getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    // An unsupported rate is a warning, not a failure: the exit code is still 0.
    EXPECT_NE (result.err.find ("warning: 32000 Hz is not one of the supported rates"), std::string::npos) << result.err;

    // Processed at the 48 kHz set-up, still aligned with the input and at its rate.
    const auto main = readWav (file ("out/main.wav"));
    // The output keeps the input's 32 kHz rate even though processing used the 48 kHz set-up.
    EXPECT_EQ (main.sampleRate, 32000.0);
    EXPECT_LT (largestDifference (main.samples, 0, input, 0), 5.0e-5f);
    EXPECT_LT (largestDifference (main.samples, 1, input, 1), 5.0e-5f);
}

TEST_F (RenderFixture, BypassPassesTheInputWhateverTheSettings)
{
    const auto input = signal (2, 24000, 48000.0);
    writeWav (file ("in.wav"), input, 48000.0);

    // Each of these settings would change the output if bypass did not override it.
    const auto result = run ({ file ("in.wav").getFullPathName(), "--out-dir", file ("out").getFullPathName(), "--bypass",
                               "--set", "Mute Center=1", "--set", "Level Trim=9", "--set", "Left Gain=-20" });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    const auto main = readWav (file ("out/main.wav"));
    EXPECT_LT (largestDifference (main.samples, 0, input, 0), 5.0e-5f);
    EXPECT_LT (largestDifference (main.samples, 1, input, 1), 5.0e-5f);
    // Under bypass the centre stem is silent, checked as a peak level with gain 0.
    EXPECT_LT (largestDifference (readWav (file ("out/center.wav")).samples, 0, input, 0, 0.0f), 5.0e-5f);
}

TEST_F (RenderFixture, DemoRendersAGeneratedMix)
{
    // With no input file the command generates and renders a demo mix.
    const auto result = run ({ "--out-dir", file ("demo").getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    for (const auto* name : { "demo-input.wav", "main.wav", "left.wav", "right.wav", "center.wav" })
    {
        EXPECT_TRUE (file ("demo").getChildFile (name).existsAsFile()) << name;
        // Each written file's name is also reported on standard output.
        EXPECT_NE (result.out.find (name), std::string::npos) << result.out;
    }

    // The mix has all three parts, and the main output gives it back.
    const auto mix = readWav (file ("demo/demo-input.wav"));
    ASSERT_EQ (mix.samples.getNumChannels(), 2);
    EXPECT_GT (mix.samples.getNumSamples(), 48000);
    // The main output's left channel must reproduce the mix's left channel.
    EXPECT_LT (largestDifference (readWav (file ("demo/main.wav")).samples, 0, mix.samples, 0), 5.0e-5f);
    for (const auto* stem : { "left.wav", "right.wav", "center.wav" })
        EXPECT_GT (readWav (file ("demo").getChildFile (stem)).samples.getRMSLevel (0, 0, mix.samples.getNumSamples()), 0.02f) << stem;
}

namespace
{
/** A WAV header written by hand, so it can say what a writer never would, followed by payload
    bytes of a quiet tone. A dataBytes above 4 GB makes it an RF64 file. */
juce::MemoryBlock handMadeWav (int channels, juce::uint32 rate, int bits, juce::uint64 dataBytes, int payloadBytes)
{
    // Bytes per frame, with bits rounded up to whole bytes: 12-bit stereo is 2 × 2 = 4.
    const auto blockAlign = channels * ((bits + 7) / 8);
    // A data size past the largest 32-bit value needs the RF64 layout.
    const auto rf64 = dataBytes > 0xffffffffu;
    juce::MemoryOutputStream out;
    out.write (rf64 ? "RF64" : "RIFF", 4);
    // The RIFF size is 36 bytes of header after it plus the data: 4 for "WAVE", 24 for the fmt
    // chunk and 8 for the data chunk header. It is capped at the 32-bit maximum, and RF64 writes
    // all ones and gives the real size in ds64.
    out.writeInt (rf64 ? -1 : (int) (juce::uint32) juce::jmin<juce::uint64> (0xffffffffu, 36 + dataBytes));
    out.write ("WAVE", 4);

    if (rf64)
    {
        out.write ("ds64", 4);
        // 28 bytes: three 64-bit sizes and a 32-bit table count.
        out.writeInt (28);
        // An extra 36 for the ds64 chunk's 8-byte header and 28-byte body.
        out.writeInt64 ((juce::int64) (36 + 36 + dataBytes));
        out.writeInt64 ((juce::int64) dataBytes);
        // The frame count, data bytes divided by bytes per frame.
        out.writeInt64 ((juce::int64) (dataBytes / (juce::uint64) blockAlign));
        out.writeInt (0);
    }

    out.write ("fmt ", 4);
    out.writeInt (16);
    // Format tag 1 is integer PCM.
    out.writeShort (1);
    out.writeShort ((short) channels);
    out.writeInt ((int) rate);
    // Byte rate is frames per second times bytes per frame.
    out.writeInt ((int) (rate * (juce::uint32) blockAlign));
    out.writeShort ((short) blockAlign);
    out.writeShort ((short) bits);
    out.write ("data", 4);
    // For a plain RIFF file the claimed size is truncated to 32 bits; RF64 defers it to ds64.
    out.writeInt (rf64 ? -1 : (int) (juce::uint32) dataBytes);

    // The real payload can be far shorter than the size the header claims.
    for (int i = 0; i < payloadBytes; ++i)
        out.writeByte ((char) ((i * 7) % 64));

    return out.getMemoryBlock();
}
} // namespace

TEST_F (RenderFixture, AFileShorterThanItsHeaderRendersOnlyWhatItHolds)
{
    // 16-bit stereo: 4 bytes a frame, so 4000 bytes of payload are 1000 frames.
    struct Case { const char* name; juce::uint64 claimedBytes; };
    const Case cases[] = {
        { "cut short by half", 8000 },
        { "claims 4 GB", 0xfffffff0u },
        { "RF64 claiming 1 TB", juce::uint64 { 1 } << 40 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The header claims c.claimedBytes but only 4000 bytes of payload follow.
        const auto bytes = handMadeWav (2, 48000, 16, c.claimedBytes, 4000);
        file ("lying.wav").replaceWithData (bytes.getData(), bytes.getSize());

        const auto result = run ({ file ("lying.wav").getFullPathName(), "--out-dir", file ("out").getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.err;
        EXPECT_NE (result.err.find ("warning: " + file ("lying.wav").getFullPathName().toStdString() + " is shorter than its header says: it holds 1000 of"),
                   std::string::npos)
            << result.err;
        EXPECT_EQ (readWav (file ("out/main.wav")).samples.getNumSamples(), 1000);
        // Both mono stems must have the same length, the 1000 frames actually present.
        EXPECT_EQ (file ("out/center.wav").getSize(), file ("out/left.wav").getSize());
        // 1000 float stereo frames are 8000 bytes plus header, so this bound shows the output was
        // not sized from the header's claim.
        EXPECT_LT (file ("out/main.wav").getSize(), 10000);
    }
}

TEST_F (RenderFixture, InputsAndOptionsThatCannotBeRenderedAreRefused)
{
    const auto input = signal (2, 4800, 48000.0);
    writeWav (file ("in.wav"), input, 48000.0);
    const auto writeBytes = [this] (const char* name, const juce::MemoryBlock& bytes) { file (name).replaceWithData (bytes.getData(), bytes.getSize()); };
    // The header is well formed, but 12-bit samples must be refused as undecodable.
    writeBytes ("12-bit.wav", handMadeWav (2, 48000, 12, 4000, 4000));
    writeBytes ("300MHz.wav", handMadeWav (2, 300000000u, 16, 4000, 4000));
    // Mono at 2 GHz, to reach the rate check without the stereo limit.
    writeBytes ("2GHz.wav", handMadeWav (1, 2000000000u, 16, 4000, 4000));
    writeBytes ("120MHz.wav", handMadeWav (2, 120000000u, 16, 4000, 4000)); // fits in stereo stems, not in five channels

    // An older XML state nested far deeper than any the product wrote.
    std::string nested;
    // 100000 nested opening tags and no closing ones.
    for (int i = 0; i < 100000; ++i)
        nested += "<a>";
    juce::MemoryOutputStream deepState;
    deepState.writeInt (0x21324356); // "VC2!"
    // The length counts the terminating zero byte written after the text.
    deepState.writeInt ((int) nested.size() + 1);
    deepState.write (nested.data(), nested.size());
    deepState.writeByte (0);
    writeBytes ("deep.state", deepState.getMemoryBlock());

    // A valid state, padded past the size any state can have.
    QuorvendaAudioProcessor processor;
    juce::MemoryBlock hugeState;
    processor.getStateInformation (hugeState);
    // Zero-filled bytes pad the state to one byte more than IPlugin::maxStateFileBytes.
    hugeState.setSize ((size_t) tk::vx::IPlugin::maxStateFileBytes + 1, true);
    writeBytes ("huge.state", hugeState);

    const auto fifo = file ("fifo.state").getFullPathName();
    // A named pipe: opening it for reading blocks until a writer appears, so it must be refused by
    // its file type.
    ASSERT_EQ (mkfifo (fifo.toRawUTF8(), 0600), 0);

    const auto in = file ("in.wav").getFullPathName(), out = file ("out").getFullPathName();

    struct Case
    {
        juce::StringArray arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        { { file ("12-bit.wav").getFullPathName(), "--out-dir", out }, 1, "12-bit samples cannot be decoded" },
        { { file ("300MHz.wav").getFullPathName(), "--out-dir", out }, 1, "300000000 Hz is above the highest rate a 2-channel" },
        { { file ("2GHz.wav").getFullPathName(), "--out-dir", out }, 1, "2000000000 Hz is above the highest rate" },
        { { file ("120MHz.wav").getFullPathName(), "--out-dir", out, "--raw" }, 1, "above the highest rate a 5-channel" },
        { { "/dev/zero", "--out-dir", out }, 1, "not a regular file" },
        { { in, "--out-dir", out, "--state", "/dev/zero" }, 1, "not a regular file" },
        { { in, "--out-dir", out, "--state", fifo }, 1, "not a regular file" },
        { { in, "--out-dir", out, "--state", file ("deep.state").getFullPathName() }, 1, "not a saved Quorvenda state" },
        { { in, "--out-dir", out, "--state", file ("huge.state").getFullPathName() }, 1, "not a saved Quorvenda state: larger than" },
        { { in, "--out-dir", out, "--set", "Center Gain=0x10" }, 2, "\"0x10\" is not a decimal number" },
        { { in, "--out-dir", out, "--set", "Center Gain=inf" }, 2, "not a decimal number" },
        { { in, "--out-dir", out, "--set", "Center Gain=1e" }, 2, "not a decimal number" },
        { { in, "--out-dir", out, "--block", "0x200" }, 2, "--block" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" | "));
        const auto result = run (c.arguments);
        EXPECT_EQ (result.exitCode, c.exitCode);
        EXPECT_NE (result.err.find (c.message), std::string::npos) << result.err;
        // No case may leave main.wav or host.wav behind in the shared output folder.
        EXPECT_FALSE (file ("out/main.wav").exists());
        EXPECT_FALSE (file ("out/host.wav").exists());
    }

    // Decimal values in every form still work.
    for (const auto* value : { "-6", "+1.5", ".5", "2.", "-1.25e1" })
    {
        juce::String error;
        // parseParameterSetting returns an empty optional and fills error on failure. Sign,
        // leading or trailing point and exponent forms pass, while hex, inf, nan, a unit suffix
        // and a bare "e" are refused above.
        EXPECT_TRUE (render::parseParameterSetting (juce::String ("Center Gain=") + value, error).has_value()) << value << ": " << error;
    }
}
