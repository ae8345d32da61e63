// net<T,U>: forward propagation, random initialisation and on-line
// back-propagation over a pattern base. Included by net.cpp.
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "catalogue/catalogue.h"
#include "net/functions/function_passes.h"
#include "net/functions/network_functions.h"
#include "net/training_progress.h"
#include "net/order/error_order.h"
#include "net/kernels/list_kernels.h"
#include "net/order/prop_order.h"
#include "util/seed.h"
#include "util/simd_dispatch.h"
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

// The refusal of a network whose outputs depend on a loop.
int refuse_loop()
{
    say(message_out(), msg::net_loop);
    return 1;
}

// The net input of list k's target without its bias, as the passes make
// it: first is null, or tells each list's first consecutive origin (-1 when
// they are not consecutive).
template <class T, class U>
T list_sum(const neur_link<U>& list, int k, const unit<T>* units, const int* first)
{
    const lelm<U>* const links = list.le();
    const int n = list.nl();
    return first && first[k] >= 0 ? weighted_sum_of_run<T>(links, n, units + first[k])
                                   : weighted_sum<T>(links, n, units);
}

// Computes the targets of the lists of plan in its order with their
// functions, then reports a loop when the plan ends with outputs missing
// (the outputs computed stay).
template <class T, class U>
int propagate(unit<T>* units, const neur_link<U>* lists, const prop_order& plan,
              const int* first, const unit_functions& f)
{
    for (const int k : plan.lists) {
        const T s = list_sum(lists[k], k, units, first);
        const int t = lists[k].ta();
        unit<T>& target = units[t];
        if (f.plain)
            target.set_o(T(1) / (T(1) + std::exp(-s - target.bi())));
        else
            target.set_o(unit_output(f, t, s, target.bi(), plain_logistic<T>));
    }
    normalise_softmax<T>(
        f, [&](int u) { return units[u].o(); }, [&](int u, T v) { units[u].set_o(v); });
    return plan.complete ? 0 : refuse_loop();
}

// The k-th input unit in unit order takes the k-th input value through its
// output function; never more than ni of them, whatever the unit types say.
template <class T>
void present(unit<T>* units, int nu, int ni, const T* in)
{
    for (int j = 0, k = 0; j < nu && k < ni; ++j)
        if (units[j].t() == 0)
            units[j].set_o(input_output(units[j], in[k++]));
}

}  // namespace

template <class T, class U>
int net<T, U>::prop()
{
    unit_functions f;
    if (plan_functions(u_.get(), nu_, l_.get(), nac_, false, f))
        return 1;
    return with_simd([&] {
        return propagate(u_.get(), l_.get(), plan_prop(u_.get(), l_.get(), nac_, nu_, no_),
                         static_cast<const int*>(nullptr), f);
    });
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
    learning_.reset();  // new weights: what a learning function carried no longer holds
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
    const neur_link<U>& list = l_[k];
    const unit<T>& target = units[list.ta()];
    if (target.default_functions())
        return with_simd([&] {
            return gradient_step(list, u_.get(), e, r, units, static_cast<const unit<T>*>(nullptr));
        });
    return with_simd([&] {
        const T d = unit_slope(target.act(), target.out(), target.o(), target.bi(),
                               plain_logistic<T>, [&] {
                                   return list_sum(list, k, units, static_cast<const int*>(nullptr));
                               });
        return gradient_step_by(list, u_.get(), e, r, units, static_cast<const unit<T>*>(nullptr), d);
    });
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
    return net<T, U>::backprop(p, ncyc, r, verbose, err, std::function<bool(int, T)>());
}

template <class T, class U>
int net<T, U>::backprop(const pat<T>& p, int ncyc, U r, int verbose, T* err,
                        const std::function<bool(int, T)>& on_cycle)
{
    if (p.ni() != ni_ || p.no() != no_) {
        say(message_out(), msg::net_incompatible_base);
        return 1;
    }
    unit_functions functions;
    if (plan_functions(u_.get(), nu_, l_.get(), nac_, true, functions))
        return 1;
    if (verbose)
        say(message_out(), msg::net_training_network, name_);
    reseed_system_generator();

    const int patterns = p.np() > 0 ? p.np() : 0;
    std::vector<T> error(working_size(nu_));  // error term of each unit
    std::vector<std::uint64_t> keys(working_size(patterns));
    std::vector<int> order(working_size(patterns));

    unit<T>* const units = u_.get();
    const neur_link<U>* const lists = l_.get();

    // The graph does not change during the run: the order of the forward
    // passes and of the error terms is planned once.
    const prop_order forward = plan_prop(units, lists, nac_, nu_, no_);
    const error_order backward = plan_errors(units, lists, nac_, nu_, no_);

    // Error terms handed to a unit that is no list's target are never read:
    // a list whose origins are all such units hands nothing back. A network
    // of this very class, whose propagation and gradient step no class
    // replaces, makes them directly, consecutive origins as runs.
    const list_plan plan = plan_lists(lists, nac_, nu_);
    const bool plain = typeid(*this) == typeid(net<T, U>);
    auto learn = [&](int k, T e) {
        if (!plain)
            return learn_p(k, e, r);
        const int first = plan.first[k];
        const unit<T>* const run = first >= 0 ? units + first : nullptr;
        const int t = lists[k].ta();
        if (functions.plain || units[t].default_functions())
            return with_simd([&] {
                return gradient_step(lists[k], units, e, r, static_cast<const unit<T>*>(units), run);
            });
        return with_simd([&] {
            const T d = unit_slope(functions.act[t], functions.out[t], units[t].o(), units[t].bi(),
                                   plain_logistic<T>,
                                   [&] { return list_sum(lists[k], k, units, plan.first.data()); });
            return gradient_step_by(lists[k], units, e, r, static_cast<const unit<T>*>(units), run, d);
        });
    };
    // List k learns with error term e for its target, then hands the target's
    // term back to its origins, through the weights as they stand after the
    // update.
    auto learn_and_report = [&](int k, T e) {
        const int t = lists[k].ta();
        error[t] = learn(k, e) * e;
        if (!plan.feeds_lists[k])
            return;
        const lelm<U>* const links = lists[k].le();
        const int n = lists[k].nl();
        for (int j = 0; j < n; ++j)
            error[links[j].org()] += links[j].w() * error[t];
    };

    const training_progress progress(ncyc, verbose);
    T total = 0;
    bool going_on = true;
    for (int c = 0; c < ncyc && going_on; ++c) {
        progress.show(c);
        random_order(order.data(), keys.data(), patterns);
        T cycle_total = 0;  // summed apart, so that total adds up as ever
        for (int n = 0; n < patterns; ++n) {
            const int q = order[n];
            // What prop(p, q) does, made directly for a plain network.
            int refused;
            if (plain) {
                present(units, nu_, ni_, p.vi()[q]);
                refused = with_simd([&] {
                    return propagate(units, lists, forward, plan.first.data(), functions);
                });
            } else {
                refused = prop(p, q);
            }
            if (refused != 0)
                return 1;
            std::fill(error.begin(), error.end(), T(0));

            // Output units take the target values in list order.
            const T* const wanted = p.vo()[q];
            for (std::size_t m = 0; m < backward.outputs.size(); ++m) {
                const int k = backward.outputs[m];
                const T e = wanted[m] - units[lists[k].ta()].o();
                total += std::abs(e);
                cycle_total += std::abs(e);
                learn_and_report(k, e);
            }
            for (const int k : backward.hidden)
                learn_and_report(k, error[lists[k].ta()]);
        }
        if (on_cycle)
            going_on = on_cycle(c, cycle_total);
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
