// The reference for the Kohonen benchmarks: the same winner search and
// learning step as the map's, on contiguous arrays of coordinates and
// components.
#ifndef BENCH_KOHONEN_REFERENCE_H
#define BENCH_KOHONEN_REFERENCE_H

#include "flavour.h"

#include <vector>

namespace bench {

template <flavour F>
class kohonen_reference {
public:
    // n code vectors of ndim coordinates and ncdim components, copied from
    // coords[v * ndim + k] and vects[v * ncdim + j].
    kohonen_reference(int ndim, int ncdim, std::vector<double> coords, std::vector<double> vects,
                      double ray, double factor);

    // Index of the code vector nearest to x (the first of equals).
    int find_winner(const double* x) const;
    // Pulls every code vector within squared map distance `ray` of the winner
    // towards x; returns the winner's index.
    int learn(const double* x);

private:
    int ndim_, ncdim_, n_;
    std::vector<double> coords_, vects_;
    double ray_, factor_;
};

// The same winner search and learning step on a contiguous matrix stored
// by columns: component j of every code vector side by side
// (vects[j * n + v]), coordinates likewise, so that the distances of
// neighbouring code vectors are computed together in the vector registers,
// each still summed in component order.
template <flavour F>
class kohonen_matrix_reference {
public:
    // The same arguments as kohonen_reference's (rows by code vector).
    kohonen_matrix_reference(int ndim, int ncdim, std::vector<double> coords,
                             std::vector<double> vects, double ray, double factor);

    int find_winner(const double* x) const;
    int learn(const double* x);

private:
    int ndim_, ncdim_, n_;
    std::vector<double> coords_, vects_;  // by columns
    mutable std::vector<double> distances_;
    double ray_, factor_;
};

extern template class kohonen_reference<flavour::baseline>;
extern template class kohonen_reference<flavour::native>;
extern template class kohonen_matrix_reference<flavour::baseline>;
extern template class kohonen_matrix_reference<flavour::native>;

}  // namespace bench

#endif
