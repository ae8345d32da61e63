#include "util/worker_pool.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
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

// Threads that wait for a round of work, take part when their number is
// among those the round wants, and report when done. The pool is made once
// and never destroyed: its threads wait on it until the process ends, and
// no exit handler has to stop them.
class worker_pool {
public:
    worker_pool() : owner_(getpid()) {}

    bool run(int helpers, const std::function<void(int)>& work)
    {
        std::unique_lock<std::mutex> in_use(use_, std::try_to_lock);
        if (!in_use || getpid() != owner_ || helpers > most_kept())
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
            work_ = &work;
            wanted_ = helpers;
            running_ = helpers;
            round_.fetch_add(1, std::memory_order_release);
        }
        wake_.notify_all();
        work(0);
        stay_awake_while([this] { return running_.load(std::memory_order_acquire) != 0; });
        std::unique_lock<std::mutex> lock(state_);
        finished_.wait(lock, [this] { return running_.load(std::memory_order_relaxed) == 0; });
        work_ = nullptr;
        return true;
    }

private:
    // No more threads are kept than the processor runs at once.
    static int most_kept()
    {
        const unsigned cores = std::thread::hardware_concurrency();
        return cores > 0 ? int(cores) : 1;
    }

    // Looks at waiting() until it turns false or awake_after_round has
    // passed, giving the processor away at every look.
    template <class Waiting>
    static void stay_awake_while(Waiting waiting)
    {
        const auto until = std::chrono::steady_clock::now() + awake_after_round;
        while (waiting() && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }

    void serve(int number)
    {
        unsigned long seen = 0;
        std::unique_lock<std::mutex> lock(state_);
        for (;;) {
            // Awake for a short while first: calls that follow one another
            // closely then find the helpers running instead of asleep.
            lock.unlock();
            stay_awake_while([&] { return round_.load(std::memory_order_acquire) == seen; });
            lock.lock();
            wake_.wait(lock, [&] { return round_.load(std::memory_order_relaxed) != seen; });
            seen = round_.load(std::memory_order_relaxed);
            if (number > wanted_)
                continue;
            const std::function<void(int)>& work = *work_;
            lock.unlock();
            work(number);
            lock.lock();
            if (running_.fetch_sub(1, std::memory_order_release) == 1)
                finished_.notify_one();
        }
    }

    const pid_t owner_;
    std::mutex use_;    // one round at a time
    std::mutex state_;  // guards everything below
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* work_ = nullptr;
    std::atomic<unsigned long> round_{0};  // written under state_
    int wanted_ = 0;
    std::atomic<int> running_{0};  // written under state_
};

}  // namespace

bool run_on_kept_threads(int helpers, const std::function<void(int)>& work)
{
    static worker_pool& pool = *new worker_pool;
    return pool.run(helpers, work);
}

}  // namespace ruzoduvuz
