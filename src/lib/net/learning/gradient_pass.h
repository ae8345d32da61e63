// One pattern through a network being trained by a learning function: the
// forward pass into an array of unit values, then the backward pass that
// finds each trained unit's error term and hands it to a step. And the
// gradient of a whole base, shared out in fixed blocks among threads.
#ifndef RUZODUVUZ_NET_LEARNING_GRADIENT_PASS_H
#define RUZODUVUZ_NET_LEARNING_GRADIENT_PASS_H

#include <ruzoduvuz/link.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/unit.h>

#include "net/kernels/block_evaluation.h"
#include "net/kernels/list_kernels.h"
#include "net/kernels/run_kernels.h"
#include "net/functions/function_passes.h"
#include "net/learning/derivative.h"
#include "net/learning/training_layout.h"
#include "util/simd_dispatch.h"
#include "util/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <functional>
#include <system_error>
#include <vector>

namespace ruzoduvuz {

/// How the backward pass treats the error: outputs with |t - o| <= dmax are
/// skipped (a negative dmax skips none), and flat is added to every
/// derivative.
struct error_rule {
    double dmax;
    double flat;
};

/// The forward pass of one pattern: its inputs into values, then every
/// trained list's target made by its functions (layout.functions), or by
/// logistic(net input, bias) when every unit has the defaults. values holds
/// nu values; units no trained list computes keep what they hold.
template <class T, class U, class Logistic>
void forward(const training_layout& layout, const unit<T>* units, const neur_link<U>* lists,
             const T* in, T* values, Logistic logistic)
{
    const unit_functions* const f = layout.functions;
    for (std::size_t k = 0; k < layout.inputs.size(); ++k) {
        const int u = layout.inputs[k];
        values[u] = f ? input_output(units[u], in[k]) : in[k];
    }
    for (const trained_list& t : layout.lists) {
        const T s = net_input(t, lists, values);
        const T b = units[t.target].bi();
        values[t.target] = f ? unit_output(*f, t.target, s, b, logistic) : logistic(s, b);
    }
    if (f)
        normalise_softmax<T>(
            *f, [&](int u) { return values[u]; }, [&](int u, T v) { values[u] = v; });
}

/// The backward pass of the pattern whose forward pass left values, towards
/// the targets wanted: lists from the last trained back, each unit's error
/// term delta found (outputs: (t - o)(f' + flat); hidden units: the terms
/// handed back to them times (f' + flat)), handed back to its origins
/// through the weights as they stand, then step(t, delta) called, which may
/// change that list's weights. error holds nu values. Returns the sum of
/// (t - o)^2 over the outputs not skipped.
template <class T, class U, class Logistic, class Step>
double backward(const training_layout& layout, const unit<T>* units, const neur_link<U>* lists,
                const T* values, const T* wanted, T* error, error_rule rule, Logistic logistic,
                Step step)
{
    std::fill_n(error, layout.nu, T(0));
    double sum = 0;
    for (std::size_t k = 0; k < layout.fixed_units.size(); ++k) {
        const double d = wanted[layout.fixed_columns[k]] - values[layout.fixed_units[k]];
        if (!(std::abs(d) <= rule.dmax))
            sum += d * d;
    }
    for (std::size_t i = layout.lists.size(); i-- > 0;) {
        const trained_list& t = layout.lists[i];
        double delta;
        if (t.column >= 0) {
            const double d = wanted[t.column] - values[t.target];
            if (std::abs(d) <= rule.dmax)
                continue;
            sum += d * d;
            delta = d * (unit_derivative(layout, t, units, lists, values, logistic) + rule.flat);
        } else {
            delta = (unit_derivative(layout, t, units, lists, values, logistic) + rule.flat) *
                    error[t.target];
        }
        if (t.feeds) {
            const lelm<U>* const links = lists[t.list].le();
            const int n = lists[t.list].nl();
            if (t.first >= 0) {
                T* const run = error + t.first;
                for (int j = 0; j < n; ++j)
                    run[j] += links[j].w() * delta;
            } else {
                for (int j = 0; j < n; ++j)
                    error[links[j].org()] += links[j].w() * delta;
            }
        }
        step(t, delta);
    }
    return sum;
}

/// Adds the pattern's gradient of list t with error term delta to g (one
/// value per parameter): delta to the bias's, delta x output of origin j to
/// link j's.
template <class T, class U>
inline void add_gradient(const trained_list& t, const neur_link<U>* lists, const T* values,
                         double delta, double* g)
{
    double* const slot = g + t.slot;
    slot[0] += delta;
    const lelm<U>* const links = lists[t.list].le();
    const int n = lists[t.list].nl();
    double* const w = slot + 1;
    if (t.first >= 0) {
        const T* const from = values + t.first;
        for (int j = 0; j < n; ++j)
            w[j] += delta * from[j];
    } else {
        for (int j = 0; j < n; ++j)
            w[j] += delta * values[links[j].org()];
    }
}

/// The gradient of a whole base, made in blocks of consecutive patterns
/// whose size depends on the base alone, each block summed in pattern order
/// on whichever thread takes it, the blocks' sums then added in block order:
/// the same bits for any number of threads. The weights do not change
/// during the pass, so the forward passes go pattern_block patterns at a
/// time, each weight read once for them (to the bit what forward() gives),
/// and each pattern's backward pass then reads its own column. Working
/// arrays are kept from one cycle to the next.
template <class T>
class base_gradient {
public:
    /// For np patterns and a layout of size parameters over nu units; at most
    /// threads threads (below 1 counts as 1).
    base_gradient(int np, std::size_t size, int nu, int threads)
        : np_(np > 0 ? np : 0),
          block_(std::max(8, (np_ + 15) / 16)),
          blocks_((np_ + block_ - 1) / block_),
          workers_(std::max(1, std::min(threads, blocks_))),
          size_(size),
          sums_(std::size_t(blocks_) * size),
          errors_(std::size_t(blocks_)),
          values_(std::size_t(workers_), std::vector<T>(std::size_t(nu > 0 ? nu : 0))),
          terms_(values_),
          columns_(std::size_t(workers_),
                   std::vector<T>(std::size_t(nu > 0 ? nu : 0) * pattern_block))
    {
    }

