// The reference's code, instantiated once per flavour.
#include "gauss_reference.h"

#include <cmath>
#include <utility>

namespace bench {

template <flavour F>
gauss_reference<F>::gauss_reference(int dim, std::vector<double> centers,
                                 std::vector<double> sigmas, std::vector<double> weights)
    : dim_(dim),
      n_(static_cast<int>(weights.size())),
      centers_(std::move(centers)),
      sigmas_(std::move(sigmas)),
      weights_(std::move(weights)),
      response_(n_)
{
}

template <flavour F>
double gauss_reference<F>::learn_all(const double* x, double t, double eta, double eta_c,
                                  double eta_s)
{
    if (eta_c == 0) eta_c = eta;
    if (eta_s == 0) eta_s = eta;
    double out = 0;
    for (int i = 0; i < n_; ++i) {
        const double* c = &centers_[i * dim_];
        const double* s = &sigmas_[i * dim_];
        double d = 0;
        for (int k = 0; k < dim_; ++k) {
            const double diff = c[k] - x[k];
            d += diff * diff / (s[k] * 2 * s[k]);
        }
        response_[i] = std::exp(-d);
        out += weights_[i] * response_[i];
    }
    const double err = t - out;
    for (int i = 0; i < n_; ++i) {
        const double e = err * response_[i];
        const double w = weights_[i];
        weights_[i] = w + eta * err * response_[i];
        double* c = &centers_[i * dim_];
        double* s = &sigmas_[i * dim_];
        for (int k = 0; k < dim_; ++k) {
            const double diff = x[k] - c[k];
            const double sigma = s[k];
            c[k] += eta_c * 2 * e * w * diff / (sigma * sigma);
            double next = sigma + eta_s * 2 * e * w * diff * diff / (sigma * sigma * sigma);
            if (next <= 0) next = 1e-30;
            s[k] = next;
        }
    }
    return out;
}

}  // namespace bench
