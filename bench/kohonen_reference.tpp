// The reference's code, instantiated once per flavour.
#include "kohonen_reference.h"

#include <cmath>
#include <utility>

namespace bench {

namespace {

double squared_distance(const double* p, const double* q, int n)
{
    double s = 0;
    for (int i = 0; i < n; ++i) {
        const double d = p[i] - q[i];
        s += d * d;
    }
    return s;
}

}  // namespace

template <flavour F>
kohonen_reference<F>::kohonen_reference(int ndim, int ncdim, std::vector<double> coords,
                                     std::vector<double> vects, double ray, double factor)
    : ndim_(ndim),
      ncdim_(ncdim),
      n_(static_cast<int>(coords.size()) / ndim),
      coords_(std::move(coords)),
      vects_(std::move(vects)),
      ray_(ray),
      factor_(factor)
{
}

template <flavour F>
int kohonen_reference<F>::find_winner(const double* x) const
{
    int winner = 0;
    double best = squared_distance(x, vects_.data(), ncdim_);
    for (int v = 1; v < n_; ++v) {
        const double d = squared_distance(x, &vects_[v * ncdim_], ncdim_);
        if (d < best) {
            best = d;
            winner = v;
        }
    }
    return winner;
}

template <flavour F>
int kohonen_reference<F>::learn(const double* x)
{
    const int winner = find_winner(x);
    const double* w = &coords_[winner * ndim_];
    for (int v = 0; v < n_; ++v) {
        const double d = squared_distance(&coords_[v * ndim_], w, ndim_);
        if (d >= ray_) continue;
        const double f = factor_ * std::exp(-d / ray_);
        double* c = &vects_[v * ncdim_];
        for (int j = 0; j < ncdim_; ++j) c[j] += f * (x[j] - c[j]);
    }
    return winner;
}

}  // namespace bench
