// BackpropWeightDecay [eta, d, wmin, dmax]: after each pattern, every
// trained parameter w becomes w + (eta delta x (origin's output, 1 for a
// bias) - d w), the decay taken on the value before the step. Links whose
// weight is below wmin in size are removed at the end of the cycle (the
// caller does that: it changes the network's structure).
#ifndef RUZODUVUZ_NET_LEARNING_BACKPROP_WEIGHT_DECAY_H
#define RUZODUVUZ_NET_LEARNING_BACKPROP_WEIGHT_DECAY_H

#include <ruzoduvuz/learning.h>

#include "net/learning/gradient_pass.h"

#include <cmath>

namespace ruzoduvuz {

struct backprop_weight_decay {
    double eta;
    double decay;
    double wmin;
    double dmax;
    bool small_weights = false;  ///< whether a weight fell below wmin in size

    explicit backprop_weight_decay(const learning_function& f)
        : eta(f.parameter(0)), decay(f.parameter(1)), wmin(f.parameter(2)), dmax(f.parameter(3))
    {
    }
    error_rule rule() const { return {dmax, 0}; }

    template <class T, class U>
    void step(const trained_list& t, double delta, const T* values, unit<T>* units,
              neur_link<U>* lists)
    {
        const double le = eta * delta;
        unit<T>& target = units[t.target];
        target.set_bi(target.bi() + (le - decay * target.bi()));
        lelm<U>* const links = lists[t.list].le();
        const int n = lists[t.list].nl();
        for (int j = 0; j < n; ++j) {
            const U w = links[j].w();
            const U moved = w + (le * values[links[j].org()] - decay * w);
            links[j].set_w(moved);
            small_weights = small_weights || std::abs(moved) < wmin;
        }
    }
};

}  // namespace ruzoduvuz

#endif
