// Squared distances between an input and code vectors, several code vectors
// side by side: each distance is still summed in component order, so it
// keeps its bits, while the additions of different vectors no longer wait
// for one another and the vector units take one component of each at once.
#ifndef RUZODUVUZ_SOM_DISTANCES_H
#define RUZODUVUZ_SOM_DISTANCES_H

#include <cstddef>

namespace ruzoduvuz {

// The plain in-order sum of squared differences of n values.
inline double squared_distance(const double* p, const double* q, std::size_t n)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = p[i] - q[i];
        sum += d * d;
    }
    return sum;
}

// Code vectors measured at once.
constexpr std::size_t side_by_side = 4;

// d[k] = squared_distance(x, v[k], n) for every k < count, to the bit, the
// vectors side_by_side at a time (count is a multiple of it); compiled for
// each level of vector instructions (distance_kernels.cpp).
void squared_distances(const double* x, const double* const* v, std::size_t count,
                       std::size_t n, double* d);

}  // namespace ruzoduvuz

#endif
