// Quickprop [eta, mu, nu, dmax]: after the whole base, each parameter takes
// the step to the minimum of the parabola through its last two slopes,
// capped at mu times its last step, plus a gradient step -eta s while the
// slope keeps the direction of the last step; a gradient step alone when
// there is no last step. nu is a weight decay added to the slopes; 0.1 is
// added to every derivative.
#ifndef RUZODUVUZ_NET_LEARNING_QUICKPROP_H
#define RUZODUVUZ_NET_LEARNING_QUICKPROP_H

#include <ruzoduvuz/learning.h>

#include "net/learning/gradient_pass.h"

#include <vector>

namespace ruzoduvuz {

/// Each parameter's last change, last slope, and the decay term the next
/// slope starts from (nu times the weight after the last change; 0 at the
/// start).
struct quickprop_state {
    std::vector<double> change;
    std::vector<double> slope;
    std::vector<double> decay;
};

struct quickprop {
    double eta;
    double mu;
    double nu;
    double dmax;
    quickprop_state& state;

    quickprop(const learning_function& f, quickprop_state& s)
        : eta(f.parameter(0)), mu(f.parameter(1)), nu(f.parameter(2)), dmax(f.parameter(3)),
          state(s)
    {
    }
    error_rule rule() const { return {dmax, 0.1}; }

    void start(std::size_t size)
    {
        state.change.assign(size, 0.0);
        state.slope.assign(size, 0.0);
        state.decay.assign(size, 0.0);
    }

    /// The change of a parameter whose slope is s, last slope sp and last
    /// change dp.
    double change(double s, double sp, double dp) const
    {
        const double shrink = mu / (1 + mu);
        if (dp > 0)
            return (s < 0 ? -eta * s : 0.0) + (s <= shrink * sp ? mu * dp : s / (sp - s) * dp);
        if (dp < 0)
            return (s > 0 ? -eta * s : 0.0) + (s >= shrink * sp ? mu * dp : s / (sp - s) * dp);
        return -eta * s;
    }

    template <class T, class U, class Gradient>
    double cycle(const training_layout& layout, unit<T>* units, neur_link<U>* lists, int,
                 std::vector<double>& g, Gradient gradient)
    {
        const double error = gradient(g.data());
        double* const dp = state.change.data();
        double* const sp = state.slope.data();
        double* const start = state.decay.data();
        update_parameters(layout, units, lists, [&](std::size_t i, double w) {
            const double s = start[i] - g[i];
            dp[i] = change(s, sp[i], dp[i]);
            sp[i] = s;
            const double moved = w + dp[i];
            start[i] = nu * moved;
            return moved;
        });
        return error;
    }
};

}  // namespace ruzoduvuz

#endif
