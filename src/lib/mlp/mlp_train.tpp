// mlp<T,U>: training with the network's learning function through the
// perceptron's own one-pass propagation. Included by mlp.cpp after
// mlp_learn.tpp, whose activation it shares.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>

#include "catalogue/catalogue.h"
#include "net/learning/training_run.h"
#include "util/messages.h"

#include <numeric>
#include <ostream>
#include <vector>

namespace ruzoduvuz {

template <class T, class U>
int mlp<T, U>::train(const pat<T>& p, int ncyc, int verbose, T* err,
                     const std::function<bool(int, T)>& on_cycle,
                     const training_options& options)
{
    if (p.ni() != this->ni_ || p.no() != this->no_) {
        say(message_out(), msg::mlp_base_incompatible, this->ni_, p.ni(), this->no_, p.no())
            << std::flush;
        return 1;
    }
    if (this->function_.kind() == learning_kind::unknown)
        return refuse_unknown_function(this->function_);
    // Every list in layer order, as prop() computes them.
    auto plan = [this](training_layout& layout) {
        std::vector<int> order(static_cast<std::size_t>(this->nac_ > 0 ? this->nac_ : 0));
        std::iota(order.begin(), order.end(), 0);
        layout = make_layout(this->u_.get(), this->l_.get(), this->nu_, this->ni_, this->no_,
                             order.data(), this->nac_ > 0 ? this->nac_ : 0);
        return true;
    };
    unit_functions functions;
    if (plan_functions(this->u_.get(), this->nu_, this->l_.get(), this->nac_, true, functions))
        return 1;
    if (verbose)
        say(message_out(), msg::mlp_training, this->nm()) << std::flush;
    return run_training(*this, this->learning_, this->function_, functions, p, ncyc, verbose, err,
                        on_cycle, options, plan,
                        [](T s, T bias) { return capped_logistic(s, bias); });
}

}  // namespace ruzoduvuz
