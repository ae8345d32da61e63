// The block sums of the whole-base evaluation at every level of vector
// instructions the processor has: for every list length around the rounds
// of four elements (each tail), and origins in any order, the sums of a
// block's eight patterns are those of the plain form, to the bit.
#include <ruzoduvuz/lelm.h>
#include <ruzoduvuz/simd.h>

#include "net/kernels/list_kernels.h"
#include "net/kernels/run_kernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using ruzoduvuz::lelm;
using ruzoduvuz::pattern_block;
using ruzoduvuz::simd_level;

TEST(BlockSums, EveryLengthAtEveryLevelGivesThePlainSums)
{
    constexpr int units = 40;
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> value(-2, 2);
    std::uniform_int_distribution<int> origin(0, units - 1);
    std::vector<double> values(units * pattern_block);
    for (double& v : values)
        v = value(gen);
    const simd_level before = ruzoduvuz::simd_level_in_use();
    for (const simd_level level : {simd_level::baseline, simd_level::avx2, simd_level::avx512}) {
        if (!ruzoduvuz::set_simd_level(level))
            continue;
        for (int n = 0; n <= 13; ++n) {
            std::vector<lelm<double>> links;
            for (int j = 0; j < n; ++j)
                links.emplace_back(origin(gen), value(gen));
            double expected[pattern_block], got[pattern_block];
            ruzoduvuz::block_sums(links.data(), n, values.data(), expected);
            ruzoduvuz::block_sums_of(links.data(), n, values.data(), got);
            EXPECT_EQ(std::memcmp(expected, got, sizeof got), 0)
                << ruzoduvuz::simd_level_name(level) << ", " << n << " elements";
        }
    }
    ruzoduvuz::set_simd_level(before);
}

}  // namespace
