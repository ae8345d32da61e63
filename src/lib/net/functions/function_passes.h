// How the passes apply the units' functions outside the logistic path: a
// unit's output from its net input, the softmax over the output units, the
// derivative training takes, the output function of input units, and the
// block pass of the whole-base evaluation.
#ifndef RUZODUVUZ_NET_FUNCTION_PASSES_H
#define RUZODUVUZ_NET_FUNCTION_PASSES_H

#include <ruzoduvuz/link.h>
#include <ruzoduvuz/unit.h>

#include "net/functions/function_table.h"
#include "net/functions/network_functions.h"
#include "net/kernels/block_evaluation.h"
#include "net/kernels/list_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ruzoduvuz {

// What an input unit outputs for pattern value v.
template <class T>
inline T input_output(const unit<T>& u, T v)
{
    return u.default_functions() ? v : apply_output(u.out(), v);
}

// The output of unit t of net input s and bias b, outside the plain path;
// a softmax unit keeps x until normalise_softmax.
template <class T, class Logistic>
inline T unit_output(const unit_functions& f, int t, T s, T b, Logistic logistic)
{
    const act_function act = f.act[t];
    const T a = activate(act, s, b, logistic);
    return act == act_function::softmax ? a : apply_output(f.out[t], a);
}

// The softmax over the units of f.softmax, whose values (got by get(u),
// stored by set(u, v)) hold their net inputs, then their output functions.
template <class T, class Get, class Set>
void normalise_softmax(const unit_functions& f, Get get, Set set)
{
    if (f.softmax.empty())
        return;
    T top = get(f.softmax[0]);
    for (const int u : f.softmax)
        top = std::max(top, get(u));
    T sum = 0;
    for (const int u : f.softmax) {
        const T e = std::exp(get(u) - top);
        set(u, e);
        sum += e;
    }
    for (const int u : f.softmax)
        set(u, apply_output(f.out[u], get(u) / sum));
}

// The derivative training takes for a unit of functions act and out whose
// output is o; net_input() gives s, the weighted sum of its list as the
// pass made it, called only where the activation cannot be told from o.
template <class T, class Logistic, class NetInput>
T unit_slope(act_function act, out_function out, T o, T b, Logistic logistic,
             NetInput net_input)
{
    if (act == act_function::softmax)
        return T(1);  // with cross-entropy, the error term is t - o itself
    if (out == out_function::identity && !act_entries[int(act)].needs_net_input)
        return derive(act, T(0), o);
    const T s = net_input();
    return derive(act, s + b, activate(act, s, b, logistic));
}

// The block pass (see block_pass) through the lists of order, each target
// computed by its own functions, then the softmax of every pattern of the
// block.
template <class T, class U, class Logistic>
void block_pass_with_functions(const unit<T>* units, const neur_link<U>* lists,
                               const block_order& order, T* values, const unit_functions& f,
                               Logistic logistic)
{
    constexpr int B = pattern_block;
    block_pass_by_target(units, lists, order, values, [&](int t, T sum, T bias) {
        return unit_output(f, t, sum, bias, logistic);
    });
    for (int b = 0; b < B; ++b)
        normalise_softmax<T>(
            f, [&](int u) { return values[std::size_t(u) * B + b]; },
            [&](int u, T v) { values[std::size_t(u) * B + b] = v; });
}

// The input units' output functions on a block's pattern values (units
// numbered in inputs), before the block pass.
template <class T>
void block_inputs_with_functions(const unit<T>* units, const std::vector<int>& inputs,
                                 T* values)
{
    constexpr int B = pattern_block;
    for (const int u : inputs) {
        if (units[u].default_functions())
            continue;
        T* const value = values + std::size_t(u) * B;
        for (int b = 0; b < B; ++b)
            value[b] = apply_output(units[u].out(), value[b]);
    }
}

}  // namespace ruzoduvuz

#endif
