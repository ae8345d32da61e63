#include "net/kernels/evaluation_threads.h"

#include "net/kernels/list_kernels.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace ruzoduvuz {

namespace {

// What handing blocks to the kept helpers costs at least, from the call
// until they all work and back once they are done. On the bench's machine
// two blocks on two threads take 3 to 4 us more than one block while the
// helpers are awake, and more when they have to be woken or the machine is
// busy; the least is set above the first, and the measurements raise it.
constexpr double least_handoff_ns = 8000;

// The cost expected now: threaded calls that took longer than their blocks
// explain raise it (a busy machine makes helpers start late), and every
// call on one thread brings it a tenth of the way back to the least.
std::atomic<double> handoff_ns{least_handoff_ns};

// The last speed measured, in nanoseconds per link evaluation; until then,
// about what the whole-base evaluation of a perceptron reaches.
std::atomic<double> ns_per_link{0.2};

// The processors this process may run on (its affinity), or the machine's.
int processors()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1, int(std::thread::hardware_concurrency()));
}

}  // namespace

int block_count(int np)
{
    return np / pattern_block + (np % pattern_block != 0);
}

int evaluation_threads(int asked, int blocks, double block_ns)
{
    if (asked == 1 || asked < 0 || blocks <= 1)
        return 1;
    int most = std::min(blocks, processors());
    if (asked > 0)
        most = std::min(most, asked);
    int best = 1;
    double soonest = double(blocks) * block_ns;
    for (int threads = 2; threads <= most; ++threads) {
        const int share = blocks / threads + (blocks % threads != 0);
        const double finish =
            handoff_ns.load(std::memory_order_relaxed) + double(share) * block_ns;
        if (finish < soonest) {
            best = threads;
            soonest = finish;
        }
    }
    return best;
}

double expected_block_ns(double work)
{
    return work * ns_per_link.load(std::memory_order_relaxed);
}

void record_block_speed(double work, double ns)
{
    if (work > 0 && ns > 0)
        ns_per_link.store(ns / work, std::memory_order_relaxed);
}

void record_evaluation(int blocks, int threads, double block_ns, double ns)
{
    const double before = handoff_ns.load(std::memory_order_relaxed);
    double next = least_handoff_ns + 0.9 * (before - least_handoff_ns);
    if (threads > 1) {
        const int share = blocks / threads + (blocks % threads != 0);
        next = std::max(least_handoff_ns, 0.5 * (before + (ns - double(share) * block_ns)));
    }
    handoff_ns.store(next, std::memory_order_relaxed);
}

}  // namespace ruzoduvuz
