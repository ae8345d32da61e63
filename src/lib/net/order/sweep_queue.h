// The lists still to run while sweeps over the list array repeat, in the
// order the sweeps would run them. A sweep visits every list once, from the
// first to the last or from the last to the first; a list that becomes ready
// while a sweep is under way runs in that sweep if the sweep has not passed
// its place yet, and in the next one otherwise.
#ifndef RUZODUVUZ_NET_SWEEP_QUEUE_H
#define RUZODUVUZ_NET_SWEEP_QUEUE_H

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

namespace ruzoduvuz {

class sweep_queue {
public:
    /// Sweeps over n lists, from the last to the first when backwards is set.
    sweep_queue(int n, bool backwards) : n_(n), backwards_(backwards) {}

    /// The sweep in which list k runs once it became ready while sweep s was
    /// at list j: s itself if s has not reached k yet, s + 1 otherwise.
    int sweep_after(int s, int j, int k) const { return rank(k) > rank(j) ? s : s + 1; }

    /// List k is to run in sweep s.
    void push(int s, int k)
    {
        queue_.push(static_cast<std::uint64_t>(s) << 32 | static_cast<std::uint32_t>(rank(k)));
    }

    /// Takes the list that runs first: false when none is left.
    bool pop(int& s, int& k)
    {
        if (queue_.empty())
            return false;
        const std::uint64_t key = queue_.top();
        queue_.pop();
        s = static_cast<int>(key >> 32);
        const int r = static_cast<int>(key & 0xFFFFFFFFu);
        k = backwards_ ? n_ - 1 - r : r;
        return true;
    }

private:
    // Place of list k in a sweep.
    int rank(int k) const { return backwards_ ? n_ - 1 - k : k; }

    int n_;
    bool backwards_;
    std::priority_queue<std::uint64_t, std::vector<std::uint64_t>, std::greater<std::uint64_t>>
        queue_;
};

}  // namespace ruzoduvuz

#endif
