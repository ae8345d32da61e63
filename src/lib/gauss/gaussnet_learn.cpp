// Gaussian networks: the forward pass and the gradient learning rules.
//
// Every rule is one forward pass followed by some of three steps per kernel
// (weight, centre, width). The steps read only the values the kernel had at
// the start of the call, so their order within a kernel is not visible in
// the results; it is kept as weight, then width and centre for a single-width
// kernel, and centre k then width k, coordinate by coordinate, otherwise.
#include <ruzoduvuz/gaussnet.h>

#include <cmath>
#include "catalogue/catalogue.h"
#include "util/aligned_array.h"
#include "util/messages.h"
#include "util/simd_dispatch.h"

namespace ruzoduvuz {

namespace {

enum class WidthStep { none, additive, multiplicative };


struct Rates {
    double weight, centre, width;
};

// Fills D[i] with kernel i's exponent and phi[i] = exp(-D[i]), and returns
// the network's output.
double forward(const GaussNet::Private& p, const double* x, double* D, double* phi)
{
    const std::size_t n = p.gaussians.size();
    double out = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Gaussian& g = *p.gaussians[i];
        const double* c = g.center;
        const double* s = g.sigma;
        double d = 0;
        if (g.dim == 0) {
            // Nothing to measure: the response is 1 whatever the width.
        } else if (g.singleSigma) {
            for (unsigned k = 0; k < g.dim; ++k) {
                const double diff = c[k] - x[k];
                d += diff * diff;
            }
            if (s[0] == 0)
                say(message_err(), msg::gauss_no_width);
            else
                d /= s[0] * (2 * s[0]);
        } else {
            for (unsigned k = 0; k < g.dim; ++k) {
                const double diff = c[k] - x[k];
                d += diff * diff / (s[k] * (2 * s[k]));
            }
        }
        D[i] = d;
        phi[i] = std::exp(-d);
        out += p.weights[i] * phi[i];
    }
    return out;
}

// The additive width step never leaves a width at 0 or below; a NaN stays.
// Each catch is counted in floors.
double floored(double s, unsigned long& floors)
{
    if (s <= 0) {
        ++floors;
        return 1e-30;
    }
    return s;
}

// The exponents and responses of one forward pass, for n kernels, each
// computed once and read by every step that needs it.
struct scratch {
    explicit scratch(std::size_t n)
        : values(make_aligned_array<double>(2 * n)), D(values.get()), phi(D + n)
    {
    }
    aligned_array<double> values;
    double* D;
    double* phi;
};

// The steps of one kernel, err being the network's error, phi and D the
// kernel's response and exponent, N the network's dimension. The steps a
// rule makes are template arguments, so that each rule's loop over the
// coordinates holds only its own steps and compiles straight.
template <bool weight, bool centre, WidthStep width>
void step(const Rates& eta, Gaussian& g, double& w, const double* x, unsigned N, double err,
          double phi, double D, unsigned long& floors)
{
    const double w0 = w;
    const double E = err * phi;
    const double fc = eta.centre * 2 * E * w0;  // centre factor
    const double fs = eta.width * 2 * E * w0;   // width factor
    double* c = g.center;
    double* s = g.sigma;

    if constexpr (weight)
        w = w0 + eta.weight * err * phi;
    // Nothing more to write: leave the widths unread, as a kernel of
    // dimension 0 may have none.
    if (width == WidthStep::none && (!centre || N == 0))
        return;

    if (g.singleSigma) {
        const double s0 = s[0];
        if constexpr (width == WidthStep::additive)
            s[0] = floored(s0 + fs * D / (s0 * s0 * s0), floors);
        else if constexpr (width == WidthStep::multiplicative)
            s[0] = s0 * std::exp(fs * D / (s0 * s0 * s0));
        if constexpr (centre)
            for (unsigned k = 0; k < N; ++k)
                c[k] = c[k] + fc * (x[k] - c[k]) / (s0 * s0);
        return;
    }

    // Catches counted in a local first: a count in memory, raised now and
    // then, would keep the loop from being vectorised.
    unsigned long caught = 0;
    for (unsigned k = 0; k < N; ++k) {
        const double ck = c[k];
        const double sk = s[k];
        const double diff = x[k] - ck;
        if constexpr (centre)
            c[k] = ck + fc * diff / (sk * sk);
        if constexpr (width == WidthStep::additive)
            s[k] = floored(sk + fs * (diff * diff) / (sk * sk * sk), caught);
        else if constexpr (width == WidthStep::multiplicative)
            s[k] = sk * std::exp(fs * (diff * diff) / (sk * sk));
    }
    floors += caught;
}

template <bool weight, bool centre, WidthStep width>
double learn_example(GaussNet& net, const std::vector<double>& x, double t, double eta,
                     double etaC, double etaS)
{
    GaussNet::Private& p = *net.priv;
    const std::size_t n = p.gaussians.size();
    if (n == 0)
        return 0;

    const scratch pass(n);
    const double* D = pass.D;
    const double* phi = pass.phi;
    const double out = forward(p, x.data(), pass.D, pass.phi);
    const double err = t - out;
    // An exact fit gives a zero multiplicative step: skip writing altogether.
    if constexpr (width == WidthStep::multiplicative) {
        if (err == 0)
            return out;
    }

    const Rates rates{eta, etaC == 0 ? eta : etaC, etaS == 0 ? eta : etaS};
    for (std::size_t i = 0; i < n; ++i)
        step<weight, centre, width>(rates, *p.gaussians[i], p.weights[i], x.data(), net.dim, err,
                                    phi[i], D[i], p.sigmaFloors);
    return out;
}

// One example, compiled for the vector instructions in use.
template <bool weight, bool centre, WidthStep width>
double learn(GaussNet& net, const std::vector<double>& x, double t, double eta, double etaC,
             double etaS)
{
    return with_simd(
        [&] { return learn_example<weight, centre, width>(net, x, t, eta, etaC, etaS); });
}

}  // namespace

