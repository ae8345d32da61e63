// The reference for the perceptron benchmarks: the arithmetic of the
// library's layered propagation and on-line gradient step, in double, on
// contiguous row-major weight matrices. It is what a hand-written kernel for
// this one network shape reaches on this core, the ceiling the library's
// general data structures are measured against.
#ifndef BENCH_DENSE_PERCEPTRON_H
#define BENCH_DENSE_PERCEPTRON_H

#include "flavour.h"
#include "perceptron_case.h"

#include <vector>

namespace bench {

template <flavour F>
class dense_perceptron {
public:
    explicit dense_perceptron(const perceptron_case& c);

    // Hidden and output activations for input x (n_inputs values).
    void forward(const double* x);
    // One gradient step towards t (n_outputs values) for the pattern just
    // propagated, as the layered perceptron takes it: error term 2(t - o) at
    // the outputs, each list's weights updated before its error is passed
    // back through them. Returns twice the summed absolute output error.
    double step(const double* x, const double* t, double rate);

    const std::vector<double>& outputs() const { return output_; }

private:
    perceptron_case w_;  // weights and biases (no patterns), updated in place
    std::vector<double> hidden_, output_, hidden_error_;
};

extern template class dense_perceptron<flavour::baseline>;
extern template class dense_perceptron<flavour::native>;

}  // namespace bench

#endif
