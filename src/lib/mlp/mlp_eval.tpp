// mlp<T,U>: evaluation of a whole pattern base by the one-pass propagation,
// in blocks of patterns and over threads, without changing the network.
// Included by mlp.cpp after mlp_learn.tpp, whose helpers it shares.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>

#include "net/functions/function_passes.h"
#include "net/functions/network_functions.h"
#include "net/kernels/block_evaluation.h"
#include "net/kernels/list_kernels.h"
#include "util/simd_dispatch.h"

#include <numeric>
#include <utility>
#include <vector>

namespace ruzoduvuz {

namespace {

// prop_all on the rows given, refused with the pattern base's message for
// rows of another width than the network's inputs.
template <class T, class U>
int evaluate_rows(const mlp<T, U>& m, const input_rows<T>& rows, T* out, int threads)
{
    if (rows.width() != m.ni())
        return refuse_base();
    const unit<T>* const units = m.u();
    const neur_link<U>* const lists = m.l();
    unit_functions f;
    if (plan_functions(units, m.nu(), lists, m.nac(), false, f))
        return 1;
    // Units 0 .. ni()-1 take the inputs, as in prop(p, i); the lists go in
    // their own order.
    evaluation_ends ends{std::vector<int>(m.ni() > 0 ? m.ni() : 0),
                         output_columns(units, m.nu(), m.no())};
    std::iota(ends.inputs.begin(), ends.inputs.end(), 0);
    std::vector<int> lists_in_order(m.nac() > 0 ? m.nac() : 0);
    std::iota(lists_in_order.begin(), lists_in_order.end(), 0);
    const block_order order =
        plan_block_order(lists, std::move(lists_in_order), pairs_pay(rows.count()));
    auto pass = [&](T* values) {
        with_simd([&] {
            if (f.plain) {
                block_pass(units, lists, order, values, capped_logistic<T>);
            } else {
                block_inputs_with_functions(units, ends.inputs, values);
                block_pass_with_functions(units, lists, order, values, f, capped_logistic<T>);
            }
        });
    };
    return evaluate_in_blocks(rows, units, m.nu(), ends, m.nl(), threads, out, pass) ? 0 : 1;
}

}  // namespace

template <class T, class U>
int mlp<T, U>::prop_all(const pat<T>& p, T* out, int threads) const
{
    return evaluate_rows(*this, input_rows<T>(p), out, threads);
}

template <class T, class U>
int mlp<T, U>::prop_all(const T* inputs, int np, int ni, T* out, int threads) const
{
    if (np < 0 || (np > 0 && inputs == nullptr))
        return refuse_base();
    return evaluate_rows(*this, input_rows<T>(inputs, np, ni), out, threads);
}

template <class T, class U>
int mlp<T, U>::score(const pat<T>& p, net_score<T>& s, int threads) const
{
    if (p.no() != this->no_)
        return refuse_base();
    std::vector<T> outputs(std::size_t(p.np() > 0 ? p.np() : 0) *
                           (this->no_ > 0 ? this->no_ : 0));
    if (prop_all(p, outputs.data(), threads) != 0)
        return 1;
    s = score_outputs(p, outputs.data());
    return 0;
}

}  // namespace ruzoduvuz
