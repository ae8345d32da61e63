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

namespace {

// Rows of `width` values by code vector turned into columns.
std::vector<double> by_columns(const std::vector<double>& rows, int width)
{
    const int n = static_cast<int>(rows.size()) / width;
    std::vector<double> columns(rows.size());
    for (int v = 0; v < n; ++v)
        for (int j = 0; j < width; ++j) columns[j * n + v] = rows[v * width + j];
    return columns;
}

}  // namespace

template <flavour F>
kohonen_matrix_reference<F>::kohonen_matrix_reference(int ndim, int ncdim,
                                                      std::vector<double> coords,
                                                      std::vector<double> vects, double ray,
                                                      double factor)
    : ndim_(ndim),
      ncdim_(ncdim),
      n_(static_cast<int>(coords.size()) / ndim),
      coords_(by_columns(coords, ndim)),
      vects_(by_columns(vects, ncdim)),
      distances_(n_),
      ray_(ray),
      factor_(factor)
{
}

template <flavour F>
int kohonen_matrix_reference<F>::find_winner(const double* x) const
{
    double* const d = distances_.data();
    for (int v = 0; v < n_; ++v) d[v] = 0;
    for (int j = 0; j < ncdim_; ++j) {
        const double* const column = &vects_[j * n_];
        const double xj = x[j];
        for (int v = 0; v < n_; ++v) {
            const double diff = xj - column[v];
            d[v] += diff * diff;
        }
    }
    int winner = 0;
    for (int v = 1; v < n_; ++v)
        if (d[v] < d[winner]) winner = v;
    return winner;
}

template <flavour F>
int kohonen_matrix_reference<F>::learn(const double* x)
{
    const int winner = find_winner(x);
    double* const d = distances_.data();
    for (int v = 0; v < n_; ++v) d[v] = 0;
    for (int k = 0; k < ndim_; ++k) {
        const double* const column = &coords_[k * n_];
        const double w = column[winner];
        for (int v = 0; v < n_; ++v) {
            const double diff = column[v] - w;
            d[v] += diff * diff;
        }
    }
    for (int v = 0; v < n_; ++v) {
        if (d[v] >= ray_) continue;
        const double f = factor_ * std::exp(-d[v] / ray_);
        for (int j = 0; j < ncdim_; ++j) {
            double& c = vects_[j * n_ + v];
            c += f * (x[j] - c);
        }
    }
    return winner;
}

}  // namespace bench