    /// Whether the working arrays were made for these counts.
    bool fits(int np, std::size_t size, int nu, int threads) const
    {
        return np_ == (np > 0 ? np : 0) && size_ == size &&
               values_[0].size() == std::size_t(nu > 0 ? nu : 0) &&
               workers_ == std::max(1, std::min(threads, blocks_));
    }

    /// g (size values) gets the sum over the patterns of p of each
    /// parameter's delta x origin output; returns the summed squared error.
    template <class U, class Activation>
    double compute(const training_layout& layout, const unit<T>* units,
                   const neur_link<U>* lists, const pat<T>& p, Activation activation,
                   error_rule rule, double* g)
    {
        constexpr int B = pattern_block;
        order_.lists.clear();
        for (const trained_list& t : layout.lists)
            order_.lists.push_back(t.list);
        order_ = plan_block_order(lists, std::move(order_.lists), pairs_pay(np_));
        std::atomic<int> next{0};
        const std::function<void(int)> work = [&](int worker) {
            T* const values = values_[worker].data();
            T* const terms = terms_[worker].data();
            T* const columns = columns_[worker].data();  // unit u, pattern b: [u * B + b]
            for (int u = 0; u < layout.nu; ++u)
                std::fill_n(columns + std::size_t(u) * B, B, units[u].o());
            for (int b; (b = next.fetch_add(1, std::memory_order_relaxed)) < blocks_;) {
                double* const sum = sums_.data() + std::size_t(b) * size_;  // all 0 here
                double error = 0;
                const int end = std::min(np_, (b + 1) * block_);
                with_simd([&] {
                    for (int first = b * block_; first < end; first += B) {
                        const int count = std::min(B, end - first);
                        forward_columns(layout, units, lists, p, first, count, columns,
                                        activation);
                        for (int c = 0; c < count; ++c) {
                            for (int u = 0; u < layout.nu; ++u)
                                values[u] = columns[std::size_t(u) * B + c];
                            error += backward(layout, units, lists, values, p.vo()[first + c],
                                              terms, rule, activation,
                                              [&](const trained_list& t, double delta) {
                                                  add_gradient(t, lists, values, delta, sum);
                                              });
                        }
                    }
                });
                errors_[b] = error;
            }
        };
        run(work);
        // The blocks' sums added in block order, each worker taking its own
        // slice of the parameters, and set back to 0 for the next cycle while
        // they are at hand.
        const std::size_t slice = (size_ + std::size_t(workers_) - 1) / std::size_t(workers_);
        const std::function<void(int)> add = [&](int worker) {
            const std::size_t begin = std::min(size_, slice * std::size_t(worker));
            const std::size_t end = std::min(size_, begin + slice);
            std::fill(g + begin, g + end, 0.0);
            for (int b = 0; b < blocks_; ++b) {
                double* const sum = sums_.data() + std::size_t(b) * size_;
                with_simd([&] {
                    for (std::size_t i = begin; i < end; ++i) {
                        g[i] += sum[i];
                        sum[i] = 0;
                    }
                });
            }
        };
        run(add);
        double error = 0;
        for (int b = 0; b < blocks_; ++b)
            error += errors_[b];
        return error;
    }

private:
    // The forward passes of patterns first .. first + count - 1 (count at
    // most pattern_block) into columns; the other columns keep what they hold.
    template <class U, class Logistic>
    void forward_columns(const training_layout& layout, const unit<T>* units,
                         const neur_link<U>* lists, const pat<T>& p, int first, int count,
                         T* columns, Logistic logistic) const
    {
        constexpr int B = pattern_block;
        for (int c = 0; c < count; ++c) {
            const T* const in = p.vi()[first + c];
            for (std::size_t k = 0; k < layout.inputs.size(); ++k)
                columns[std::size_t(layout.inputs[k]) * B + c] = in[k];
        }
        if (layout.functions) {
            block_inputs_with_functions(units, layout.inputs, columns);
            block_pass_with_functions(units, lists, order_, columns, *layout.functions,
                                      logistic);
        } else {
            block_pass(units, lists, order_, columns, logistic);
        }
    }

    // work(0 .. workers - 1), on the kept threads when they are free, else
    // on threads of this call's own; a thread the system refuses to start
    // leaves its blocks to the others.
    void run(const std::function<void(int)>& work) const
    {
        if (workers_ == 1 || run_on_kept_threads(workers_ - 1, work)) {
            if (workers_ == 1)
                work(0);
            return;
        }
        joined_threads helpers;
        try {
            for (int worker = 1; worker < workers_; ++worker)
                helpers.start([&work, worker] { work(worker); });
        } catch (const std::system_error&) {
        }
        work(0);
    }

    int np_;
    int block_;
    int blocks_;
    int workers_;
    std::size_t size_;
    std::vector<double> sums_;
    std::vector<double> errors_;
    std::vector<std::vector<T>> values_;
    std::vector<std::vector<T>> terms_;
    std::vector<std::vector<T>> columns_;
    block_order order_;  ///< the trained lists in the order of the forward pass
};

}  // namespace ruzoduvuz

#endif
