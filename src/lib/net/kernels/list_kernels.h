// The two inner loops over an incoming list: the net input of its target,
// and the gradient step on its weights. Each comes in two forms with the
// same arithmetic in the same order, so the same results: one that finds
// every origin through the element, and one for a list whose origins are
// the consecutive units from `from` on, which reads their outputs in turn.
#ifndef RUZODUVUZ_MLP_LIST_KERNELS_H
#define RUZODUVUZ_MLP_LIST_KERNELS_H

#include <ruzoduvuz/lelm.h>
#include <ruzoduvuz/link.h>
#include <ruzoduvuz/unit.h>

#include "net/kernels/run_kernels.h"

#include <cstddef>
#include <type_traits>
#include <vector>

namespace ruzoduvuz {

// The sum over the list of output(j) x weight of element j, in four partial
// sums, element j going to sum j % 4, combined as (s0 + s1) + (s2 + s3): the
// additions no longer wait for one another, the result is the same on every
// run, and it agrees with the sum in list order to rounding (exactly so for
// lists of up to three elements). The sums are four named variables and the
// last elements are written out, so that the sums stay in registers: an
// array of sums indexed in a loop makes the compiler keep it in memory.
// Declared inline so that each pass has it in its own loop over the lists
// rather than calling it once per list.
template <class T, class U, class Output>
inline T sum_of_products(const lelm<U>* links, int n, Output output)
{
    T s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        s0 += output(j) * links[j].w();
        s1 += output(j + 1) * links[j + 1].w();
        s2 += output(j + 2) * links[j + 2].w();
        s3 += output(j + 3) * links[j + 3].w();
    }
    if (j < n)
        s0 += output(j) * links[j].w();
    if (j + 1 < n)
        s1 += output(j + 1) * links[j + 1].w();
    if (j + 2 < n)
        s2 += output(j + 2) * links[j + 2].w();
    return (s0 + s1) + (s2 + s3);
}

// Outputs are read from the units, or from a copy of them in an array
// (contiguous, and found by plain indexing).
template <class T>
T output_of(const unit<T>& u)
{
    return u.o();
}

template <class T>
std::enable_if_t<std::is_floating_point_v<T>, T> output_of(T output)
{
    return output;
}

// The net input of a list's target, without its bias; outputs[k] is unit
// k or its output.
template <class T, class U, class Outputs>
T weighted_sum(const lelm<U>* links, int n, Outputs outputs)
{
    return sum_of_products<T>(links, n,
                              [&](int j) { return output_of(outputs[links[j].org()]); });
}

// The same for consecutive origins, from[j] being element j's origin.
template <class T, class U, class Outputs>
T weighted_sum_of_run(const lelm<U>* links, int n, Outputs from)
{
    if constexpr (std::is_same_v<Outputs, const double*> && std::is_same_v<U, double>)
        return sum_of_run(links, n, from);
    else
        return sum_of_products<T>(links, n, [&](int j) { return output_of(from[j]); });
}

// The first unit of the run a list's origins likely make, its first origin,
// or -1 when they cannot: its last origin is not where the run would end,
// or the run would leave the nu units.
template <class U>
int likely_run(const lelm<U>* links, int n, int nu)
{
    if (n == 0)
        return -1;
    const int first = links[0].org();
    const bool fits = first >= 0 && first <= nu - n && links[n - 1].org() == first + n - 1;
    return fits ? first : -1;
}

// The same sum for a list whose origins are likely consecutive, outputs
// holding the outputs of all nu units: summed along the run while its
// origins are checked, and, should one differ (origins may change at any
// time), through the origins. The same bits either way; nothing is kept
// between calls that could go stale.
template <class T, class U>
T weighted_sum_guessing_run(const lelm<U>* links, int n, const T* outputs, int nu)
{
    if constexpr (std::is_same_v<T, double> && std::is_same_v<U, double>) {
        const int first = likely_run(links, n, nu);
        double sum;
        if (first >= 0 && sum_of_expected_run(links, n, outputs + first, first, sum))
            return sum;
    }
    return weighted_sum<T>(links, n, outputs);
}

// What weighted_sums_of_likely_runs made of two lists.
enum class pair_sums {
    made,                // both sums made
    not_runs,            // not tried: the lists do not look like runs to sum together
    not_runs_after_all  // tried: an origin differs from its run's
};

// The sums of lists a and b, b coming right after a in the pass, made at
// once when both likely read runs of the same length and b's does not read
// a's target (so b need not wait for it); into sums when their origins
// prove consecutive.
template <class T, class U>
pair_sums weighted_sums_of_likely_runs(const neur_link<U>& a, const neur_link<U>& b,
                                       const T* outputs, int nu, T* sums)
{
    if constexpr (std::is_same_v<T, double> && std::is_same_v<U, double>) {
        const int n = a.nl();
        if (b.nl() != n)
            return pair_sums::not_runs;
        const lelm<U>* const links[2] = {a.le(), b.le()};
        const int first[2] = {likely_run(links[0], n, nu), likely_run(links[1], n, nu)};
        if (first[0] < 0 || first[1] < 0 || (a.ta() >= first[1] && a.ta() < first[1] + n))
            return pair_sums::not_runs;
        const double* const from[2] = {outputs + first[0], outputs + first[1]};
        return sums_of_expected_runs(links, n, from, first, sums) ? pair_sums::made
                                                                  : pair_sums::not_runs_after_all;
    }
    return pair_sums::not_runs;
}

