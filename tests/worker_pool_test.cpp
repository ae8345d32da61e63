// The kept helper threads: every share of a round runs once, on the calling
// thread for share 0, and a round asked for while one runs is refused.
#include "util/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using ruzoduvuz::run_on_kept_threads;

TEST(KeptThreads, EveryShareRunsOnceRoundAfterRound)
{
    // hardware_concurrency may also return 0 when the count is unknown, and that skips the test
    // too.
    if (std::thread::hardware_concurrency() < 3)
        GTEST_SKIP() << "no more helpers are kept than there are cores";
    const int helpers = 3;
    for (int round = 0; round < 20; ++round) {
        // Three helpers plus the caller make shares 0 to 3. The counters are atomic because shares
        // run on different threads, and they are new each round, so a share run twice or left out
        // shows as a count other than 1.
        std::vector<std::atomic<int>> runs(helpers + 1);
        std::thread::id share_zero;
        ASSERT_TRUE(run_on_kept_threads(helpers, [&](int share) {
            ++runs[share];
            if (share == 0)
                share_zero = std::this_thread::get_id();
        }));
        for (const std::atomic<int>& r : runs)
            EXPECT_EQ(r.load(), 1) << round;
        EXPECT_EQ(share_zero, std::this_thread::get_id());
    }
}

TEST(KeptThreads, FewerHelpersThanBeforeLeaveTheOthersIdle)
{
    if (std::thread::hardware_concurrency() < 3)
        GTEST_SKIP() << "no more helpers are kept than there are cores";
    // This round first puts three helpers to work, so that the next one, asking for a single
    // helper, has idle ones that must not take shares 2 and 3.
    ASSERT_TRUE(run_on_kept_threads(3, [](int) {}));
    std::mutex m;
    std::set<int> shares;
    ASSERT_TRUE(run_on_kept_threads(1, [&](int share) {
        std::lock_guard<std::mutex> lock(m);
        shares.insert(share);
    }));
    EXPECT_EQ(shares, (std::set<int>{0, 1}));
}

TEST(KeptThreads, ARoundAskedForDuringARoundIsRefused)
{
    // Starts as true so that only a refused inner call can make it false. Share 0 alone writes it.
    bool inner = true;
    ASSERT_TRUE(run_on_kept_threads(1, [&](int share) {
        if (share == 0)
            inner = run_on_kept_threads(1, [](int) {});
    }));
    EXPECT_FALSE(inner);
}

}  // namespace
