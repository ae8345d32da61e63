// The reference for the Gaussian network benchmark: the forward pass and the
// combined weight, centre and width step of learnAll, for kernels with one
// width per coordinate, on contiguous arrays.
#ifndef BENCH_GAUSS_REFERENCE_H
#define BENCH_GAUSS_REFERENCE_H

#include "flavour.h"

#include <vector>

namespace bench {

template <flavour F>
class gauss_reference {
public:
    // n kernels of dim coordinates: centers[i * dim + k], sigmas[i * dim + k]
    // and weights[i].
    gauss_reference(int dim, std::vector<double> centers, std::vector<double> sigmas,
                    std::vector<double> weights);

    // One example: returns the output before the step, as learnAll does.
    double learn_all(const double* x, double t, double eta, double eta_c, double eta_s);

private:
    int dim_, n_;
    std::vector<double> centers_, sigmas_, weights_;
    std::vector<double> response_;  // exp(-D_i) of the forward pass
};

extern template class gauss_reference<flavour::baseline>;
extern template class gauss_reference<flavour::native>;

}  // namespace bench

#endif
