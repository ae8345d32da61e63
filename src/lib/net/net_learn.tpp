// net<T,U>: forward propagation, random initialisation and on-line
// back-propagation over a pattern base. Included by net.cpp.
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "net/training_progress.h"
#include "net/list_kernels.h"
#include "util/seed.h"
#include "util/stream_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <typeinfo>
#include <vector>
#include "util/messages.h"

namespace ruzoduvuz {

namespace {

// Size of a working array for a count that may be negative.
std::size_t working_size(int count)
{
    return static_cast<std::size_t>(count > 0 ? count : 0);
}

// Computes every computable unit from its list, in passes over the lists
// until every output is computed; a pass that computes nothing means the
// rest depends on a loop or on a unit that nothing computes. Lists in
// topological order need one pass. first is null, or tells each list's
// first consecutive origin (-1 when they are not consecutive).
template <class T, class U>
int propagate(unit<T>* units, const neur_link<U>* lists, int nac, int nu, int no,
              const int* first)
{
    std::vector<char> computed(working_size(nu));
    for (int i = 0; i < nu; ++i)
        computed[i] = units[i].t() == 0;

    int outputs_done = 0;
    int computed_last_pass = -1;
    while (outputs_done < no) {
        if (computed_last_pass == 0) {
            message_out() << "Le reseau est boucle: je ne sais pas calculer les sorties.\n";
            return 1;
        }
        computed_last_pass = 0;
        for (int k = 0; k < nac; ++k) {
            const int target = lists[k].ta();
            if (computed[target])
                continue;
            const lelm<U>* const links = lists[k].le();
            const int n = lists[k].nl();
            bool ready;
            T s;
            if (first && first[k] >= 0) {
                // A run of origins is ready when its run of marks is.
                const char* const marks = computed.data() + first[k];
                ready = std::find(marks, marks + n, 0) == marks + n;
                s = ready ? weighted_sum_of_run<T>(links, n, units + first[k]) : T(0);
            } else {
                // One walk over the list both sums and checks its origins;
                // the sum of a list that is not ready is dropped.
                s = weighted_sum_if_ready(links, n, units, computed.data(), ready);
            }
            if (!ready)
                continue;
            units[target].set_o(T(1) / (T(1) + std::exp(-s - units[target].bi())));
            computed[target] = 1;
            ++computed_last_pass;
            if (units[target].t() == 2)
                ++outputs_done;
        }
    }
    return 0;
}

// The k-th input unit in unit order takes the k-th input value; never more
// than ni of them, whatever the unit types say.
template <class T>
void present(unit<T>* units, int nu, int ni, const T* in)
{
    for (int j = 0, k = 0; j < nu && k < ni; ++j)
        if (units[j].t() == 0)
            units[j].set_o(in[k++]);
}

}  // namespace

template <class T, class U>
int net<T, U>::prop()
{
    return propagate(u_.get(), l_.get(), nac_, nu_, no_, static_cast<const int*>(nullptr));
}

template <class T, class U>
int net<T, U>::prop(const pat<T>& p, int i)
{
    if (p.ni() != ni_ || i < 0 || i >= p.np())
        return 1;
    present(u_.get(), nu_, ni_, p.vi()[i]);
    return prop();
}

template <class T, class U>
void net<T, U>::rand_w(U lo, U hi)
{
    reseed_system_generator();
    // 15 bits of each draw over 32767, so that both ends can come out.
    auto draw = [lo, hi]() { return (hi - lo) * (draw_rand() & 0x7FFF) / 32767 + lo; };
    unit<T>* const units = u_.get();
    neur_link<U>* const lists = l_.get();
    for (int k = 0; k < nac_; ++k) {
        lelm<U>* const links = lists[k].le();
        for (int j = 0; j < lists[k].nl(); ++j)
            links[j].set_w(draw());
        units[lists[k].ta()].set_bi(draw());
    }
}

template <class T, class U>
T net<T, U>::learn_p(int k, U e, U r)
{
    const unit<T>* const units = u_.get();
    return gradient_step(l_[k], u_.get(), e, r, units, static_cast<const unit<T>*>(nullptr));
}

template <class T, class U>
void net<T, U>::learn(int ta, U e, U r)
{
    const int k = net<T, U>::get_link(ta);
    if (k >= 0)
        learn_p(k, e, r);
}

template <class T, class U>
int net<T, U>::backprop(const pat<T>& p, int ncyc, U r, int verbose, T* err)
{
    if (p.ni() != ni_ || p.no() != no_) {
        message_out() << "La base d'exemple est incompatible avec le reseau.\n";
        return 1;
    }
    if (verbose)
        message_out() << "Apprentissage du reseau " << name_ << "...\n";
    reseed_system_generator();

    const int patterns = p.np() > 0 ? p.np() : 0;
    std::vector<T> error(working_size(nu_));      // error term of each unit
    std::vector<int> expected(working_size(nu_));  // reports each unit waits for
    std::vector<int> received(working_size(nu_));  // reports it has received
    std::vector<char> done(working_size(nac_));
    std::vector<std::uint64_t> keys(working_size(patterns));
    std::vector<int> order(working_size(patterns));

    unit<T>* const units = u_.get();
    const neur_link<U>* const lists = l_.get();

    // Error terms and reports handed to a unit that is no list's target are
    // never read: a list whose origins are all such units hands nothing back.
    // A network of this very class, whose propagation and gradient step no
    // class replaces, makes them directly, consecutive origins as runs.
    const list_plan plan = plan_lists(lists, nac_, nu_);
    const bool plain = typeid(*this) == typeid(net<T, U>);
    auto learn = [&](int k, T e) {
        if (!plain)
            return learn_p(k, e, r);
        const int first = plan.first[k];
        const unit<T>* const run = first >= 0 ? units + first : nullptr;
        return gradient_step(lists[k], units, e, r, static_cast<const unit<T>*>(units), run);
    };

    // A unit waits for one report per link out of it, and an output unit
    // for its target value too.
    for (int k = 0; k < nac_; ++k)
        if (units[lists[k].ta()].t() == 2)
            expected[lists[k].ta()] = 1;
    for (int k = 0; k < nac_; ++k)
        for (int j = 0; j < lists[k].nl(); ++j)
            ++expected[lists[k].le()[j].org()];

    const training_progress progress(ncyc, verbose);

    // Hands the error term of list k's target back to its origins, through
    // the weights as they stand after the list's own update.
    auto report = [&](int k, T target_error) {
        done[k] = 1;
        if (!plan.feeds_lists[k])
            return;
        const lelm<U>* const links = lists[k].le();
        const int n = lists[k].nl();
        for (int j = 0; j < n; ++j) {
            error[links[j].org()] += links[j].w() * target_error;
            ++received[links[j].org()];
        }
    };

    T total = 0;
    for (int c = 0; c < ncyc; ++c) {
        progress.show(c);
        random_order(order.data(), keys.data(), patterns);
        for (int n = 0; n < patterns; ++n) {
            const int q = order[n];
            // What prop(p, q) does, made directly for a plain network.
            int refused;
            if (plain) {
                present(units, nu_, ni_, p.vi()[q]);
                refused = propagate(units, lists, nac_, nu_, no_, plan.first.data());
            } else {
                refused = prop(p, q);
            }
            if (refused != 0)
                return 1;
            std::fill(error.begin(), error.end(), T(0));
            std::fill(received.begin(), received.end(), 0);

            // Output units, matched to the target values in list order; no
            // more than no() of them take a target value.
            const T* const wanted = p.vo()[q];
            int m = 0;
            for (int k = 0; k < nac_; ++k) {
                const int t = lists[k].ta();
                done[k] = 0;
                if (units[t].t() != 2 || m >= no_)
                    continue;
                const T e = wanted[m++] - units[t].o();
                total += std::abs(e);
                const T d = learn(k, e);
                error[t] = d * e;
                report(k, error[t]);
            }

            // Hidden units, from the last list back, each once every unit it
            // feeds has reported; sweeps repeat while they make progress.
            if (m == 0)
                continue;
            int left = nac_ - m;
            int processed = 1;
            while (left > 0 && processed > 0) {
                processed = 0;
                for (int k = nac_ - 1; k >= 0; --k) {
                    const int t = lists[k].ta();
                    if (done[k] || received[t] != expected[t])
                        continue;
                    const T d = learn(k, error[t]);
                    error[t] *= d;
                    report(k, error[t]);
                    ++processed;
                }
                left -= processed;
            }
        }
    }
    progress.finish();
    if (err)
        *err = total;
    return 0;
}

template <class T, class U>
void net<T, U>::af_out(int verbose) const
{
    // The precision of 5 stays set on the message stream; the widths are set
    // on a buffer only, written at once.
    std::ostream& os = message_out();
    if (os.precision() != 5)
        os.precision(5);
    formatted_text text(os);
    const unit<T>* const units = u_.get();
    for (int i = fo_; i < nu_; ++i) {
        if (units[i].t() != 2)
            continue;
        if (verbose)
            text << std::setw(3) << i << " : " << std::setw(7) << units[i].o() << " ("
                 << units[i].nm() << ")\n";
        else
            text << std::setw(7) << units[i].o() << " ";
    }
    text << (verbose ? "\n\n" : "\n");
    text.write_to(os);
}

}  // namespace ruzoduvuz
