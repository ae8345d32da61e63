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

// Code vectors measured at once by four_squared_distances.
constexpr std::size_t side_by_side = 4;

// d[k] = squared_distance(x, v[k], n) for k < 4, to the bit.
inline void four_squared_distances(const double* x, const double* const* v, std::size_t n,
                                   double* d)
{
    const double *a = v[0], *b = v[1], *c = v[2], *e = v[3];
    double sa = 0.0, sb = 0.0, sc = 0.0, se = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double xi = x[i];
        const double da = xi - a[i], db = xi - b[i], dc = xi - c[i], de = xi - e[i];
        sa += da * da;
        sb += db * db;
        sc += dc * dc;
        se += de * de;
    }
    d[0] = sa;
    d[1] = sb;
    d[2] = sc;
    d[3] = se;
}

}  // namespace ruzoduvuz

#endif
