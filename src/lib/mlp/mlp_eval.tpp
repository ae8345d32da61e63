// mlp<T,U>: evaluation of a whole pattern base by the one-pass propagation,
// in blocks of patterns and over threads, without changing the network.
// Included by mlp.cpp after mlp_learn.tpp, whose helpers it shares.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>

#include "net/block_evaluation.h"
#include "net/list_kernels.h"
#include "util/simd_dispatch.h"

#include <numeric>
#include <vector>

namespace ruzoduvuz {

template <class T, class U>
int mlp<T, U>::prop_all(const pat<T>& p, T* out, int threads) const
{
    if (p.ni() != this->ni_)
        return refuse_base();
    const unit<T>* const units = this->u_.get();
    const neur_link<U>* const lists = this->l_.get();
    // Units 0 .. ni()-1 take the inputs, as in prop(p, i); the lists go in
    // their own order.
    evaluation_ends ends{std::vector<int>(this->ni_ > 0 ? this->ni_ : 0),
                         output_columns(units, this->nu_, this->no_)};
    std::iota(ends.inputs.begin(), ends.inputs.end(), 0);
    std::vector<int> order(this->nac_ > 0 ? this->nac_ : 0);
    std::iota(order.begin(), order.end(), 0);
    evaluate_in_blocks(p, units, this->nu_, ends, threads, out, [&](T* values) {
        with_simd([&] {
            block_pass(units, lists, order.data(), int(order.size()), values, capped_logistic<T>);
        });
    });
    return 0;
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
