// BackpropBatch [eta, dmax]: the gradient summed over the whole base, then
// one step of eta / P times it, P being the number of patterns: the mean
// gradient's step.
#ifndef RUZODUVUZ_NET_LEARNING_BACKPROP_BATCH_H
#define RUZODUVUZ_NET_LEARNING_BACKPROP_BATCH_H

#include <ruzoduvuz/learning.h>

#include "net/learning/gradient_pass.h"

#include <vector>

namespace ruzoduvuz {

struct backprop_batch {
    double eta;
    double dmax;

    explicit backprop_batch(const learning_function& f)
        : eta(f.parameter(0)), dmax(f.parameter(1))
    {
    }
    error_rule rule() const { return {dmax, 0}; }

    /// One cycle: gradient(g) fills g with the base's summed gradient at the
    /// weights as they stand and returns the error there, which the cycle
    /// returns.
    template <class T, class U, class Gradient>
    double cycle(const training_layout& layout, unit<T>* units, neur_link<U>* lists, int np,
                 std::vector<double>& g, Gradient gradient)
    {
        const double error = gradient(g.data());
        if (np <= 0)
            return error;
        const double rate = eta / np;
        update_parameters(layout, units, lists,
                          [&](std::size_t i, double w) { return w + g[i] * rate; });
        return error;
    }
};

}  // namespace ruzoduvuz

#endif