// Patterns propagated together by the whole-base evaluation.
constexpr int pattern_block = 8;

// The net inputs of one list's target for a block of pattern_block patterns
// at once. values holds the block's outputs unit by unit: values[k *
// pattern_block + b] is unit k's output for pattern b. sums[b] gets, to the
// bit, what sum_of_products gives for pattern b: the same four partial
// sums, each in list order, combined in the same way. Each weight and
// origin is read once for the whole block, and the patterns' products are
// side by side for the vector units.
template <class T, class U>
inline void block_sums(const lelm<U>* links, int n, const T* values, T* sums)
{
    constexpr int B = pattern_block;
    T s0[B] = {}, s1[B] = {}, s2[B] = {}, s3[B] = {};
    auto add = [&](T* s, int j) {
        const U w = links[j].w();
        const T* const v = values + std::size_t(links[j].org()) * B;
        for (int b = 0; b < B; ++b)
            s[b] += v[b] * w;
    };
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        add(s0, j);
        add(s1, j + 1);
        add(s2, j + 2);
        add(s3, j + 3);
    }
    if (j < n)
        add(s0, j);
    if (j + 1 < n)
        add(s1, j + 1);
    if (j + 2 < n)
        add(s2, j + 2);
    for (int b = 0; b < B; ++b)
        sums[b] = (s0[b] + s1[b]) + (s2[b] + s3[b]);
}

// Every weight of the list moves by c x output(j). A plain loop: its vector
// form, two links a round, runs faster than any unrolling by hand.
template <class U, class Output>
void add_to_weights(lelm<U>* links, int n, U c, Output output)
{
    for (int j = 0; j < n; ++j)
        links[j].set_w(links[j].w() + c * output(j));
}

// The gradient step on one list with error term e, rate r and the
// target's derivative d: every weight moves by e r d (output of its origin),
// the target's bias by e r d; returns d. Origins' outputs come from outputs
// (units or their outputs), or, when from is not null, from from[j] along
// the list's consecutive origins.
template <class T, class U, class Outputs>
T gradient_step_by(const neur_link<U>& list, unit<T>* units, U e, U r, Outputs outputs,
                   Outputs from, T d)
{
    unit<T>& target = units[list.ta()];
    const U c = e * (r * d);
    lelm<U>* const links = list.le();
    if (from) {
        if constexpr (std::is_same_v<Outputs, const double*> && std::is_same_v<U, double>)
            add_to_run_weights(links, list.nl(), c, from);
        else
            add_to_weights(links, list.nl(), c, [&](int j) { return output_of(from[j]); });
    } else {
        add_to_weights(links, list.nl(), c,
                       [&](int j) { return output_of(outputs[links[j].org()]); });
    }
    target.set_bi(target.bi() + c);
    return d;
}

// The same step for a logistic target of output o: d = o(1 - o).
template <class T, class U, class Outputs>
T gradient_step(const neur_link<U>& list, unit<T>* units, U e, U r, Outputs outputs,
                Outputs from)
{
    const T o = units[list.ta()].o();
    return gradient_step_by(list, units, e, r, outputs, from, T(o * (1 - o)));
}

// What a training run finds out about each list once rather than at every
// presentation: where its consecutive origins start (-1 when they are not
// consecutive), and whether it must hand error terms back at all (not when
// none of its origins is the target of a list: nothing reads their terms).
struct list_plan {
    std::vector<int> first;
    std::vector<char> feeds_lists;
};

template <class U>
list_plan plan_lists(const neur_link<U>* lists, int nac, int nu)
{
    list_plan plan{std::vector<int>(nac > 0 ? nac : 0), std::vector<char>(nac > 0 ? nac : 0)};
    std::vector<char> has_list(nu > 0 ? nu : 0);
    for (int k = 0; k < nac; ++k)
        has_list[lists[k].ta()] = 1;
    for (int k = 0; k < nac; ++k) {
        const lelm<U>* links = lists[k].le();
        const int n = lists[k].nl();
        const int first = n > 0 ? links[0].org() : 0;
        bool consecutive = true;
        for (int j = 0; j < n; ++j) {
            consecutive = consecutive && links[j].org() == first + j;
            plan.feeds_lists[k] |= has_list[links[j].org()];
        }
        plan.first[k] = consecutive ? first : -1;
    }
    return plan;
}

}  // namespace ruzoduvuz

#endif
