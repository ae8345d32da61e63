// net<T,U>: evaluation of a whole pattern base, in blocks of patterns and
// over threads, without changing the network. Included by net.cpp after
// net_learn.tpp, whose refusal of a loop it shares.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "net/block_evaluation.h"
#include "net/list_kernels.h"
#include "net/prop_order.h"
#include "util/simd_dispatch.h"

#include <cmath>
#include <vector>

namespace ruzoduvuz {

template <class T, class U>
int net<T, U>::prop_all(const pat<T>& p, T* out, int threads) const
{
    // A perceptron is computed by its own one-pass propagation.
    if (const auto* perceptron = dynamic_cast<const mlp<T, U>*>(this))
        return perceptron->prop_all(p, out, threads);
    if (p.ni() != ni_)
        return 1;
    const unit<T>* const units = u_.get();
    const neur_link<U>* const lists = l_.get();
    const prop_order order = plan_prop(units, lists, nac_, nu_, no_);
    if (!order.complete)
        return refuse_loop();
    // The k-th input unit in unit order takes input value k, as in prop(p, i).
    evaluation_ends ends{{}, output_columns(units, nu_, no_)};
    for (int i = 0; i < nu_ && int(ends.inputs.size()) < ni_; ++i)
        if (units[i].t() == 0)
            ends.inputs.push_back(i);
    auto logistic = [](T s, T bias) { return T(1) / (T(1) + std::exp(-s - bias)); };
    evaluate_in_blocks(p, units, nu_, ends, threads, out, [&](T* values) {
        with_simd([&] {
            block_pass(units, lists, order.lists.data(), int(order.lists.size()), values,
                       logistic);
        });
    });
    return 0;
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
