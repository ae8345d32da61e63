#include "results.h"

#include <algorithm>

namespace bench {

void recording_reporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
            continue;
        // Of several repetitions the best one counts: the others lost time
        // to whatever else the machine was doing.
        const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
        auto [it, first] = figures_.try_emplace(run.benchmark_name());
        figures& f = it->second;
        for (const auto& [name, counter] : run.counters) {
            double& best = f.counters[name];
            best = first ? counter.value : std::max(best, counter.value);
        }
        f.seconds = first ? seconds : std::min(f.seconds, seconds);
    }
}

const figures* recording_reporter::find(const std::string& name) const
{
    auto it = figures_.find(name);
    return it == figures_.end() ? nullptr : &it->second;
}

}  // namespace bench
