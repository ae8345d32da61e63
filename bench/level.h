// Benchmarks of the library at a forced level of vector instructions, beside
// the same benchmarks at the level the library chose, in one interleaved run.
#ifndef BENCH_LEVEL_H
#define BENCH_LEVEL_H

#include <ruzoduvuz/simd.h>

#include <benchmark/benchmark.h>

namespace bench {

// Runs benchmark body at the baseline level, then restores the level in use.
template <void (*body)(benchmark::State&)>
void at_baseline_level(benchmark::State& state)
{
    const ruzoduvuz::simd_level before = ruzoduvuz::simd_level_in_use();
    ruzoduvuz::set_simd_level(ruzoduvuz::simd_level::baseline);
    body(state);
    ruzoduvuz::set_simd_level(before);
}

}  // namespace bench

#endif
