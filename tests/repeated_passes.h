// The generic network's propagation and training made the slow way, by
// passes over the list array repeated until nothing is left to do, as
// a reference for the planned order the library follows. Lists of up to two
// elements only: their sums then come out the same in any order of addition.
#ifndef RUZODUVUZ_TESTS_REPEATED_PASSES_H
#define RUZODUVUZ_TESTS_REPEATED_PASSES_H

#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include <cmath>
#include <vector>

// Passes in array order until every output is computed; inputs and units that
// are no list's target count as computed. 1 when a pass computes nothing
// while outputs are missing (the message is left to the caller). The lists
// that compute go to *order when it is given.
inline int prop_by_passes(net<double, double>& r, std::vector<int>* order = nullptr)
{
    unit<double>* u = r.u();
    const neur_link<double>* l = r.l();
    std::vector<char> computed(r.nu(), 1);
    for (int k = 0; k < r.nac(); ++k)
        computed[l[k].ta()] = 0;
    int outputs = 0;
    for (int i = 0; i < r.nu(); ++i) {
        computed[i] |= u[i].t() == 0;
        outputs += computed[i] && u[i].t() == 2;
    }
    int last_pass = -1;
    while (outputs < r.no()) {
        if (last_pass == 0)
            return 1;
        last_pass = 0;
        for (int k = 0; k < r.nac(); ++k) {
            const int t = l[k].ta();
            bool ready = !computed[t];
            double s = 0;
            for (int j = 0; j < l[k].nl(); ++j) {
                ready = ready && computed[l[k].le()[j].org()];
                s += u[l[k].le()[j].org()].o() * l[k].le()[j].w();
            }
            if (!ready)
                continue;
            u[t].set_o(1 / (1 + std::exp(-s - u[t].bi())));
            if (order)
                order->push_back(k);
            computed[t] = 1;
            ++last_pass;
            outputs += u[t].t() == 2;
        }
    }
    return 0;
}

// ncyc cycles on the first pattern of p: output lists in array order, then
// sweeps from the last list back, each list once every unit it feeds has
// reported. Adds the absolute output errors to *err; 1 when a pass fails.
// The lists that learn in a presentation go to *order when it is given.
inline int backprop_by_passes(net<double, double>& r, const pat<double>& p, int ncyc,
                              double rate, double* err, std::vector<int>* order = nullptr)
{
    unit<double>* u = r.u();
    const neur_link<double>* l = r.l();
    const int nac = r.nac();
    std::vector<int> expected(r.nu());
    for (int k = 0; k < nac; ++k)
        if (u[l[k].ta()].t() == 2)
            expected[l[k].ta()] = 1;
    for (int k = 0; k < nac; ++k)
        for (int j = 0; j < l[k].nl(); ++j)
            ++expected[l[k].le()[j].org()];
    for (int c = 0; c < ncyc; ++c) {
        for (int i = 0, k = 0; i < r.nu(); ++i)
            if (u[i].t() == 0 && k < r.ni())
                u[i].set_o(p.vi()[0][k++]);
        if (prop_by_passes(r))
            return 1;
        std::vector<double> error(r.nu());
        std::vector<int> received(r.nu());
        std::vector<char> done(nac);
        auto learn = [&](int k, double e) {
            if (order && c == 0)
                order->push_back(k);
            const int t = l[k].ta();
            error[t] = r.learn_p(k, e, rate) * e;
            for (int j = 0; j < l[k].nl(); ++j) {
                error[l[k].le()[j].org()] += l[k].le()[j].w() * error[t];
                ++received[l[k].le()[j].org()];
            }
            done[k] = 1;
        };
        int m = 0;
        for (int k = 0; k < nac; ++k) {
            if (u[l[k].ta()].t() != 2 || m >= r.no())
                continue;
            const double e = p.vo()[0][m++] - u[l[k].ta()].o();
            *err += std::fabs(e);
            learn(k, e);
        }
        for (bool progress = m > 0; progress;) {
            progress = false;
            for (int k = nac - 1; k >= 0; --k) {
                const int t = l[k].ta();
                if (done[k] || received[t] != expected[t])
                    continue;
                learn(k, error[t]);
                progress = true;
            }
        }
    }
    return 0;
}

#endif
