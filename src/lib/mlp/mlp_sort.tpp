// mlp<T,U>::trie: recovers the layers of a feed-forward graph and puts units
// and link lists in layer order. Included by mlp.cpp only.
#include <ruzoduvuz/mlp.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>
#include "util/messages.h"

namespace ruzoduvuz {

namespace {

using word = std::uint64_t;
constexpr int word_bits = 64;

bool test_bit(const word* bits, int i)
{
    return (bits[i / word_bits] >> (i % word_bits)) & 1u;
}

void set_bit(word* bits, int i)
{
    bits[i / word_bits] |= word(1) << (i % word_bits);
}

// The dependency marks of the sort, one bit each: bit o of row t is set when
// unit t depends on unit o. Rows are stored back to back, one allocation.
// Each row also keeps the range of its words that may hold marks, so rows of
// input units cost nothing and rows covering a few layers stay short.
class dependency_marks {
public:
    explicit dependency_marks(int n)
        : words_((n + word_bits - 1) / word_bits),
          bits_(std::make_unique<word[]>(static_cast<std::size_t>(n) * words_)),
          any_row_(std::make_unique<word[]>(words_)),
          low_(std::make_unique<int[]>(n)),
          high_(std::make_unique<int[]>(n))
    {
        std::fill(low_.get(), low_.get() + n, words_);
    }

    int words() const { return words_; }

    // Records the link o -> t: t depends on o and inherits the marks o has
    // now. Returns false as soon as this closes a loop, that is when t gets
    // a mark on a unit s (o itself or one of o's marks) which depends on t.
    bool add_link(int t, int o)
    {
        word* to = row(t);
        set_bit(to, o);
        set_bit(any_row_.get(), o);
        widen(t, o / word_bits, o / word_bits + 1);
        if (test_bit(row(o), t))
            return false;

        // Whether any unit depends on t decides if the new marks need the
        // per-mark loop test; the inheritance below cannot change it, as it
        // never marks t itself (D[o][t] is clear here).
        const bool t_is_needed = test_bit(any_row_.get(), t);
        const word* from = row(o);
        word* any = any_row_.get();
        const int low = low_[o];
        const int high = high_[o];
        for (int w = low; w < high; ++w) {
            const word fresh = from[w] & ~to[w];
            to[w] |= fresh;
            any[w] |= fresh;
            if (t_is_needed && fresh && closes_loop(t, w, fresh))
                return false;
        }
        widen(t, low, high);
        return true;
    }

    // Whether unit u has a mark on any unit of the set `units`, whose
    // members all lie in words low .. high - 1.
    bool depends_on_any(int u, const word* units, int low, int high) const
    {
        const word* marks = row(u);
        const int end = std::min(high, high_[u]);
        for (int w = std::max(low, low_[u]); w < end; ++w)
            if (marks[w] & units[w])
                return true;
        return false;
    }

private:
    word* row(int u) { return bits_.get() + static_cast<std::size_t>(u) * words_; }
    const word* row(int u) const
    {
        return bits_.get() + static_cast<std::size_t>(u) * words_;
    }

    // Whether one of the units of word w of `fresh`, newly marked in row t,
    // depends on t.
    bool closes_loop(int t, int w, word fresh) const
    {
        while (fresh) {
            const int s = w * word_bits + __builtin_ctzll(fresh);
            if (test_bit(row(s), t))
                return true;
            fresh &= fresh - 1;
        }
        return false;
    }

    void widen(int u, int low, int high)
    {
        if (low >= high)
            return;
        low_[u] = std::min(low_[u], low);
        high_[u] = std::max(high_[u], high);
    }

    int words_;
    std::unique_ptr<word[]> bits_;
    std::unique_ptr<word[]> any_row_;  // union of all rows
    std::unique_ptr<int[]> low_;       // row u may hold marks in words
    std::unique_ptr<int[]> high_;      // low_[u] .. high_[u] - 1
};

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

}  // namespace

template <class T, class U>
int mlp<T, U>::trie()
{
    const int n = this->nu_;
    const int nac = this->nac_;
    if (couch_)
        message_out() << "Des couches avaient deja ete faites." << std::endl;

    // Dependencies, link by link in stored order.
    dependency_marks marks(n);
    for (int i = 0; i < nac; ++i) {
        const neur_link<U>& list = this->l_[i];
        const lelm<U>* elements = list.le();
        for (int e = 0; e < list.nl(); ++e) {
            if (!marks.add_link(list.ta(), elements[e].org())) {
                message_out() << "Reseau boucle." << std::endl;
                return 1;
            }
        }
    }

    // Layers: a unit joins the current layer when it depends on no unit that
    // was unplaced when the layer's scan began.
    const int words = marks.words();
    auto unplaced = std::make_unique<word[]>(words);
    auto scan = std::make_unique<word[]>(words);
    for (int u = 0; u < n; ++u)
        set_bit(unplaced.get(), u);
    auto order = std::make_unique<int[]>(n);  // new number -> old number
    std::vector<int> sizes;
    int placed = 0;
    int low = 0;  // the unplaced units lie in words low .. high - 1
    int high = words;
    for (;;) {
        std::copy(unplaced.get(), unplaced.get() + words, scan.get());
        while (low < high && !scan[low])
            ++low;
        while (high > low && !scan[high - 1])
            --high;
        const int layer_begin = placed;
        for (int w = low; w < high; ++w) {
            for (word left = scan[w]; left; left &= left - 1) {
                const int u = w * word_bits + __builtin_ctzll(left);
                if (!marks.depends_on_any(u, scan.get(), low, high)) {
                    order[placed++] = u;
                    unplaced[w] &= ~(word(1) << (u % word_bits));
                }
            }
        }
        sizes.push_back(placed - layer_begin);
        if (placed == n)
            break;
        if (placed == layer_begin) {
            message_out() << "J'arrive pas a classer tous les neurones (bouclage?)" << std::endl;
            return 1;
        }
    }

    set_table(sizes.data(), static_cast<int>(sizes.size()));

    // Units, cycle by cycle through the scratch slot (number n).
    permute_by_cycles(
        order.get(), n, [&](int a) { this->renum(a, n); },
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
