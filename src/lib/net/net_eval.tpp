// net<T,U>: evaluation of a whole pattern base, in blocks of patterns and
// over threads, without changing the network. Included by net.cpp after
// net_learn.tpp, whose refusal of a loop it shares.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "net/functions/function_passes.h"
#include "net/functions/network_functions.h"
#include "net/kernels/block_evaluation.h"
#include "net/kernels/list_kernels.h"
#include "net/order/prop_order.h"
#include "util/simd_dispatch.h"

#include <cmath>
#include <utility>
#include <vector>

namespace ruzoduvuz {

namespace {

// prop_all on the rows given: refused (1, no message) for rows of another
// width than the network's inputs, as prop refuses them.
template <class T, class U>
int evaluate_rows(const net<T, U>& n, const input_rows<T>& rows, T* out, int threads)
{
    if (rows.width() != n.ni())
        return 1;
    const unit<T>* const units = n.u();
    const neur_link<U>* const lists = n.l();
    const int nu = n.nu();
    unit_functions f;
    if (plan_functions(units, nu, lists, n.nac(), false, f))
        return 1;
    prop_order prop = plan_prop(units, lists, n.nac(), nu, n.no());
    if (!prop.complete)
        return refuse_loop();
    const block_order order =
        plan_block_order(lists, std::move(prop.lists), pairs_pay(rows.count()));
    // The k-th input unit in unit order takes input value k, as in prop(p, i).
    evaluation_ends ends{{}, output_columns(units, nu, n.no())};
    for (int i = 0; i < nu && int(ends.inputs.size()) < n.ni(); ++i)
        if (units[i].t() == 0)
            ends.inputs.push_back(i);
    auto logistic = [](T s, T bias) { return T(1) / (T(1) + std::exp(-s - bias)); };
    auto pass = [&](T* values) {
        with_simd([&] {
            if (f.plain) {
                block_pass(units, lists, order, values, logistic);
            } else {
                block_inputs_with_functions(units, ends.inputs, values);
                block_pass_with_functions(units, lists, order, values, f, plain_logistic<T>);
            }
        });
    };
    return evaluate_in_blocks(rows, units, nu, ends, n.nl(), threads, out, pass) ? 0 : 1;
}

}  // namespace

template <class T, class U>
int net<T, U>::prop_all(const pat<T>& p, T* out, int threads) const
{
    // A perceptron is computed by its own one-pass propagation.
    if (const auto* perceptron = dynamic_cast<const mlp<T, U>*>(this))
        return perceptron->prop_all(p, out, threads);
    return evaluate_rows(*this, input_rows<T>(p), out, threads);
}

template <class T, class U>
int net<T, U>::prop_all(const T* inputs, int np, int ni, T* out, int threads) const
{
    if (const auto* perceptron = dynamic_cast<const mlp<T, U>*>(this))
        return perceptron->prop_all(inputs, np, ni, out, threads);
    if (np < 0 || (np > 0 && inputs == nullptr))
        return 1;
    return evaluate_rows(*this, input_rows<T>(inputs, np, ni), out, threads);
}

template <class T, class U>
int net<T, U>::score(const pat<T>& p, net_score<T>& s, int threads) const
{
    if (const auto* perceptron = dynamic_cast<const mlp<T, U>*>(this))
        return perceptron->score(p, s, threads);
    if (p.no() != no_)
        return 1;
    std::vector<T> outputs(std::size_t(p.np() > 0 ? p.np() : 0) * (no_ > 0 ? no_ : 0));
    if (net<T, U>::prop_all(p, outputs.data(), threads) != 0)
        return 1;
    s = score_outputs(p, outputs.data());
    return 0;
}

}  // namespace ruzoduvuz
