// Runs a fuzz target once on every file of the corpus folders (or files) named on the command
// line, in name order; stands in for libFuzzer's main in builds without it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
std::vector<std::filesystem::path> inputFiles (int argc, char** argv)
{
    std::vector<std::filesystem::path> files;

    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path argument (argv[i]);

        if (std::filesystem::is_directory (argument))
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator (argument))
                if (entry.is_regular_file())
                    files.push_back (entry.path());
        }
        else
        {
            files.push_back (argument);
        }
    }

    std::sort (files.begin(), files.end());
    return files;
}
} // namespace

int main (int argc, char** argv)
{
    const auto files = inputFiles (argc, argv);

    // An empty or missing corpus would make the replay pass without running anything.
    if (files.empty())
    {
        std::fprintf (stderr, "no input files\n");
        return 1;
    }

    for (const auto& file : files)
    {
        std::ifstream stream (file, std::ios::binary);

        if (! stream)
        {
            std::fprintf (stderr, "cannot read %s\n", file.c_str());
            return 1;
        }

        const std::vector<uint8_t> bytes ((std::istreambuf_iterator<char> (stream)), std::istreambuf_iterator<char>());
        std::printf ("%s (%zu bytes)\n", file.c_str(), bytes.size());
        std::fflush (stdout);
        LLVMFuzzerTestOneInput (bytes.data(), bytes.size());
    }

    std::printf ("replayed %zu inputs\n", files.size());
    return 0;
}
