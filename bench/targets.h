// The speed targets, checked against the figures of one run and printed as
// a table of ratios with pass or fail.
#ifndef BENCH_TARGETS_H
#define BENCH_TARGETS_H

#include "results.h"

#include <ostream>

namespace bench {

// Prints one line per target; a target whose benchmarks did not run is shown
// as not measured. Returns the number of targets missed.
int print_targets(const recording_reporter& results, std::ostream& os);

}  // namespace bench

#endif
