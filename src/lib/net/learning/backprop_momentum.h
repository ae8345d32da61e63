// BackpropMomentum [eta, mu, c, dmax]: after each pattern, every trained
// parameter changes by eta delta x (its origin's output, 1 for a bias) plus
// mu times its previous change; c is added to every derivative, so to the
// error terms handed back too.
#ifndef RUZODUVUZ_NET_LEARNING_BACKPROP_MOMENTUM_H
#define RUZODUVUZ_NET_LEARNING_BACKPROP_MOMENTUM_H

#include <ruzoduvuz/learning.h>

#include "net/learning/gradient_pass.h"

#include <vector>

namespace ruzoduvuz {

/// The previous change of every parameter, 0 at the start.
struct momentum_state {
    std::vector<double> change;
};

struct backprop_momentum {
    double eta;
    double mu;
    double flat;
    double dmax;
    double* change;

    backprop_momentum(const learning_function& f, momentum_state& state)
        : eta(f.parameter(0)),
          mu(f.parameter(1)),
          flat(f.parameter(2)),
          dmax(f.parameter(3)),
          change(state.change.data())
    {
    }
    error_rule rule() const { return {dmax, flat}; }

    template <class T, class U>
    void step(const trained_list& t, double delta, const T* values, unit<T>* units,
              neur_link<U>* lists)
    {
        double* const c = change + t.slot;
        const double le = eta * delta;
        c[0] = le + mu * c[0];
        units[t.target].set_bi(units[t.target].bi() + c[0]);
        lelm<U>* const links = lists[t.list].le();
        const int n = lists[t.list].nl();
        double* const cw = c + 1;
        if (t.first >= 0) {
            const T* const from = values + t.first;
            for (int j = 0; j < n; ++j) {
                cw[j] = le * from[j] + mu * cw[j];
                links[j].set_w(links[j].w() + cw[j]);
            }
        } else {
            for (int j = 0; j < n; ++j) {
                cw[j] = le * values[links[j].org()] + mu * cw[j];
                links[j].set_w(links[j].w() + cw[j]);
            }
        }
    }
};

}  // namespace ruzoduvuz

#endif
