#include "util/worker_pool.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace ruzoduvuz {

namespace {

// How long a helper stays awake after a round, looking for the next one
// (calls that follow one another closely, such as the scoring after every
// training cycle, would otherwise wait for the helpers to be woken).
constexpr std::chrono::microseconds awake_after_round{200};

// Set in a child made by fork: the kept threads did not come along.
std::atomic<bool> forked{false};

void mark_forked()
{
    forked.store(true, std::memory_order_relaxed);
}

// A round's number and the helpers it wants, in one word, so that a helper
// reads both at once whenever it looks.
constexpr int helper_bits = 16;
constexpr std::uint64_t helper_mask = (std::uint64_t(1) << helper_bits) - 1;

// Threads that wait for a round of work, take part when their number is
// among those the round wants, and report when done. Handing a round over
// takes no lock while the helpers are awake: the round word, the work and
// the count still running are atomics. The mutex and the condition
// variables serve only threads that went to sleep, so that none misses a
// round or the end of one. The pool is made once and never destroyed: its
// threads wait on it until the process ends, and no exit handler has to
// stop them.
class worker_pool {
public:
    // Unusable when the system cannot watch for forks.
    worker_pool() : usable_(pthread_atfork(nullptr, nullptr, mark_forked) == 0) {}

    bool run(int helpers, const std::function<void(int)>& work)
    {
        std::unique_lock<std::mutex> in_use(use_, std::try_to_lock);
        if (!in_use || !usable_ || forked.load(std::memory_order_relaxed) ||
            helpers > most_kept())
            return false;
        {
            std::lock_guard<std::mutex> lock(state_);
            try {
                while (int(threads_.size()) < helpers) {
                    const int number = int(threads_.size()) + 1;
                    threads_.emplace_back([this, number] { serve(number); });
                }
            } catch (const std::system_error&) {
                return false;
            }
            work_.store(&work, std::memory_order_relaxed);
            running_.store(helpers, std::memory_order_relaxed);
            const std::uint64_t next = (round_.load(std::memory_order_relaxed) >> helper_bits) + 1;
            round_.store(next << helper_bits | std::uint64_t(helpers), std::memory_order_release);
        }
        wake_.notify_all();
        work(0);
        if (!stay_awake_while([this] { return running_.load(std::memory_order_acquire) != 0; })) {
            std::unique_lock<std::mutex> lock(state_);
            finished_.wait(lock, [this] { return running_.load(std::memory_order_acquire) == 0; });
        }
        return true;
    }

private:
    // No more threads are kept than the processor runs at once. Counted
    // once: the count reads a file of the system, which would cost a call
    // more than handing its work over.
    static int most_kept()
    {
        static const int most = [] {
            const unsigned cores = std::thread::hardware_concurrency();
            return std::min(cores > 0 ? int(cores) : 1, int(helper_mask));
        }();
        return most;
    }

    // Looks at waiting() until it turns false (then returns true) or
    // awake_after_round has passed (false). A few looks a pause apart, then
    // the processor is given away once: on a busy machine the thread looked
    // for may be waiting for this very processor.
    template <class Waiting>
    static bool stay_awake_while(Waiting waiting)
    {
        const auto until = std::chrono::steady_clock::now() + awake_after_round;
        for (;;) {
            for (int look = 0; look < 16; ++look) {
                if (!waiting())
                    return true;
                pause();
            }
            std::this_thread::yield();
            if (std::chrono::steady_clock::now() >= until)
                return !waiting();
        }
    }

    static void pause()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    void serve(int number)
    {
        std::uint64_t seen = 0;
        for (;;) {
            // Awake for a short while first: calls that follow one another
            // closely then find the helpers running instead of asleep.
            if (!stay_awake_while(
                    [&] { return round_.load(std::memory_order_acquire) == seen; })) {
                std::unique_lock<std::mutex> lock(state_);
                wake_.wait(lock, [&] { return round_.load(std::memory_order_acquire) != seen; });
            }
            seen = round_.load(std::memory_order_acquire);
            if (number > int(seen & helper_mask))
                continue;
            // The round cannot end before this helper reports, so its work
            // stays in place until then.
            (*work_.load(std::memory_order_relaxed))(number);
            if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                std::lock_guard<std::mutex> lock(state_);
                finished_.notify_one();
            }
        }
    }

    const bool usable_;
    std::mutex use_;    // one round at a time
    std::mutex state_;  // the threads' list; sleeping and waking
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::vector<std::thread> threads_;
    std::atomic<const std::function<void(int)>*> work_{nullptr};
    std::atomic<std::uint64_t> round_{0};  // round number, then helpers wanted
    std::atomic<int> running_{0};          // helpers of the round not done yet
};

}  // namespace

bool run_on_kept_threads(int helpers, const std::function<void(int)>& work)
{
    static worker_pool& pool = *new worker_pool;
    return pool.run(helpers, work);
}

}  // namespace ruzoduvuz
