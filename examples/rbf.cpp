// Fitting a curve with a Gaussian network.
//
//   rbf [samples.txt]
//
// Without an argument the program makes 80 noisy samples of
// f(x) = sin(2x) + 0.4 sin(5x) on [-3, 3]; with one it reads "x t" pairs, one
// per line. It fits them with a network of 10 single-width kernels trained by
// learnCycle, which alternates blocks of weight, width and centre steps,
// saves the trained network to rbf.gauss, loads it back into a new network,
// and draws samples, target curve and the loaded network's fit in rbf.svg.
//
// Exit status 0 when the loaded network gives exactly the trained network's
// output and the fit is good: without an argument, the largest error against
// f on a fine grid is below 0.1 (the samples carry noise of +-0.03 and f
// spans about 2.8); with a file, the largest error at the samples is below a
// tenth of the targets' range.
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/random.h>

#include "points.h"
#include "svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kernels = 10;
const int epochs = 3000;  // passes over the samples

double target(double x) { return std::sin(2 * x) + 0.4 * std::sin(5 * x); }

// n samples at jittered, increasing x in [lo, hi], with noise of +-0.03.
void make_samples(int n, double lo, double hi, std::vector<double>& xs, std::vector<double>& ts)
{
    for (int i = 0; i < n; ++i) {
        double x = lo + (hi - lo) * (i + std::rand() / (RAND_MAX + 1.0)) / n;
        xs.push_back(x);
        ts.push_back(target(x) + 0.06 * (std::rand() / double(RAND_MAX) - 0.5));
    }
}

// The network's output for x.
double output(const GaussNet& net, double x)
{
    return net.eval({x});
}

// Largest |output - t| over the pairs (xs, ts).
double max_error(const GaussNet& net, const std::vector<double>& xs,
                 const std::vector<double>& ts)
{
    double worst = 0;
    for (std::size_t i = 0; i < xs.size(); ++i)
        worst = std::max(worst, std::fabs(output(net, xs[i]) - ts[i]));
    return worst;
}

void write_plot(const GaussNet& net, const std::vector<double>& xs, const std::vector<double>& ts,
                double lo, double hi, bool show_target)
{
    std::vector<double> gx, fit, curve;
    for (int i = 0; i <= 300; ++i) {
        gx.push_back(lo + (hi - lo) * i / 300);
        fit.push_back(output(net, gx.back()));
        curve.push_back(target(gx.back()));
    }
    auto [tmin, tmax] = std::minmax_element(ts.begin(), ts.end());
    const double span = *tmax - *tmin + 1e-9;
    const double bottom = *tmin - 0.1 * span;  // more room above, for the legend
    svg::Plot plot("Gaussian network fit (10 kernels, learnCycle), loaded from rbf.gauss", "x",
                   "output",
                   {lo, hi}, {bottom, *tmax + 0.35 * span});
    if (show_target) {
        plot.polyline(gx, curve, "#999", 4);
        plot.legend("target curve", "#999");
    }
    plot.polyline(gx, fit, "#c33", 2);
    plot.legend("network output", "#c33");
    for (std::size_t i = 0; i < xs.size(); ++i)
        plot.dot(xs[i], ts[i], 3, "#26b");
    plot.legend("training samples", "#26b");
    for (unsigned k = 0; k < net.nGauss(); ++k)
        plot.dot(net.gauss(k).center[0], bottom + 0.03 * span, 5, "#393");
    plot.legend("kernel centres", "#393");
    if (plot.save("rbf.svg"))
        std::printf("picture written to rbf.svg\n");
}

}  // namespace

int main(int argc, char** argv)
{
    std::srand(1);  // the Gaussian networks draw from rand() and never seed it

    std::vector<double> xs, ts;
    const bool own_data = argc < 2;
    if (own_data)
        make_samples(80, -3, 3, xs, ts);
    else if (!read_points(argv[1], xs, ts))
        return 1;
    const int n = static_cast<int>(xs.size());
    auto [xmin, xmax] = std::minmax_element(xs.begin(), xs.end());
    const double lo = *xmin, hi = *xmax;
    if (!(lo < hi)) {
        std::fprintf(stderr, "the samples need at least two different x\n");
        return 1;
    }

    // Kernels spread evenly over the data, each as wide as the spacing, with
    // weights 0; learning then moves weights, widths and centres.
    GaussNet net;
    net.init(1, kernels, true);
    const double spacing = (hi - lo) / (kernels - 1);
    for (int k = 0; k < kernels; ++k) {
        net.gauss(k).center[0] = lo + k * spacing;
        net.gauss(k).sigma[0] = spacing;
        net.setWeight(k, 0.0);
    }

    // learnCycle runs blocks of CyclePeriod calls of each rule: ten passes
    // over the samples per block.
    GaussNet::CyclePeriod = 10 * n;
    std::vector<int> order(n);
    std::vector<double> in(1);
    for (int epoch = 0; epoch < epochs; ++epoch) {
        randOrder(order.data(), n);
        for (int q : order) {
            in[0] = xs[q];
            net.learnCycle(in, ts[q], 0.05, 0.01, 0.01);
        }
        if (epoch % 500 == 0)
            std::printf("pass %4d: largest error at the samples %.4f\n", epoch,
                        max_error(net, xs, ts));
    }

    // Kept in a file and read back: the loaded network must compute exactly
    // what the trained one does, as every real is written in full.
    GaussNet loaded;
    if (!net.save("rbf.gauss") || !loaded.load("rbf.gauss"))
        return 1;
    std::vector<double> grid;
    for (int i = 0; i <= 600; ++i)
        grid.push_back(lo + (hi - lo) * i / 600);
    int same = 0;
    for (double x : grid)
        same += output(loaded, x) == output(net, x);
    std::printf("loaded back from rbf.gauss: %u kernels, the same output as the trained network "
                "at %d of %zu points\n",
                loaded.nGauss(), same, grid.size());
    if (same != static_cast<int>(grid.size()))
        return 1;

    write_plot(loaded, xs, ts, lo, hi, own_data);

    double error, bound;
    if (own_data) {
        std::vector<double> gt;
        for (double x : grid)
            gt.push_back(target(x));
        error = max_error(loaded, grid, gt);
        bound = 0.1;
        std::printf("largest error against the target curve: %.4f (bound %.2f)\n", error, bound);
    } else {
        auto [tmin, tmax] = std::minmax_element(ts.begin(), ts.end());
        error = max_error(loaded, xs, ts);
        bound = 0.1 * (*tmax - *tmin);
        std::printf("largest error at the samples: %.4f (bound %.4f)\n", error, bound);
    }
    return error < bound ? 0 : 1;
}
