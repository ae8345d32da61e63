// Rprop [delta0, deltamax, alpha]: after the whole base, each parameter
// moves by its own step size against the sign of its slope; the step grows
// by 1.2 (to deltamax at most) while the slope keeps its sign, shrinks by
// 0.5 (to 1e-6 at least) when it changes, and that cycle the parameter
// stays where it is. 0 gives delta0 0.001 and deltamax 2; alpha is a weight
// decay 10^-alpha (none for 0). No tolerance: every output counts.
#ifndef RUZODUVUZ_NET_LEARNING_RPROP_H
#define RUZODUVUZ_NET_LEARNING_RPROP_H

#include <ruzoduvuz/learning.h>

#include "net/learning/gradient_pass.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ruzoduvuz {

/// Each parameter's step size (delta0 at the start) and its last change.
struct rprop_state {
    std::vector<double> step;
    std::vector<double> change;
};

struct rprop {
    double delta0;
    double delta_max;
    double decay;
    rprop_state& state;

    rprop(const learning_function& f, rprop_state& s)
        : delta0(f.parameter(0) == 0 ? 0.001 : f.parameter(0)),
          delta_max(f.parameter(1) == 0 ? 2.0 : f.parameter(1)),
          decay(f.parameter(2) == 0 ? 0.0 : std::pow(10.0, -f.parameter(2))),
          state(s)
    {
        delta0 = std::min(delta0, delta_max);
    }
    error_rule rule() const { return {-1, 0}; }

    /// Fresh state for size parameters.
    void start(std::size_t size)
    {
        state.step.assign(size, delta0);
        state.change.assign(size, 0.0);
    }

    /// The new change of a parameter with slope s (the derivative of half
    /// the error, decay included), step size step and last change last.
    double change(double s, double& step, double last) const
    {
        const double p = last * s;
        if (p < 0) {  // the slope kept its sign
            step = std::min(step * 1.2, delta_max);
            return s < 0 ? step : -step;
        }
        if (p > 0) {  // it changed sign: over a minimum
            step = std::max(step * 0.5, 1e-6);
            return 0;
        }
        // Just after a sign change, or at the start; a slope of exactly 0
        // repeats the last change.
        return s < 0 ? step : s > 0 ? -step : last;
    }

    template <class T, class U, class Gradient>
    double cycle(const training_layout& layout, unit<T>* units, neur_link<U>* lists, int,
                 std::vector<double>& g, Gradient gradient)
    {
        const double error = gradient(g.data());
        double* const step = state.step.data();
        double* const last = state.change.data();
        update_parameters(layout, units, lists, [&](std::size_t i, double w) {
            const double s = -g[i] + decay * w;
            last[i] = change(s, step[i], last[i]);
            return w + last[i];
        });
        return error;
    }
};

}  // namespace ruzoduvuz

#endif
