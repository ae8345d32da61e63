// SCG [sigma1, lambda1, dmax, tol]: scaled conjugate gradient (Moller
// 1993) on the summed squared error over the whole base, one iteration per
// cycle. 0 gives sigma1 1e-4, lambda1 1e-6 and tol 1e-8. Each cycle
// reports the error at the weights it leaves (the old ones after a
// rejected step); once converged, a cycle only reports the error.
#ifndef RUZODUVUZ_NET_LEARNING_SCG_H
#define RUZODUVUZ_NET_LEARNING_SCG_H

#include <ruzoduvuz/learning.h>

#include "net/learning/gradient_pass.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace ruzoduvuz {

/// The search: the gradient g at the weights, the residual r = -g, the
/// direction p, the scale lambda and its raise lambda_bar, the curvature
/// delta along p, the error there, the iteration k since the last restart.
struct scg_state {
    bool started = false;
    bool success = true;
    bool restart = false;
    bool stopped = false;
    int small_steps = 0;  ///< accepted steps in a row that barely changed the error
    long long k = 1;
    double lambda = 0;
    double lambda_bar = 0;
    double delta = 0;
    double error = 0;
    std::vector<double> g, r, p, w, probe;
    std::vector<double> point;  ///< where the error is taken next
};

struct scg {
    double sigma1;
    double lambda1;
    double dmax;
    double tol;
    scg_state& state;

    scg(const learning_function& f, scg_state& s)
        : sigma1(f.parameter(0) == 0 ? 1e-4 : f.parameter(0)),
          lambda1(f.parameter(1) == 0 ? 1e-6 : f.parameter(1)),
          dmax(f.parameter(2)),
          tol(f.parameter(3) == 0 ? 1e-8 : f.parameter(3)),
          state(s)
    {
    }
    error_rule rule() const { return {dmax, 0}; }

    void start(std::size_t size)
    {
        state = scg_state();
        for (std::vector<double>* v :
             {&state.g, &state.r, &state.p, &state.w, &state.probe, &state.point})
            v->assign(size, 0.0);
    }

    template <class T, class U, class Gradient>
    double cycle(const training_layout& layout, unit<T>* units, neur_link<U>* lists, int,
                 std::vector<double>& sum, Gradient gradient)
    {
        scg_state& s = state;
        const std::size_t n = layout.size;
        // The error and its gradient -2 x (the summed delta x output) at x.
        auto error_at = [&](const std::vector<double>& x, std::vector<double>& grad) {
            write_parameters(layout, units, lists, x.data());
            const double e = gradient(sum.data());
            for (std::size_t i = 0; i < n; ++i)
                grad[i] = -2 * sum[i];
            return e;
        };
        auto dot = [n](const std::vector<double>& a, const std::vector<double>& b) {
            double d = 0;
            for (std::size_t i = 0; i < n; ++i)
                d += a[i] * b[i];
            return d;
        };
        read_parameters(layout, units, lists, s.w.data());
        if (!s.started) {
            s.started = true;
            s.error = error_at(s.w, s.g);
            for (std::size_t i = 0; i < n; ++i)
                s.r[i] = s.p[i] = -s.g[i];
            s.lambda = lambda1;
        }
        if (s.stopped)
            return s.error;
        if (s.restart) {
            s.lambda = lambda1;
            s.lambda_bar = 0;
            s.k = 1;
            s.restart = false;
        }
        const double pp = dot(s.p, s.p);
        if (s.success) {
            if (pp <= tol * tol) {
                s.stopped = true;
                return s.error;
            }
            const double sigma = sigma1 / std::sqrt(pp);
            std::vector<double>& grad = s.probe;  // the gradient at w + sigma p
            for (std::size_t i = 0; i < n; ++i)
                s.point[i] = s.w[i] + sigma * s.p[i];
            error_at(s.point, grad);
            s.delta = 0;
            for (std::size_t i = 0; i < n; ++i)
                s.delta += s.p[i] * ((grad[i] - s.g[i]) / sigma);
        }
        double delta = s.delta + (s.lambda - s.lambda_bar) * pp;
        if (delta <= 0) {
            s.lambda_bar = 2 * (s.lambda - delta / pp);
            delta = -delta + s.lambda * pp;
            s.lambda = s.lambda_bar;
        }
        s.delta = delta;
        const double mu = dot(s.p, s.r);
        const double alpha = mu / delta;
        for (std::size_t i = 0; i < n; ++i)
            s.point[i] = s.w[i] + alpha * s.p[i];
        std::vector<double>& g_new = s.probe;
        const double e_new = error_at(s.point, g_new);
        const double comparison = 2 * delta * (s.error - e_new) / (mu * mu);
        if (comparison >= 0) {
            const double r_norm = std::sqrt(dot(s.r, s.r));
            double r_new_r = 0, r_old_r = 0;  // |r_new|^2 and r_new . r_old
            for (std::size_t i = 0; i < n; ++i) {
                const double ri = -g_new[i];
                r_new_r += ri * ri;
                r_old_r += ri * s.r[i];
                s.r[i] = ri;
                s.g[i] = g_new[i];
            }
            s.lambda_bar = 0;
            s.success = true;
            if (s.k >= static_cast<long long>(n)) {
                s.p = s.r;
                s.restart = true;
            } else {
                const double beta = (r_new_r - r_old_r) / mu;
                for (std::size_t i = 0; i < n; ++i)
                    s.p[i] = s.r[i] + beta * s.p[i];
            }
            if (comparison >= 0.75)
                s.lambda /= 4;
            const bool small = 2 * std::abs(s.error - e_new) <=
                               tol * (std::abs(s.error) + std::abs(e_new) + 1e-10);
            s.small_steps = small ? s.small_steps + 1 : 0;
            s.error = e_new;
            s.stopped = s.small_steps >= 3 || r_norm <= tol;
        } else {
            write_parameters(layout, units, lists, s.w.data());
            s.lambda_bar = s.lambda;
            s.success = false;
        }
        if (comparison < 0.25)
            s.lambda = std::min(s.lambda + delta * (1 - comparison) / pp, double(FLT_MAX));
        ++s.k;
        return s.error;
    }
};

}  // namespace ruzoduvuz

#endif
