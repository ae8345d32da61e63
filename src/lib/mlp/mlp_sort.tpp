// mlp<T,U>::trie: recovers the layers of a feed-forward graph and puts units
// and link lists in layer order. Included by mlp.cpp only.
#include <ruzoduvuz/mlp.h>

#include "catalogue/catalogue.h"
#include "mlp/layers_by_components.h"
#include "mlp/layers_by_marks.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>
#include "util/messages.h"

namespace ruzoduvuz {

namespace {

// Applies the permutation "position d receives the item now at from[d]"
// cycle by cycle: park(a) saves item a aside, move(a, b) puts item a at b,
// unpark(d) puts the saved item at d.
template <class Park, class Move, class Unpark>
void permute_by_cycles(const int* from, int n, Park park, Move move, Unpark unpark)
{
    auto done = std::make_unique<bool[]>(n);
    for (int d = 0; d < n; ++d) {
        if (from[d] == d || done[d])
            continue;
        park(from[d]);
        for (int x = from[d]; x != d; x = from[x]) {
            move(from[x], x);
            done[x] = true;
        }
        unpark(d);
        done[d] = true;
    }
}

// What renum() moves unit by unit through permute_by_cycles, in one pass:
// unit d receives the unit numbered from[d] (its whole record), every list
// target and origin the new number of its unit, and the scratch slot the
// unit the last cycle parked there.
template <class T, class U>
void renumber_units(unit<T>* units, neur_link<U>* lists, int nac, int n, const int* from,
                    unit<T>& scratch)
{
    std::vector<int> to(n);
    for (int d = 0; d < n; ++d)
        to[from[d]] = d;
    // Cycles start at their smallest number; the last to start parks last.
    std::vector<char> done(n);
    int last_start = -1;
    for (int d = 0; d < n; ++d) {
        if (from[d] == d || done[d])
            continue;
        last_start = d;
        for (int x = d; !done[x]; x = from[x])
            done[x] = 1;
    }
    if (last_start >= 0)
        scratch = units[from[last_start]];

    const std::vector<unit<T>> before(units, units + n);
    for (int d = 0; d < n; ++d)
        units[d] = before[from[d]];
    for (int k = 0; k < nac; ++k) {
        lists[k].set_ta(to[lists[k].ta()]);
        lelm<U>* const links = lists[k].le();
        for (int e = 0; e < lists[k].nl(); ++e)
            links[e].set_or(to[links[e].org()]);
    }
}

}  // namespace

template <class T, class U>
int mlp<T, U>::trie()
{
    const int n = this->nu_;
    const int nac = this->nac_;
    if (couch_)
        say(message_out(), msg::mlp_layers_made_before) << std::flush;

    // Above this size the marks of every pair of units give way to a method
    // with the same outcome whose memory grows with the links.
    constexpr std::size_t max_marks_bytes = std::size_t(64) << 20;
    const layering found = marks_bytes(n) <= max_marks_bytes
                               ? layers_by_marks(this->l_.get(), nac, n)
                               : layers_by_components(this->l_.get(), nac, n);
    if (found.result == layering::loop) {
        say(message_out(), msg::mlp_network_loops) << std::flush;
        return 1;
    }
    if (found.result == layering::unplaceable) {
        say(message_out(), msg::mlp_units_unplaceable) << std::flush;
        return 1;
    }
    const std::vector<int>& sizes = found.sizes;
    const int* const order = found.order.data();

    set_table(sizes.data(), static_cast<int>(sizes.size()));

    // Units to their new numbers: cycle by cycle through the scratch slot
    // (number n) with renum(), so that a class which replaces it sees every
    // move; a perceptron of this very class in one pass to the same result.
    if (typeid(*this) == typeid(mlp<T, U>))
        renumber_units(this->u_.get(), this->l_.get(), nac, n, order, this->scratch_);
    else
        permute_by_cycles(
            order, n, [&](int a) { this->renum(a, n); },
            [&](int a, int b) { this->renum(a, b); }, [&](int d) { this->renum(n, d); });

    this->fo_ = n;
    for (int i = 0; i < n; ++i) {
        if (this->u_[i].t() == 2) {
            this->fo_ = i;
            break;
        }
    }

    // Lists in ascending order of their new targets, earlier first on ties.
    auto list_order = std::make_unique<int[]>(nac);
    for (int i = 0; i < nac; ++i)
        list_order[i] = i;
    neur_link<U>* lists = this->l_.get();
    std::stable_sort(list_order.get(), list_order.get() + nac,
                     [lists](int a, int b) { return lists[a].ta() < lists[b].ta(); });
    neur_link<U> parked;
    permute_by_cycles(
        list_order.get(), nac, [&](int a) { parked = std::move(lists[a]); },
        [&](int a, int b) { lists[b] = std::move(lists[a]); },
        [&](int d) { lists[d] = std::move(parked); });
    return 0;
}

}  // namespace ruzoduvuz
