// The offline renderer as a user runs it, the whole process from start to exit, against FFmpeg's
// surround upmix of the same file: a 60 s 48 kHz stereo file, every feature on, written as 32-bit
// float. The two run in turns, round after round, so a machine that gets busier or quieter
// partway through affects both alike; the ratio is the median of the rounds' ratios. Without
// ffmpeg on PATH only the renderer is timed.
//
//     bench_render [rounds]
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn takes the environment explicitly; passing environ gives the child this process's
// own, PATH included.
extern char** environ;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int seconds = 60;

/** A centred tone, a tone on each side and a little noise, as 32-bit float. */
bool writeInput (const juce::File& file)
{
    // 60 s at 48 kHz is 2,880,000 samples per channel.
    const auto length = (int) sampleRate * seconds;
    juce::AudioBuffer<float> signal (2, length);
    std::mt19937 generator (3);
    std::uniform_real_distribution<float> noise (-0.02f, 0.02f);
    const auto twoPi = juce::MathConstants<double>::twoPi;

    for (int i = 0; i < length; ++i)
    {
        const auto t = (double) i / sampleRate;
        // The 220 Hz tone is identical in both channels, while 1250 Hz is only on the left and
        // 3100 Hz only on the right. The peak is at most 0.3 + 0.2 + 0.02 = 0.52, so nothing
        // clips.
        const auto centre = 0.3f * (float) std::sin (twoPi * 220.0 * t);
        signal.setSample (0, i, centre + 0.2f * (float) std::sin (twoPi * 1250.0 * t) + noise (generator));
        signal.setSample (1, i, centre + 0.2f * (float) std::sin (twoPi * 3100.0 * t) + noise (generator));
    }

    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (!stream->openedOk())
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 32, {}, 0));
    if (writer == nullptr)
        return false;

    (void) stream.release();
    // The writer is destroyed on return, which closes the file before the renderer reads it.
    return writer->writeFromAudioSampleBuffer (signal, 0, length);
}

std::optional<juce::String> findOnPath (const juce::String& name)
{
    // PATH is split on ':' and searched in order, and the first executable match wins. Empty
    // entries are skipped rather than taken as the current folder.
    for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
    {
        const auto candidate = juce::File::createFileWithoutCheckingPath (folder).getChildFile (name);
        if (folder.isNotEmpty() && candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate.getFullPathName();
    }

    // A full path is needed because timeRun uses posix_spawn, which does not search PATH.
    return std::nullopt;
}

/** Runs a program to its end with its output discarded; the wall time in seconds, or nothing
    when it failed. */
std::optional<double> timeRun (const juce::StringArray& command)
{
    // Every string is copied first and only then are pointers taken, since growing the vector of
    // strings could move their characters.
    std::vector<std::string> arguments;
    for (const auto& argument : command)
        arguments.push_back (argument.toStdString());

    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    // argv ends with a null pointer, as exec requires.
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // Descriptors 1 and 2 go to /dev/null so the child's output costs no terminal time; standard
    // input stays inherited.
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

    // The clock spans spawn to reap, the whole process as a user sees it.
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const auto spawned = posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    int status = 0;
    const auto finished = spawned && waitpid (child, &status, 0) == child;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // The file actions are destroyed on every path, whether the spawn worked or not.
    posix_spawn_file_actions_destroy (&actions);

    // A failed spawn or wait, death by a signal and a nonzero exit code all count as failure.
    if (!finished || !WIFEXITED (status) || WEXITSTATUS (status) != 0)
        return std::nullopt;

    return elapsed.count();
}

// values arrives by copy, so the caller's order survives the sort. For an even count the upper
// middle is taken: four values give index 2. Callers only pass vectors with at least one entry.
double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main (int argc, char** argv)
{
    // Without an argument there are 7 rounds. A count that is zero, negative or not a number gives
    // 1, so every timing vector below gets at least one entry.
    const auto rounds = argc > 1 ? juce::jmax (1, juce::String (argv[1]).getIntValue()) : 7;
    // A fresh folder for each run keeps two runs from sharing files.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quorvenda-bench-render", {});
    folder.createDirectory();
    const auto input = folder.getChildFile ("input.wav");

    if (!writeInput (input))
    {
        std::fprintf (stderr, "cannot write %s\n", input.getFullPathName().toRawUTF8());
        return 1;
    }

    const juce::StringArray render{QUORVENDA_RENDER_PATH, input.getFullPathName(), "--out-dir", folder.getChildFile ("render").getFullPathName(),
                                   "--set", "Center Prominence=6", "--set", "Level Trim=3", "--set", "Center Width=40",
                                   "--set", "Center Bandpass Low=120", "--set", "Center Bandpass Low Slope=-18",
                                   "--set", "Center Bandpass High=9000", "--set", "Center Bandpass High Slope=-6",
                                   "--set", "Mute Left=1", "--set", "Center Gain=2", "--set", "Right Gain=-4"};

    const auto ffmpeg = findOnPath ("ffmpeg");
    // Built even when ffmpeg is missing, with an empty program, but run only when it was found. -y
    // lets each round overwrite the previous output.
    const juce::StringArray upmix{ffmpeg.value_or (""), "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", input.getFullPathName(),
                                  "-af", "surround", "-c:a", "pcm_f32le", folder.getChildFile ("surround.wav").getFullPathName()};

    if (!ffmpeg.has_value())
        std::printf ("ffmpeg is not on PATH: the comparison with its surround filter is skipped.\n");

    std::vector<double> renderTimes, upmixTimes, ratios;

    for (int round = 0; round < rounds; ++round)
    {
        const auto ours = timeRun (render);
        if (!ours.has_value())
        {
            std::fprintf (stderr, "the renderer failed\n");
            // Each failure removes the folder before exiting with 1.
            folder.deleteRecursively();
            return 1;
        }
        renderTimes.push_back (*ours);

        if (ffmpeg.has_value())
        {
            const auto theirs = timeRun (upmix);
            if (!theirs.has_value())
            {
                std::fprintf (stderr, "ffmpeg's surround filter failed\n");
                folder.deleteRecursively();
                return 1;
            }
            upmixTimes.push_back (*theirs);
            // A ratio above 1 means the renderer was quicker: 2.4 s for ffmpeg against 1.2 s gives
            // 2.00.
            ratios.push_back (*theirs / *ours);
        }

        std::printf ("round %d: quorvenda-render %.3f s", round + 1, *ours);
        if (ffmpeg.has_value())
            std::printf (", ffmpeg surround %.3f s, ratio %.2f", upmixTimes.back(), ratios.back());
        std::printf ("\n");
    }

    std::printf ("\n%d s of 48 kHz stereo, whole process, median of %d rounds:\n", seconds, rounds);
    std::printf ("  quorvenda-render  %.3f s (best %.3f s)\n", median (renderTimes), *std::min_element (renderTimes.begin(), renderTimes.end()));

    if (ffmpeg.has_value())
    {
        std::printf ("  ffmpeg surround   %.3f s (best %.3f s)\n", median (upmixTimes), *std::min_element (upmixTimes.begin(), upmixTimes.end()));
        std::printf ("  ratio             %.2fx (ffmpeg time / renderer time)\n", median (ratios));
    }

    folder.deleteRecursively();
    return 0;
}
