// Whole-base evaluation shared by the generic network and the perceptron:
// the patterns of a base go through a network in blocks of pattern_block,
// the blocks shared out among threads, each with its own working array, so
// that the network itself is only read. What differs between the two
// networks (which lists, in which order, with which activation) is the pass
// they hand in.
#ifndef RUZODUVUZ_NET_BLOCK_EVALUATION_H
#define RUZODUVUZ_NET_BLOCK_EVALUATION_H

#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/unit.h>

#include "net/kernels/evaluation_threads.h"
#include "net/kernels/scoring.h"
#include "net/kernels/list_kernels.h"
#include "net/kernels/run_kernels.h"
#include "util/aligned_array.h"
#include "util/thread_array.h"
#include "util/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace ruzoduvuz {

// Where the patterns' values go and where the outputs are read: the unit
// numbers that take input value k, and those whose outputs make column m of
// a row (-1 for a column without a unit, which gets 0).
struct evaluation_ends {
    std::vector<int> inputs;
    std::vector<int> outputs;
};

// The output units in unit order, no columns (padded with -1).
template <class T>
std::vector<int> output_columns(const unit<T>* units, int nu, int no)
{
    std::vector<int> columns(no > 0 ? no : 0, -1);
    for (int i = 0, m = 0; i < nu && m < no; ++i)
        if (units[i].t() == 2)
            columns[m++] = i;
    return columns;
}

// The input vectors a whole-base evaluation reads, rows[q] being pattern
// q's: the rows of a pattern base, or count rows of width values laid out
// one after the other in one array.
template <class T>
class input_rows {
public:
    explicit input_rows(const pat<T>& p)
        : table_(p.vi()), count_(p.np() > 0 ? p.np() : 0), width_(p.ni())
    {
    }
    input_rows(const T* first, int count, int width)
        : first_(first), count_(count > 0 ? count : 0), width_(width)
    {
    }
    int count() const { return count_; }
    int width() const { return width_; }
    const T* operator[](int q) const
    {
        return table_ ? table_[q] : first_ + std::size_t(q) * std::size_t(width_);
    }

private:
    T* const* table_ = nullptr;
    const T* first_ = nullptr;
    int count_;
    int width_;
};

// Threads that are joined however the scope is left.
class joined_threads {
public:
    joined_threads() = default;
    joined_threads(const joined_threads&) = delete;
    joined_threads& operator=(const joined_threads&) = delete;
    ~joined_threads()
    {
        for (std::thread& t : threads_)
            t.join();
    }
    template <class Work>
    void start(Work work)
    {
        threads_.emplace_back(work);
    }

private:
    std::vector<std::thread> threads_;
};

// Fills out (rows.count() x ends.outputs.size() values, row by row) with the
// outputs of every input row and returns true; false, nothing written, when
// that many values are more than an array can hold. Each block's working
// array starts from the units' own outputs, takes the block's inputs, then
// goes through pass(values), which computes the lists into it
// (values[k * pattern_block + b] is unit k's output for pattern b of the
// block); links is the number of link elements the pass reads. The blocks
// are shared by as many threads as pay for them, at most `threads` (0: as
// many as pay; below 0 counts as 1; see evaluation_threads.h). Each thread
// takes the next block not yet taken, so a thread that starts late leaves
// its blocks to the others; every row is computed alone, whichever thread
// computes it.
template <class T, class Pass>
bool evaluate_in_blocks(const input_rows<T>& rows, const unit<T>* units, int nu,
                        const evaluation_ends& ends, double links, int threads, T* out,
                        Pass pass)
{
    constexpr int B = pattern_block;
    const int np = rows.count();
    const std::size_t no = ends.outputs.size();
    if (no > 0 && std::size_t(np) > std::size_t(PTRDIFF_MAX) / sizeof(T) / no)
        return false;
    const int blocks = block_count(np);
    const double block_work = (links + nu) * B;
    const double block_ns = expected_block_ns(block_work);
    const int workers = evaluation_threads(threads, blocks, block_ns);
    // Every thread works in an array of its own, kept by the thread from
    // one call to the next. The calling thread's is had before any helper
    // starts, so that a refusal of memory reaches the caller; a helper that
    // cannot have one leaves its blocks to the others.
    const std::size_t width = std::size_t(nu > 0 ? nu : 0) * B;
    aligned_array<T> callers_own;
    T* const callers_values = thread_array<T>(width, callers_own);
    std::atomic<int> next_block{0};

    const auto work = [&](int worker) {
        aligned_array<T> own;
        T* values = callers_values;
        if (worker > 0) {
            try {
                values = thread_array<T>(width, own);
            } catch (const std::bad_alloc&) {
                return;
            }
        }
        const auto started = std::chrono::steady_clock::now();
        int done = 0;
        for (int block; (block = next_block.fetch_add(1, std::memory_order_relaxed)) < blocks;
             ++done) {
            const int start = block * B;
            const int count = std::min(B, np - start);
            for (int k = 0; k < nu; ++k)
                std::fill_n(values + std::size_t(k) * B, B, units[k].o());
            for (int b = 0; b < count; ++b) {
                const T* const in = rows[start + b];
                for (std::size_t k = 0; k < ends.inputs.size(); ++k)
                    values[std::size_t(ends.inputs[k]) * B + b] = in[k];
            }
            pass(values);
            for (int b = 0; b < count; ++b) {
                T* const row = out + std::size_t(start + b) * no;
                for (std::size_t m = 0; m < no; ++m) {
                    const int u = ends.outputs[m];
                    row[m] = u >= 0 ? values[std::size_t(u) * B + b] : T(0);
                }
            }
        }
        // The calling thread's blocks tell how long a block takes.
        if (worker == 0 && done > 0)
            record_block_speed(block_work * done,
                               std::chrono::duration<double, std::nano>(
                                   std::chrono::steady_clock::now() - started)
                                   .count());
    };

    const auto started = std::chrono::steady_clock::now();
    if (workers == 1) {
        work(0);
    } else if (!run_on_kept_threads(workers - 1, [&work](int worker) { work(worker); })) {
        // Kept threads when they are free; otherwise threads of this call's
        // own, and a thread the system refuses to start leaves its blocks to
        // the others.
        joined_threads helpers;
        try {
            for (int worker = 1; worker < workers; ++worker)
                helpers.start([&work, worker] { work(worker); });
        } catch (const std::system_error&) {
        }
        work(0);
    }
    record_evaluation(blocks, workers, block_ns,
                      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() -
                                                               started)
                          .count());
    return true;
}

