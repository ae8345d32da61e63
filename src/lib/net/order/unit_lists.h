// For every unit of a network, a set of numbers (the lists with a link from
// the unit, the units it feeds, ...), all held in one array.
#ifndef RUZODUVUZ_NET_UNIT_LISTS_H
#define RUZODUVUZ_NET_UNIT_LISTS_H

#include <vector>

namespace ruzoduvuz {

class unit_lists {
public:
    /// pairs(add) calls add(u, k) for every unit u (0 .. nu - 1) and number k
    /// to record, the same pairs in the same order each time it is called;
    /// it is called twice. Each unit keeps its numbers in that order.
    template <class Pairs>
    unit_lists(int nu, Pairs pairs) : start_(static_cast<std::size_t>(nu > 0 ? nu : 0) + 1)
    {
        pairs([this](int u, int) { ++start_[u + 1]; });
        for (std::size_t u = 1; u < start_.size(); ++u)
            start_[u] += start_[u - 1];
        numbers_.resize(static_cast<std::size_t>(start_.back()));
        std::vector<int> next(start_.begin(), start_.end() - 1);
        pairs([this, &next](int u, int k) { numbers_[next[u]++] = k; });
    }

    /// The numbers of unit u, as a range.
    const int* begin(int u) const { return numbers_.data() + start_[u]; }
    const int* end(int u) const { return numbers_.data() + start_[u + 1]; }

private:
    std::vector<int> start_;  // unit u's numbers are numbers_[start_[u] .. start_[u + 1])
    std::vector<int> numbers_;
};

}  // namespace ruzoduvuz

#endif
