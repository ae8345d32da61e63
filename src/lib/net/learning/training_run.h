// The cycles of a training call with a learning function, shared by the
// generic network and the perceptron: what differs between them (the lists
// and their order, the activation) comes in as plan and activation.
#ifndef RUZODUVUZ_NET_LEARNING_TRAINING_RUN_H
#define RUZODUVUZ_NET_LEARNING_TRAINING_RUN_H

#include <ruzoduvuz/learning.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "catalogue/catalogue.h"
#include "net/learning/backprop_batch.h"
#include "net/learning/backprop_momentum.h"
#include "net/learning/backprop_weight_decay.h"
#include "net/learning/gradient_pass.h"
#include "net/learning/learning_state.h"
#include "net/learning/quickprop.h"
#include "net/learning/rprop.h"
#include "net/learning/scg.h"
#include "net/learning/std_backpropagation.h"
#include "net/learning/training_layout.h"
#include "net/training_progress.h"
#include "util/messages.h"
#include "util/seed.h"
#include "util/simd_dispatch.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

namespace ruzoduvuz {

/// The refusal of a learning function the library does not know.
inline int refuse_unknown_function(const learning_function& f)
{
    say(message_out(), msg::net_unknown_learning_function, f.name());
    return 1;
}

/// Removes every link of n whose weight is below wmin in size.
template <class T, class U>
void remove_small_links(net<T, U>& n, double wmin)
{
    std::vector<std::pair<int, int>> small;  // (target, origin)
    for (int k = 0; k < n.nac(); ++k) {
        const neur_link<U>& list = n.l()[k];
        for (int j = 0; j < list.nl(); ++j)
            if (std::abs(list.le()[j].w()) < wmin)
                small.emplace_back(list.ta(), list.le()[j].org());
    }
    for (const auto& [ta, org] : small)
        n.del_le(ta, org);
}

/// ncyc cycles of f over p on n, the state f carries held in held, functions
/// the units' functions as plan_functions found them (the network's
/// structure changes only where weight decay removes links, which leaves the
/// units as they are). plan(layout)
/// makes the layout of n's trained lists, or returns false (with its
/// message) when it cannot; activation(net input, bias) is a unit's output.
/// *err gets the last cycle's error; on_cycle as in net::train. 0, or 1 when
/// plan refuses.
template <class T, class U, class Plan, class Activation>
int run_training(net<T, U>& n, std::unique_ptr<learning_state>& held,
                 const learning_function& f, const unit_functions& functions, const pat<T>& p,
                 int ncyc, int verbose, T* err,
                 const std::function<bool(int, T)>& on_cycle, const training_options& options,
                 Plan plan, Activation activation)
{
    training_layout layout;
    if (!plan(layout))
        return 1;
    auto with_functions = [&] { layout.functions = functions.plain ? nullptr : &functions; };
    with_functions();
    learning_state* state = &state_for(held, f, layout);
    const int np = p.np() > 0 ? p.np() : 0;
    const training_progress progress(ncyc, verbose);
    T last = 0;
    bool going_on = true;

    // One cycle of an on-line function: a step after every pattern.
    std::vector<T> values(std::size_t(n.nu() > 0 ? n.nu() : 0));
    std::vector<T> terms(values.size());
    std::vector<int> order(static_cast<std::size_t>(np));
    std::vector<std::uint64_t> keys(static_cast<std::size_t>(np));
    auto take_outputs = [&] {
        for (int u = 0; u < n.nu(); ++u)
            values[u] = n.u()[u].o();
    };
    take_outputs();
    auto online_cycle = [&](auto& function) {
        if (options.shuffle)
            random_order(order.data(), keys.data(), np);
        else
            std::iota(order.begin(), order.end(), 0);
        double error = 0;
        unit<T>* const units = n.u();
        neur_link<U>* const lists = n.l();
        with_simd([&] {
            for (int i = 0; i < np; ++i) {
                const int q = order[i];
                forward(layout, units, lists, p.vi()[q], values.data(), activation);
                error += backward(layout, units, lists, values.data(), p.vo()[q], terms.data(),
                                  function.rule(), activation,
                                  [&](const trained_list& t, double delta) {
                                      function.step(t, delta, values.data(), units, lists);
                                  });
            }
        });
        return error;
    };

    // One cycle of a function that steps after the whole base.
    std::vector<double> g;
    auto epoch_cycle = [&](auto& function) {
        std::unique_ptr<base_gradient<T>>& gradient = state->gradient;
        if (!gradient || !gradient->fits(np, layout.size, n.nu(), options.threads))
            gradient = std::make_unique<base_gradient<T>>(np, layout.size, n.nu(), options.threads);
        if (g.size() != layout.size)
            g.assign(layout.size, 0.0);
        unit<T>* const units = n.u();
        neur_link<U>* const lists = n.l();
        auto at_weights = [&](double* sum) {
            return gradient->compute(layout, units, lists, p, activation, function.rule(), sum);
        };
        return function.cycle(layout, units, lists, np, g, at_weights);
    };

    for (int c = 0; c < ncyc && going_on; ++c) {
        progress.show(c);
        double error = 0;
        switch (f.kind()) {
        case learning_kind::std_backpropagation: {
            std_backpropagation function(f);
            error = online_cycle(function);
            break;
        }
        case learning_kind::backprop_momentum: {
            backprop_momentum function(f, state->momentum);
            error = online_cycle(function);
            break;
        }
        case learning_kind::backprop_weight_decay: {
            backprop_weight_decay function(f);
            error = online_cycle(function);
            if (function.small_weights) {
                // Removing links changes the structure: planned again.
                remove_small_links(n, function.wmin);
                if (!plan(layout))
                    return 1;
                with_functions();
                state = &state_for(held, f, layout);
                take_outputs();  // a unit whose list went keeps its own output
            }
            break;
        }
        case learning_kind::backprop_batch: {
            backprop_batch function(f);
            error = epoch_cycle(function);
            break;
        }
        case learning_kind::rprop: {
            rprop function(f, state->rprop);
            error = epoch_cycle(function);
            break;
        }
        case learning_kind::quickprop: {
            quickprop function(f, state->quickprop);
            error = epoch_cycle(function);
            break;
        }
        case learning_kind::scg: {
            scg function(f, state->scg);
            error = epoch_cycle(function);
            break;
        }
        case learning_kind::unknown:
            return refuse_unknown_function(f);
        }
        last = T(error);
        if (on_cycle)
            going_on = on_cycle(c, last);
    }
    progress.finish();
    if (err)
        *err = last;
    return 0;
}

}  // namespace ruzoduvuz

#endif
