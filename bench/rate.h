// Rate counters in the units users compare.
#ifndef BENCH_RATE_H
#define BENCH_RATE_H

#include <benchmark/benchmark.h>

namespace bench {

// Sets counter `name` to per_iteration x iterations / second.
inline void set_rate(benchmark::State& state, const char* name, double per_iteration)
{
    state.counters[name] =
        benchmark::Counter(per_iteration, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace bench

#endif
