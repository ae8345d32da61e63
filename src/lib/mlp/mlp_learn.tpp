// mlp<T,U>: one-pass propagation and on-line gradient training, relying on
// the layer order of units and lists. Included by mlp.cpp only.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>

#include "mlp/training_progress.h"
#include "util/seed.h"

#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>

namespace ruzoduvuz {

template <class T, class U>
int mlp<T, U>::prop()
{
    // Beyond this the exponential overflows; the output stays a tiny positive
    // number instead of 0.
    constexpr T max_exponent = 700;
    unit<T>* units = this->u_.get();
    const neur_link<U>* lists = this->l_.get();
    const int nac = this->nac_;
    for (int i = 0; i < nac; ++i) {
        const lelm<U>* elements = lists[i].le();
        const int n = lists[i].nl();
        T sum = 0;
        for (int e = 0; e < n; ++e)
            sum += units[elements[e].org()].o() * elements[e].w();
        unit<T>& target = units[lists[i].ta()];
        T x = -sum - target.bi();
        if (x > max_exponent)
            x = max_exponent;
        target.set_o(1 / (std::exp(x) + 1));
    }
    return 0;
}

template <class T, class U>
int mlp<T, U>::prop(const pat<T>& p, int i)
{
    if (i < 0 || i >= p.np()) {
        std::cout << "No d'exemple superieur au nombre contenu dans la base." << std::endl;
        return 1;
    }
    if (p.ni() != this->ni_) {
        std::cout << "La base d'exemple ne correspond pas au reseau." << std::endl;
        return 1;
    }
    const T* inputs = p.vi()[i];
    unit<T>* units = this->u_.get();
    for (int k = 0; k < this->ni_; ++k)
        units[k].set_o(inputs[k]);
    return prop();
}

template <class T, class U>
double mlp<T, U>::backprop(double* t, double r)
{
    const int nac = this->nac_;
    unit<T>* units = this->u_.get();
    const neur_link<U>* lists = this->l_.get();
    auto delta = std::make_unique<T[]>(this->nu_);  // error terms, all 0
    int j = this->no_ - 1;  // target of the next output unit met, backwards
    double error = 0;
    for (int i = nac - 1; i >= 0; --i) {
        const int u = lists[i].ta();
        if (units[u].t() == 2) {
            // Output units beyond the no() targets learn nothing.
            delta[u] = j >= 0 ? 2 * (t[j] - units[u].o()) : 0;
            --j;
            error += std::fabs(delta[u]);
        }
        const T slope = this->learn_p(i, delta[u], r);
        const T du = delta[u] * slope;
        delta[u] = du;
        const lelm<U>* elements = lists[i].le();
        const int n = lists[i].nl();
        for (int e = 0; e < n; ++e)
            delta[elements[e].org()] += du * elements[e].w();
    }
    return error;
}

template <class T, class U>
int mlp<T, U>::backprop(const pat<T>& p, int ncyc, U r, int verbose, T* err)
{
    if (p.ni() != this->ni_ || p.no() != this->no_) {
        std::cout << "Reseau et base d'exemples incompatibles." << std::endl
                  << "Entrees: reseau : " << this->ni_ << ", base : " << p.ni() << std::endl
                  << "Sorties: reseau : " << this->no_ << ", base : " << p.no() << std::endl;
        return 1;
    }
    if (verbose)
        std::cout << "Apprentissage du perceptron multi-couches " << this->nm() << "..."
                  << std::endl;
    reseed_system_generator();

    const int np = p.np();
    auto order = std::make_unique<int[]>(np);
    auto keys = std::make_unique<std::uint64_t[]>(np);
    T** targets = p.vo();
    const training_progress progress(ncyc, verbose);
    double total = 0;
    for (int c = 0; c < ncyc; ++c) {
        progress.show(c);
        random_order(order.get(), keys.get(), np);
        for (int k = 0; k < np; ++k) {
            const int q = order[k];
            if (prop(p, q) != 0)
                return 1;
            total += backprop(targets[q], r);
        }
    }
    progress.finish();
    if (err)
        *err = total * 0.5;
    return 0;
}

}  // namespace ruzoduvuz
