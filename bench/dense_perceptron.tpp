// The reference's code, instantiated once per flavour.
#include "dense_perceptron.h"

#include <cmath>

namespace bench {

namespace {

// Four partial sums combined in a fixed order: deterministic, and lets the
// compiler keep two vector accumulators without reassociating anything.
double dot(const double* w, const double* x, int n)
{
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += w[i] * x[i];
        s1 += w[i + 1] * x[i + 1];
        s2 += w[i + 2] * x[i + 2];
        s3 += w[i + 3] * x[i + 3];
    }
    for (; i < n; ++i) s0 += w[i] * x[i];
    return (s0 + s1) + (s2 + s3);
}

// The perceptron's logistic: exponent capped at 700.
double logistic(double net_input)
{
    double x = -net_input;
    if (x > 700) x = 700;
    return 1 / (std::exp(x) + 1);
}

void layer(const double* w, const double* b, const double* in, int n_in, double* out, int n_out)
{
    for (int k = 0; k < n_out; ++k) out[k] = logistic(dot(w + k * n_in, in, n_in) + b[k]);
}

}  // namespace

template <flavour F>
dense_perceptron<F>::dense_perceptron(const perceptron_case& c)
    : w_{{n_inputs, n_hidden, n_outputs}, c.hidden_w, c.hidden_b, c.output_w, c.output_b, {}, {}},
      hidden_(n_hidden),
      output_(n_outputs),
      hidden_error_(n_hidden)
{
}

template <flavour F>
void dense_perceptron<F>::forward(const double* x)
{
    layer(w_.hidden_w.data(), w_.hidden_b.data(), x, n_inputs, hidden_.data(), n_hidden);
    layer(w_.output_w.data(), w_.output_b.data(), hidden_.data(), n_hidden, output_.data(),
          n_outputs);
}

template <flavour F>
double dense_perceptron<F>::step(const double* x, const double* t, double rate)
{
    double* h = hidden_.data();
    double* dh = hidden_error_.data();
    for (int k = 0; k < n_hidden; ++k) dh[k] = 0;

    // Output units, last first, as the lists are walked backwards.
    double err = 0;
    for (int o = n_outputs - 1; o >= 0; --o) {
        const double out = output_[o];
        const double d = 2 * (t[o] - out);
        err += std::fabs(d);
        const double g = out * (1 - out);
        const double c = d * (rate * g);
        const double delta = d * g;
        double* w = &w_.output_w[o * n_hidden];
        for (int k = 0; k < n_hidden; ++k) {
            w[k] += c * h[k];
            dh[k] += delta * w[k];
        }
        w_.output_b[o] += c;
    }
    // Hidden units: their error terms are complete; nothing reads the
    // inputs' error terms, so none are formed.
    for (int k = n_hidden - 1; k >= 0; --k) {
        const double g = h[k] * (1 - h[k]);
        const double c = dh[k] * (rate * g);
        double* w = &w_.hidden_w[k * n_inputs];
        for (int i = 0; i < n_inputs; ++i) w[i] += c * x[i];
        w_.hidden_b[k] += c;
    }
    return err;
}

}  // namespace bench
