// The kept helper threads: every share of a round runs once, on the calling
// thread for share 0, and a round asked for while one runs is refused.
#include "util/worker_pool.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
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

// The kept threads do not come along into a child made by fork: there a
// round is refused (and the caller starts threads of its own) instead of
// waiting for threads that are not there. The child tells through a pipe,
// so that a checker of the child's memory may set its exit status.
TEST(KeptThreads, AChildMadeByForkIsRefusedARound)
{
    ASSERT_TRUE(run_on_kept_threads(1, [](int) {}));
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(told[0]);
        alarm(10);  // a round handed to threads that are not there never ends
        std::atomic<int> shares{0};
        const bool ran = run_on_kept_threads(1, [&shares](int) { ++shares; });
        const char answer = !ran && shares == 0 ? 'r' : 'x';
        _exit(write(told[1], &answer, 1) == 1 ? 0 : 1);
    }
    close(told[1]);
    char answer = 0;
    EXPECT_EQ(read(told[0], &answer, 1), 1) << "the child said nothing";
    close(told[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "the child was killed by signal " << WTERMSIG(status);
    EXPECT_EQ(answer, 'r');
}

}  // namespace
