#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

namespace tk::vx::bench
{
/** Console output as usual, plus each run's time (the median when repeated) kept by
    "function/argument", so a benchmark can print its figures as multiples of a baseline.
*/
class TimeRecorder : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
    }

    /** The recorded time of one run, 0 when it did not run. */
    double timeOf (const std::string& function, const std::string& argument) const
    {
        const auto it = times.find (function + "/" + argument);
        return it == times.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> times;
};

/** Runs the benchmarks named on the command line, then prints the summary from what was recorded. */
inline int runWithSummary (int argc, char** argv, const std::function<void (const TimeRecorder&)>& printSummary)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks (&recorder);
    printSummary (recorder);
    benchmark::Shutdown();
    return 0;
}
} // namespace tk::vx::bench
