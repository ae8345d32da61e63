// The layers of a network graph found with dependency marks, one bit per
// pair of units: the layer sort's own method. Bit o of row t says that unit
// t depends on unit o; links are recorded in stored order, each target
// inheriting the marks its origin has at that moment, so that some loops
// are found only when the layers are scanned.
#ifndef RUZODUVUZ_MLP_LAYERS_BY_MARKS_H
#define RUZODUVUZ_MLP_LAYERS_BY_MARKS_H

#include <ruzoduvuz/link.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ruzoduvuz {

/// What the layer search found.
struct layering {
    enum outcome {
        layered,     ///< every unit placed
        loop,        ///< the marks closed a loop ("Reseau boucle.")
        unplaceable  ///< a layer scan placed no unit (a loop the marks missed)
    };
    outcome result = layered;
    std::vector<int> order;  ///< new number -> old number, layer after layer
    std::vector<int> sizes;  ///< units per layer
};

using word = std::uint64_t;
constexpr int word_bits = 64;

inline bool test_bit(const word* bits, int i)
{
    return (bits[i / word_bits] >> (i % word_bits)) & 1u;
}

inline void set_bit(word* bits, int i)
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

/// Bytes the marks of n units take.
inline std::size_t marks_bytes(int n)
{
    const std::size_t words = (static_cast<std::size_t>(n) + word_bits - 1) / word_bits;
    return static_cast<std::size_t>(n) * words * sizeof(word);
}

/// The layers of the graph of n units and nac lists: a unit joins the
/// current layer when it depends on no unit that was unplaced when the
/// layer's scan began; units of a layer in ascending number.
template <class U>
layering layers_by_marks(const neur_link<U>* lists, int nac, int n)
{
    layering found;
    dependency_marks marks(n);
    for (int i = 0; i < nac; ++i) {
        const lelm<U>* elements = lists[i].le();
        for (int e = 0; e < lists[i].nl(); ++e) {
            if (!marks.add_link(lists[i].ta(), elements[e].org())) {
                found.result = layering::loop;
                return found;
            }
        }
    }

    const int words = marks.words();
    auto unplaced = std::make_unique<word[]>(words);
    auto scan = std::make_unique<word[]>(words);
    for (int u = 0; u < n; ++u)
        set_bit(unplaced.get(), u);
    found.order.reserve(static_cast<std::size_t>(n));
    int low = 0;  // the unplaced units lie in words low .. high - 1
    int high = words;
    for (;;) {
        std::copy(unplaced.get(), unplaced.get() + words, scan.get());
        while (low < high && !scan[low])
            ++low;
        while (high > low && !scan[high - 1])
            --high;
        const int layer_begin = static_cast<int>(found.order.size());
        for (int w = low; w < high; ++w) {
            for (word left = scan[w]; left; left &= left - 1) {
                const int u = w * word_bits + __builtin_ctzll(left);
                if (!marks.depends_on_any(u, scan.get(), low, high)) {
                    found.order.push_back(u);
                    unplaced[w] &= ~(word(1) << (u % word_bits));
                }
            }
        }
        const int placed = static_cast<int>(found.order.size());
        found.sizes.push_back(placed - layer_begin);
        if (placed == n)
            return found;
        if (placed == layer_begin) {
            found.result = layering::unplaceable;
            return found;
        }
    }
}

}  // namespace ruzoduvuz

#endif
