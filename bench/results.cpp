#include "results.h"

namespace bench {

void recording_reporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
            continue;
        figures& f = figures_[run.benchmark_name()];
        for (const auto& [name, counter] : run.counters) f.counters[name] = counter.value;
        f.seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
    }
}

const figures* recording_reporter::find(const std::string& name) const
{
    auto it = figures_.find(name);
    return it == figures_.end() ? nullptr : &it->second;
}

}  // namespace bench
