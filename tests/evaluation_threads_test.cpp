// How a whole-base evaluation is cut up: blocks of eight patterns for any
// count an int holds, and only threads that pay: never more than the
// blocks, the caller's bound or the processors the process may run on, and
// none beyond the caller's own for blocks too small to be handed off.
#include "net/kernels/evaluation_threads.h"

#include <sched.h>

#include <gtest/gtest.h>

#include <climits>

namespace {

using ruzoduvuz::block_count;
using ruzoduvuz::evaluation_threads;
using ruzoduvuz::record_evaluation;

int processors()
{
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

constexpr double costly = 1e9;  // nanoseconds a block: always worth a thread
constexpr double cheap = 1;     // never worth one

TEST(EvaluationBlocks, EveryPatternCountUpToTheIntLimit)
{
    const struct {
        int np, blocks;
    } cases[] = {{0, 0},
                 {1, 1},
                 {8, 1},
                 {9, 2},
                 {200, 25},
                 {INT_MAX - 7, 268435455},
                 {INT_MAX - 6, 268435456},
                 {INT_MAX, 268435456}};
    for (const auto& c : cases)
        EXPECT_EQ(block_count(c.np), c.blocks) << c.np;
}

TEST(EvaluationThreads, NeverMoreThanTheBlocksTheCallerOrTheProcessors)
{
    for (const int asked : {0, 2, 4, 64, 10000, INT_MAX})
        for (const int blocks : {1, 3, 125, 1 << 20}) {
            const int threads = evaluation_threads(asked, blocks, costly);
            EXPECT_GE(threads, 1) << asked << " " << blocks;
            if (asked > 0) {
                EXPECT_LE(threads, asked) << blocks;
            }
            EXPECT_LE(threads, blocks) << asked;
            EXPECT_LE(threads, processors()) << asked << " " << blocks;
        }
}

TEST(EvaluationThreads, AsManyAsPayForCostlyBlocks)
{
    const int most = processors();
    EXPECT_EQ(evaluation_threads(0, 1 << 20, costly), most);
    EXPECT_EQ(evaluation_threads(4, 1 << 20, costly), std::min(4, most));
    EXPECT_EQ(evaluation_threads(0, 3, costly), std::min(3, most));
}

TEST(EvaluationThreads, OneThreadWhereAHandOffCostsMoreThanItGains)
{
    for (const int asked : {-5, 0, 1, 4, 10000}) {
        EXPECT_EQ(evaluation_threads(asked, 25, cheap), 1) << asked;
        EXPECT_EQ(evaluation_threads(asked, 1, costly), 1) << asked;
    }
    for (const int asked : {-5, 1})
        EXPECT_EQ(evaluation_threads(asked, 100, costly), 1) << asked;
}

TEST(EvaluationThreads, SlowHandOffsTurnThreadsDownUntilCallsOnOneThreadForgetThem)
{
    if (processors() < 2)
        GTEST_SKIP() << "one processor: one thread always";
    constexpr double block = 50000;  // 50 us: two threads pay for two blocks
    ASSERT_EQ(evaluation_threads(2, 2, block), 2);
    // Two blocks on two threads that took a whole second: helpers came late.
    record_evaluation(2, 2, block, 1e9);
    EXPECT_EQ(evaluation_threads(2, 2, block), 1);
    int calls = 0;
    while (evaluation_threads(2, 2, block) == 1 && calls < 1000) {
        record_evaluation(2, 1, block, 2 * block);
        ++calls;
    }
    EXPECT_GT(calls, 10);
    EXPECT_LT(calls, 1000);
}

}  // namespace
