// The derivative of a unit's activation function that the learning
// functions use, taken on its activation: a (1 - a) for the logistic every
// unit has by default, otherwise the one the function table gives for the
// unit's own functions.
#ifndef RUZODUVUZ_NET_LEARNING_DERIVATIVE_H
#define RUZODUVUZ_NET_LEARNING_DERIVATIVE_H

#include <ruzoduvuz/link.h>
#include <ruzoduvuz/unit.h>

#include "net/functions/function_passes.h"
#include "net/kernels/list_kernels.h"
#include "net/learning/training_layout.h"

namespace ruzoduvuz {

/// The net input of list t's target, without its bias.
template <class T, class U>
inline T net_input(const trained_list& t, const neur_link<U>* lists, const T* values)
{
    const neur_link<U>& list = lists[t.list];
    return t.first >= 0 ? weighted_sum_of_run<T>(list.le(), list.nl(),
                                                 static_cast<const T*>(values + t.first))
                        : weighted_sum<T>(list.le(), list.nl(), values);
}

/// The derivative of list t's target, whose value the forward pass left in
/// values; logistic is the network's form of the logistic.
template <class T, class U, class Logistic>
inline double unit_derivative(const training_layout& layout, const trained_list& t,
                              const unit<T>* units, const neur_link<U>* lists, const T* values,
                              Logistic logistic)
{
    const T a = values[t.target];
    const unit_functions* const f = layout.functions;
    if (!f)
        return a * (1 - a);
    return unit_slope(f->act[t.target], f->out[t.target], a, units[t.target].bi(), logistic,
                      [&] { return net_input(t, lists, values); });
}

}  // namespace ruzoduvuz

#endif
