// Benchmarks of the library with every array it makes for them placed off
// the 64-byte boundary it normally uses, beside the same benchmarks on
// aligned arrays in one interleaved run: should a change lose the
// alignment, the aligned rows fall to these.
#ifndef BENCH_MISALIGNED_H
#define BENCH_MISALIGNED_H

#include "util/aligned_array.h"

#include <benchmark/benchmark.h>

namespace bench {

// Bytes past the boundary: a multiple of the 16-byte link element, half a
// 32-byte vector.
constexpr std::size_t misalignment = 16;

// Runs benchmark body (which makes its network and arrays itself) with the
// library's arrays placed misalignment bytes past the boundary, then places
// them on it again.
template <void (*body)(benchmark::State&)>
void with_misaligned_arrays(benchmark::State& state)
{
    ruzoduvuz::set_array_offset(misalignment);
    body(state);
    ruzoduvuz::set_array_offset(0);
}

}  // namespace bench

#endif