double GaussNet::eval(const std::vector<double>& x) const
{
    const std::size_t n = priv->gaussians.size();
    if (n == 0)
        return 0;
    const scratch pass(n);
    return forward(*priv, x.data(), pass.D, pass.phi);
}

double GaussNet::learnWeights(const std::vector<double>& x, double t, double eta, double etaC,
                              double etaS)
{
    return learn<true, false, WidthStep::none>(*this, x, t, eta, etaC, etaS);
}

double GaussNet::learnCenters(const std::vector<double>& x, double t, double eta, double etaC,
                              double etaS)
{
    return learn<false, true, WidthStep::none>(*this, x, t, eta, etaC, etaS);
}

double GaussNet::learnSigma(const std::vector<double>& x, double t, double eta, double etaC,
                            double etaS)
{
    return learn<false, false, WidthStep::additive>(*this, x, t, eta, etaC, etaS);
}

double GaussNet::learnWtSig(const std::vector<double>& x, double t, double eta, double etaC,
                            double etaS)
{
    return learn<true, false, WidthStep::additive>(*this, x, t, eta, etaC, etaS);
}

double GaussNet::learnAll(const std::vector<double>& x, double t, double eta, double etaC,
                          double etaS)
{
    return learn<true, true, WidthStep::additive>(*this, x, t, eta, etaC, etaS);
}

double GaussNet::learnMulSig(const std::vector<double>& x, double t, double eta, double etaC,
                             double etaS)
{
    return learn<true, true, WidthStep::multiplicative>(*this, x, t, eta, etaC, etaS);
}

double GaussNet::learnCycle(const std::vector<double>& x, double t, double eta, double etaC,
                            double etaS)
{
    // Counting down from 3P - 1: widths while cycle >= 2P, centres while it
    // is >= P, then weights; at 0 the count starts again. Unsigned throughout,
    // so that a period of 0 gives width steps only.
    const unsigned c = priv->cycle;
    const unsigned P = CyclePeriod;
    if (c < P) {
        priv->cycle = c == 0 ? 3 * P - 1 : c - 1;
        return learnWeights(x, t, eta, etaC, etaS);
    }
    priv->cycle = c - 1;
    if (c < 2 * P)
        return learnCenters(x, t, eta, etaC, etaS);
    return learnSigma(x, t, eta, etaC, etaS);
}

}  // namespace ruzoduvuz
