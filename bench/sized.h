// The layer sizes of the rows that follow the speed of on-line training and
// prop(base, i) across network sizes, ours and FANN's, all with 200 patterns,
// against a 32 KiB L1 and a 512 KiB L2 per core. Bytes of links, in link
// elements of 16 bytes (ours) and weights of 8 (FANN's): 64-32-8 (37 and
// 19 kB, L2 in both) and 800-400-100 (5.8 and 2.9 MB, beyond L2 in both) on
// either side of the bench's own 203-120-26 (442 and 221 kB); and 203-H-26
// for H = 30 to 480 (110 kB to 1.8 MB ours), where every hidden list keeps
// its 203 inputs and only the number of lists, so the bytes, grows.
#ifndef BENCH_SIZED_H
#define BENCH_SIZED_H

#include "perceptron_case.h"

#include <benchmark/benchmark.h>

namespace bench {

inline void sized_networks(benchmark::internal::Benchmark* b)
{
    constexpr int sizes[][3] = {{64, 32, 8},   {203, 30, 26},  {203, 60, 26},  {203, 120, 26},
                                {203, 240, 26}, {203, 480, 26}, {800, 400, 100}};
    for (const auto& s : sizes) b->Args({s[0], s[1], s[2]});
}

// The case of a row registered with sized_networks.
inline const perceptron_case& sized_case(const benchmark::State& state)
{
    return sized_case(int(state.range(0)), int(state.range(1)), int(state.range(2)));
}

}  // namespace bench

#endif
