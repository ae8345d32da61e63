// The block sums of the whole-base evaluation at every level of vector
// instructions the processor has: for every list length around the rounds
// of four elements (each tail), and origins in any order, the sums of a
// block's eight patterns are those of the plain form, to the bit; two lists
// with the same origins summed together give each one's own sums, through
// their origins or as a run of consecutive units; and the test that finds
// such lists tells every differing origin, a first target among them and a
// break in a run, wherever it stands.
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
using ruzoduvuz::sharing;
using ruzoduvuz::simd_level;

// Every level the processor has, set in turn, then the one in use before.
template <class Body>
void at_every_level(Body body)
{
    const simd_level before = ruzoduvuz::simd_level_in_use();
    for (const simd_level level : {simd_level::baseline, simd_level::avx2, simd_level::avx512})
        if (ruzoduvuz::set_simd_level(level))
            body(level);
    ruzoduvuz::set_simd_level(before);
}

constexpr int units = 40;
std::uniform_real_distribution<double> value(-2, 2);
std::uniform_int_distribution<int> origin(0, units - 1);

// The block values of every unit, drawn from gen.
std::vector<double> block_values(std::mt19937& gen)
{
    std::vector<double> values(units * pattern_block);
    for (double& v : values)
        v = value(gen);
    return values;
}

TEST(BlockSums, EveryLengthAtEveryLevelGivesThePlainSums)
{
    std::mt19937 gen(5);
    const std::vector<double> values = block_values(gen);
    at_every_level([&](simd_level level) {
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
    });
}

TEST(BlockSums, TwoListsWithTheSameOriginsGiveEachOnesSums)
{
    std::mt19937 gen(7);
    const std::vector<double> values = block_values(gen);
    at_every_level([&](simd_level level) {
        // Up to 13 elements: each length of the first round, the second
        // round and each of its tails, in both rounds over the lists.
        // Origins drawn at random, or the run of units from 20 on.
        for (const bool run : {false, true})
            for (int n = 0; n <= 13; ++n) {
                std::vector<lelm<double>> a, b;
                for (int j = 0; j < n; ++j) {
                    a.emplace_back(run ? 20 + j : origin(gen), value(gen));
                    b.emplace_back(a.back().org(), value(gen));
                }
                double expected_a[pattern_block], expected_b[pattern_block];
                ruzoduvuz::block_sums(a.data(), n, values.data(), expected_a);
                ruzoduvuz::block_sums(b.data(), n, values.data(), expected_b);
                double got_a[pattern_block], got_b[pattern_block];
                if (run)
                    ruzoduvuz::block_pair_run_sums_of(a.data(), b.data(), n, values.data(), got_a,
                                                      got_b);
                else
                    ruzoduvuz::block_pair_sums_of(a.data(), b.data(), n, values.data(), got_a,
                                                  got_b);
                const char* const form = run ? " elements of a run" : " elements";
                EXPECT_EQ(std::memcmp(expected_a, got_a, sizeof got_a), 0)
                    << ruzoduvuz::simd_level_name(level) << ", " << n << form << ", first list";
                EXPECT_EQ(std::memcmp(expected_b, got_b, sizeof got_b), 0)
                    << ruzoduvuz::simd_level_name(level) << ", " << n << form << ", second list";
            }
    });
}

TEST(BlockSums, SharedOriginsAreFoundWhereverTheyDiffer)
{
    // Lists of n elements reading units 10, 11, ...; target 3 unless said.
    struct sharing_case {
        const char* what;
        int n;
        int element;   // whose origin changes (-1: none)
        int origin;    // its new origin
        bool in_both;  // in both lists, else in the second alone
        int target;
        sharing expected;
    };
    const sharing_case cases[] = {
        {"the same run", 9, -1, 0, false, 3, sharing::run},
        {"no elements", 0, -1, 0, false, 3, sharing::run},
        {"one element", 1, -1, 0, false, 3, sharing::run},
        {"a first element apart", 9, 0, 30, false, 3, sharing::none},
        {"an element of the vector body apart", 9, 5, 11, false, 3, sharing::none},
        {"the one element after the body apart", 9, 8, 12, false, 3, sharing::none},
        {"the one element of a list of one apart", 1, 0, 11, false, 3, sharing::none},
        {"an origin differing by its high bits alone", 9, 3, 13 + (1 << 20), false, 3,
         sharing::none},
        {"the first list's target among the origins", 9, -1, 0, false, 14, sharing::none},
        {"the first list's target as the last origin", 9, -1, 0, false, 18, sharing::none},
        {"the first list's target as the only origin", 1, -1, 0, false, 10, sharing::none},
        {"the target just past the origins", 9, -1, 0, false, 19, sharing::run},
        {"the same origins, the first not where the run goes on", 9, 0, 9, true, 3,
         sharing::origins},
        {"the same origins, the run broken in the vector body", 9, 5, 30, true, 3,
         sharing::origins},
        {"the same origins, the run broken after the body", 9, 8, 30, true, 3, sharing::origins},
        {"the same origins, the run broken by high bits alone", 9, 3, 13 + (1 << 20), true, 3,
         sharing::origins},
    };
    at_every_level([&](simd_level level) {
        for (const sharing_case& c : cases) {
            std::vector<lelm<double>> a, b;
            for (int j = 0; j < c.n; ++j) {
                a.emplace_back(10 + j, 0.5);
                b.emplace_back(10 + j, -0.25);
            }
            if (c.element >= 0) {
                b[c.element].set_or(c.origin);
                if (c.in_both)
                    a[c.element].set_or(c.origin);
            }
            EXPECT_EQ(ruzoduvuz::shared_origins(a.data(), b.data(), c.n, c.target), c.expected)
                << ruzoduvuz::simd_level_name(level) << ", " << c.what;
        }
    });
}

}  // namespace
