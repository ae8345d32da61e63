// The figures of the benchmarks that ran, kept by name for the summary that
// follows the run.
#ifndef BENCH_RESULTS_H
#define BENCH_RESULTS_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// The best of the repetitions of one benchmark.
struct figures {
    std::map<std::string, double> counters;  // rates, per second
    double seconds = 0;                      // wall-clock time per iteration
};

// The console display, which also records every run's figures.
class recording_reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // The figures of the benchmark of that name, or null when it did not run.
    const figures* find(const std::string& name) const;

private:
    std::map<std::string, figures> figures_;
};

}  // namespace bench

#endif