// The lists of a block pass in the order they go (list numbers), and which
// of them go with the next one: with_next[k] is not sharing::none when
// lists[k] and lists[k + 1] have the same origins, index by index, none of
// them lists[k]'s target, so that both sums can be made before either
// target is written (in a dense layer every list reads the same origins);
// sharing::run when those origins are moreover consecutive units. Found
// from the origins as they are, at each call: origins may change between
// calls.
struct block_order {
    std::vector<int> lists;
    std::vector<sharing> with_next;
};

// Whether pairs pay for a pass over patterns patterns: finding them reads
// every origin once, about what they save on one block (measured on a dense
// 203-120-26 perceptron), so a base of one block is summed list by list.
inline bool pairs_pay(int patterns)
{
    return patterns > pattern_block;
}

// The block order of lists in the order given, each list paired with the
// next where it can be, from the first on, when pair is true; no pairs
// otherwise.
template <class U>
block_order plan_block_order(const neur_link<U>* lists, std::vector<int> order, bool pair)
{
    block_order plan{std::move(order), {}};
    plan.with_next.assign(plan.lists.size(), sharing::none);
    if constexpr (std::is_same_v<U, double>)
        for (std::size_t k = 0; pair && k + 1 < plan.lists.size(); ++k) {
            const neur_link<U>& a = lists[plan.lists[k]];
            const neur_link<U>& b = lists[plan.lists[k + 1]];
            if (a.nl() != b.nl())
                continue;
            plan.with_next[k] = shared_origins(a.le(), b.le(), a.nl(), a.ta());
            if (plan.with_next[k] != sharing::none)
                ++k;
        }
    return plan;
}

// The net inputs of list's target for the block's patterns into sums.
template <class T, class U>
inline void list_block_sums(const neur_link<U>& list, const T* values, T* sums)
{
    if constexpr (std::is_same_v<T, double> && std::is_same_v<U, double>)
        block_sums_of(list.le(), list.nl(), values, sums);
    else
        block_sums(list.le(), list.nl(), values, sums);
}

// The same for two lists that block_order pairs, sharing what they share.
template <class T, class U>
inline void pair_block_sums(const neur_link<U>& a, const neur_link<U>& b, sharing shared,
                            const T* values, T* sums_a, T* sums_b)
{
    if constexpr (std::is_same_v<T, double> && std::is_same_v<U, double>) {
        if (shared == sharing::run)
            block_pair_run_sums_of(a.le(), b.le(), a.nl(), values, sums_a, sums_b);
        else
            block_pair_sums_of(a.le(), b.le(), a.nl(), values, sums_a, sums_b);
    } else {
        block_sums(a.le(), a.nl(), values, sums_a);
        block_sums(b.le(), b.nl(), values, sums_b);
    }
}

// The block pass through the lists of order, each target t's output made by
// output(t, sum, bias) from its net input; paired lists summed together,
// their targets then written in order.
template <class T, class U, class Output>
void block_pass_by_target(const unit<T>* units, const neur_link<U>* lists,
                          const block_order& order, T* values, Output output)
{
    constexpr int B = pattern_block;
    T sums[2][B];
    auto write = [&](const neur_link<U>& list, const T* sum) {
        const int t = list.ta();
        const T bias = units[t].bi();
        T* const target = values + std::size_t(t) * B;
        for (int b = 0; b < B; ++b)
            target[b] = output(t, sum[b], bias);
    };
    const std::size_t count = order.lists.size();
    for (std::size_t k = 0; k < count; ++k) {
        const neur_link<U>& list = lists[order.lists[k]];
        const sharing shared = order.with_next[k];
        if (shared != sharing::none) {
            const neur_link<U>& next = lists[order.lists[++k]];
            pair_block_sums(list, next, shared, values, sums[0], sums[1]);
            write(list, sums[0]);
            write(next, sums[1]);
        } else {
            list_block_sums(list, values, sums[0]);
            write(list, sums[0]);
        }
    }
}

// The block pass with every target's output made by activation(sum, bias).
template <class T, class U, class Activation>
void block_pass(const unit<T>* units, const neur_link<U>* lists, const block_order& order,
                T* values, Activation activation)
{
    block_pass_by_target(units, lists, order, values,
                         [&](int, T sum, T bias) { return activation(sum, bias); });
}

}  // namespace ruzoduvuz

#endif
