// Regression with a linear output layer: a perceptron of tanh hidden units
// and an identity output learns a curve whose values leave 0..1, which the
// default logistic output could never reach, and keeps its functions in its
// SNNS file.
#include <ruzoduvuz/functions.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/random.h>

#include <cmath>
#include <iostream>

namespace {

using perceptron = mlp<double, double>;

unsigned fixed_seed()
{
    return 5;
}

// The curve to learn: 3 sin(2x) - 1 on [-1.5, 1.5], from -4 to 2.
double curve(double x)
{
    return 3 * std::sin(2 * x) - 1;
}

// The largest |target - output| over the samples.
double largest_error(perceptron& m, const pat<double>& samples)
{
    double worst = 0;
    for (int q = 0; q < samples.np(); ++q) {
        m.prop(samples, q);
        worst = std::fmax(worst, std::fabs(samples.vo()[q][0] - m.u()[m.fo()].o()));
    }
    return worst;
}

}  // namespace

int main()
{
    ruzoduvuz::set_seed_source(fixed_seed);
    pat<double> samples("curve", 0, 1, 1);
    for (int k = 0; k <= 60; ++k) {
        const double x = -1.5 + k * 0.05, y = curve(x);
        samples.add(&x, &y);
    }

    // 1 input, 12 tanh hidden units, 1 identity output.
    int sizes[] = {1, 12, 1};
    perceptron m("curve", 3, sizes, act_function::tanh, act_function::identity);
    m.rand_w(-0.5, 0.5);
    double err = 0;
    if (m.backprop(samples, 3000, 0.01, 0, &err) != 0)
        return 1;
    const double worst = largest_error(m, samples);
    std::cout << "largest error over the 61 samples: " << worst << " (bound 0.05)\n";

    // The file names the functions, and the network read back computes the same.
    if (m.save("regression.net", true) != 0)
        return 1;
    perceptron back;
    if (back.load("regression.net") != 0 || back.u()[1].act() != act_function::tanh)
        return 1;
    const bool same = largest_error(back, samples) == worst;
    std::cout << (same ? "the network read back computes the same\n"
                       : "the network read back differs\n");
    return worst < 0.05 && same ? 0 : 1;
}
