// net<T,U>: training with the network's learning function. Included by
// net.cpp after net_learn.tpp, whose propagation and loop refusal it shares.
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "catalogue/catalogue.h"
#include "net/learning/training_run.h"
#include "net/order/prop_order.h"
#include "util/messages.h"

#include <cmath>

namespace ruzoduvuz {

template <class T, class U>
int net<T, U>::train(const pat<T>& p, int ncyc, int verbose, T* err,
                     const std::function<bool(int, T)>& on_cycle)
{
    return train(p, ncyc, verbose, err, on_cycle, training_options());
}

template <class T, class U>
int net<T, U>::train(const pat<T>& p, int ncyc, int verbose, T* err,
                     const std::function<bool(int, T)>& on_cycle,
                     const training_options& options)
{
    if (p.ni() != ni_ || p.no() != no_) {
        say(message_out(), msg::net_incompatible_base);
        return 1;
    }
    if (function_.kind() == learning_kind::unknown)
        return refuse_unknown_function(function_);
    // The lists in the order prop() computes them.
    auto plan = [this](training_layout& layout) {
        const prop_order order = plan_prop(u_.get(), l_.get(), nac_, nu_, no_);
        if (!order.complete)
            return refuse_loop() == 0;
        layout = make_layout(u_.get(), l_.get(), nu_, ni_, no_, order.lists.data(),
                             static_cast<int>(order.lists.size()));
        return true;
    };
    unit_functions functions;
    if (plan_functions(u_.get(), nu_, l_.get(), nac_, true, functions))
        return 1;
    if (verbose)
        say(message_out(), msg::net_training_network, name_);
    auto logistic = [](T s, T bias) { return T(1) / (T(1) + std::exp(-s - bias)); };
    return run_training(*this, learning_, function_, functions, p, ncyc, verbose, err, on_cycle, options,
                        plan, logistic);
}

}  // namespace ruzoduvuz
