// For every unit of a network, a set of list numbers (the lists with a link
// from the unit, or the lists of which it is the target, ...), all held in
// one array.
#ifndef RUZODUVUZ_NET_UNIT_LISTS_H
#define RUZODUVUZ_NET_UNIT_LISTS_H

#include <vector>

namespace ruzoduvuz {

class unit_lists {
public:
    /// pairs(add) calls add(u, k) for every unit u (0 .. nu - 1) and list k
    /// to record, the same pairs in the same order each time it is called;
    /// it is called twice. Each unit keeps its lists in that order.
    template <class Pairs>
    unit_lists(int nu, Pairs pairs) : start_(static_cast<std::size_t>(nu > 0 ? nu : 0) + 1)
    {
        pairs([this](int u, int) { ++start_[u + 1]; });
        for (std::size_t u = 1; u < start_.size(); ++u)
            start_[u] += start_[u - 1];
        lists_.resize(static_cast<std::size_t>(start_.back()));
        std::vector<int> next(start_.begin(), start_.end() - 1);
        pairs([this, &next](int u, int k) { lists_[next[u]++] = k; });
    }

    /// The lists of unit u, as a range of list numbers.
    const int* begin(int u) const { return lists_.data() + start_[u]; }
    const int* end(int u) const { return lists_.data() + start_[u + 1]; }

private:
    std::vector<int> start_;  // unit u's lists are lists_[start_[u] .. start_[u + 1])
    std::vector<int> lists_;
};

}  // namespace ruzoduvuz

#endif
