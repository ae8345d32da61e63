// mlp<T,U>: one-pass propagation and on-line gradient training, relying on
// the layer order of units and lists. Included by mlp.cpp only.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>

#include "catalogue/catalogue.h"
#include "net/functions/function_passes.h"
#include "net/functions/network_functions.h"
#include "net/kernels/list_kernels.h"
#include "net/training_progress.h"
#include "util/aligned_array.h"
#include "util/seed.h"
#include "util/simd_dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <typeinfo>
#include "util/messages.h"

namespace ruzoduvuz {

namespace {

// Input vector i of p into units 0 .. ni - 1.
template <class T>
void present(unit<T>* units, const pat<T>& p, int i, int ni)
{
    const T* inputs = p.vi()[i];
    for (int k = 0; k < ni; ++k)
        units[k].set_o(input_output(units[k], inputs[k]));
}

// The refusal of a pattern base whose widths do not fit the network.
int refuse_base()
{
    say(message_out(), msg::mlp_base_not_matching) << std::flush;
    return 1;
}

// The output of a target whose net input (weighted sum + bias) is s + bias:
// 1 / (exp(x) + 1), x = -(s + bias) capped, since beyond the cap the
// exponential overflows; the output stays a tiny positive number instead
// of 0.
template <class T>
T capped_logistic(T s, T bias)
{
    constexpr T max_exponent = 700;
    T x = -s - bias;
    if (x > max_exponent)
        x = max_exponent;
    return 1 / (std::exp(x) + 1);
}

// Every list in order computes its target. outputs holds room for nu
// values: a copy of the units' outputs that the pass reads (contiguous, by
// plain indexing) and keeps up to date. first tells each list's first
// consecutive origin (-1 when they are not consecutive), or is null: each
// list is then taken as a run from its first origin, checked as it is summed.
template <class T, class U>
void layered_pass(unit<T>* units, const neur_link<U>* lists, int nac, int nu, T* outputs,
                  const int* first, const unit_functions& f)
{
    for (int k = 0; k < nu; ++k)
        outputs[k] = units[k].o();
    auto set_target = [&](int i, T sum) {
        const int t = lists[i].ta();
        unit<T>& target = units[t];
        if (f.plain)
            target.set_o(capped_logistic(sum, target.bi()));
        else
            target.set_o(unit_output(f, t, sum, target.bi(), capped_logistic<T>));
        outputs[t] = target.o();
    };
    for (int i = 0; i < nac; ++i) {
        const lelm<U>* elements = lists[i].le();
        const int n = lists[i].nl();
        const T* const values = outputs;
        if (!first) {
            // Two lists of a layer at once where they allow it.
            T sums[2];
            const pair_sums made = i + 1 < nac ? weighted_sums_of_likely_runs(
                                                     lists[i], lists[i + 1], values, nu, sums)
                                               : pair_sums::not_runs;
            if (made == pair_sums::made) {
                set_target(i, sums[0]);
                set_target(i + 1, sums[1]);
                ++i;
            } else if (made == pair_sums::not_runs_after_all) {
                // Both through their origins, in turn: the second may read
                // the first's target after all.
                set_target(i, weighted_sum<T>(elements, n, values));
                set_target(i + 1, weighted_sum<T>(lists[i + 1].le(), n, values));
                ++i;
            } else {
                set_target(i, weighted_sum_guessing_run(elements, n, values, nu));
            }
        } else if (first[i] >= 0) {
            set_target(i, weighted_sum_of_run<T>(elements, n, values + first[i]));
        } else {
            set_target(i, weighted_sum<T>(elements, n, values));
        }
    }
    normalise_softmax<T>(
        f, [&](int u) { return outputs[u]; },
        [&](int u, T v) {
            outputs[u] = v;
            units[u].set_o(v);
        });
}

// One gradient step towards the no targets t, lists from the last back;
// learn(i, e) makes list i's step with error term e and returns its slope.
// plan is null, or tells which lists must hand error terms back and which
// hand them to a run of consecutive origins.
// Output units of the softmax take t - o as their error term (cross-entropy)
// where the others take 2 (t - o) (the squared error); the error returned
// counts 2 |t - o| for each alike.
template <class T, class U, class Learn>
double layered_step(const unit<T>* units, const neur_link<U>* lists, int nac, int nu, int no,
                    const double* t, Learn learn, const list_plan* plan,
                    const unit_functions& f)
{
    const aligned_array<T> delta = make_aligned_array<T>(nu > 0 ? nu : 0);  // error terms, all 0
    // Without a plan: units numbered below every target have no list, so
    // nothing reads their error terms, and a list whose origins all lie
    // there (the first hidden layer's) hands nothing back.
    int first_target = nu;
    if (!plan)
        for (int i = 0; i < nac; ++i)
            first_target = std::min(first_target, lists[i].ta());
    int j = no - 1;  // target of the next output unit met, backwards
    double error = 0;
    for (int i = nac - 1; i >= 0; --i) {
        const int u = lists[i].ta();
        if (units[u].t() == 2) {
            // Output units beyond the no() targets learn nothing.
            delta[u] = j >= 0 ? 2 * (t[j] - units[u].o()) : 0;
            --j;
            error += std::fabs(delta[u]);
            if (!f.plain && f.act[u] == act_function::softmax)
                delta[u] /= 2;
        }
        const T slope = learn(i, delta[u]);
        const T du = delta[u] * slope;
        delta[u] = du;
        const lelm<U>* elements = lists[i].le();
        const int n = lists[i].nl();
        if (plan) {
            if (!plan->feeds_lists[i])
                continue;
            if (plan->first[i] >= 0) {
                T* const run = delta.get() + plan->first[i];
                for (int e = 0; e < n; ++e)
                    run[e] += du * elements[e].w();
                continue;
            }
        } else {
            int e = 0;
            while (e < n && elements[e].org() < first_target)
                ++e;
            if (e == n)
                continue;
        }
        for (int e = 0; e < n; ++e)
            delta[elements[e].org()] += du * elements[e].w();
    }
    return error;
}

}  // namespace

template <class T, class U>
int mlp<T, U>::prop()
{
    unit_functions f;
    if (plan_functions(this->u_.get(), this->nu_, this->l_.get(), this->nac_, false, f))
        return 1;
    const aligned_array<T> outputs = make_aligned_array<T>(this->nu_ > 0 ? this->nu_ : 0);
    with_simd([&] {
        layered_pass(this->u_.get(), this->l_.get(), this->nac_, this->nu_, outputs.get(),
                     static_cast<const int*>(nullptr), f);
    });
    return 0;
}

template <class T, class U>
int mlp<T, U>::prop(const pat<T>& p, int i)
{
    if (i < 0 || i >= p.np()) {
        say(message_out(), msg::mlp_pattern_beyond_base) << std::flush;
        return 1;
    }
    if (p.ni() != this->ni_)
        return refuse_base();
    present(this->u_.get(), p, i, this->ni_);
    return prop();
}

template <class T, class U>
double mlp<T, U>::backprop(double* t, double r)
{
    unit_functions f;
    if (plan_functions(this->u_.get(), this->nu_, this->l_.get(), this->nac_, true, f))
        return -1;
    auto learn = [this, r](int i, U e) { return this->learn_p(i, e, r); };
    return with_simd([&] {
        return layered_step(this->u_.get(), this->l_.get(), this->nac_, this->nu_, this->no_, t,
                            learn, static_cast<const list_plan*>(nullptr), f);
    });
}

template <class T, class U>
int mlp<T, U>::backprop(const pat<T>& p, int ncyc, U r, int verbose, T* err)
{
    return mlp<T, U>::backprop(p, ncyc, r, verbose, err, std::function<bool(int, T)>());
}

template <class T, class U>
int mlp<T, U>::backprop(const pat<T>& p, int ncyc, U r, int verbose, T* err,
                        const std::function<bool(int, T)>& on_cycle)
{
    if (p.ni() != this->ni_ || p.no() != this->no_) {
        say(message_out(), msg::mlp_base_incompatible, this->ni_, p.ni(), this->no_, p.no())
            << std::flush;
        return 1;
    }
    unit_functions functions;
    if (plan_functions(this->u_.get(), this->nu_, this->l_.get(), this->nac_, true, functions))
        return 1;
    if (verbose)
        say(message_out(), msg::mlp_training, this->nm()) << std::flush;
    reseed_system_generator();

    // A perceptron of this very class, whose propagation and steps no class
    // replaces, runs the same passes directly, with what its lists are like
    // found out once for the run instead of at every presentation.
    unit<T>* units = this->u_.get();
    neur_link<U>* lists = this->l_.get();
    const bool plain = typeid(*this) == typeid(mlp<T, U>);
    const list_plan plan = plain ? plan_lists(lists, this->nac_, this->nu_) : list_plan{};
    const aligned_array<T> outputs =
        make_aligned_array<T>(plain && this->nu_ > 0 ? this->nu_ : 0);
    auto planned_learn = [&](int i, U e) {
        const int first = plan.first[i];
        // The outputs of the pass just made, which the steps do not change.
        const T* const values = outputs.get();
        const T* const run = first >= 0 ? values + first : nullptr;
        const int t = lists[i].ta();
        if (functions.plain || units[t].default_functions())
            return gradient_step(lists[i], units, e, r, values, run);
        const lelm<U>* const links = lists[i].le();
        const int n = lists[i].nl();
        const T d = unit_slope(functions.act[t], functions.out[t], units[t].o(), units[t].bi(),
                               capped_logistic<T>, [&] {
                                   return run ? weighted_sum_of_run<T>(links, n, run)
                                              : weighted_sum<T>(links, n, values);
                               });
        return gradient_step_by(lists[i], units, e, r, values, run, d);
    };

    const int np = p.np();
    auto order = std::make_unique<int[]>(np);
    auto keys = std::make_unique<std::uint64_t[]>(np);
    T** targets = p.vo();
    const training_progress progress(ncyc, verbose);
    double total = 0;
    bool going_on = true;
    for (int c = 0; c < ncyc && going_on; ++c) {
        progress.show(c);
        random_order(order.get(), keys.get(), np);
        double cycle_total = 0;  // summed apart, so that total adds up as ever
        for (int k = 0; k < np; ++k) {
            const int q = order[k];
            double step_error;
            if (plain) {
                // What prop(p, q) and backprop(targets[q], r) do here.
                present(units, p, q, this->ni_);
                step_error = with_simd([&] {
                    layered_pass(units, lists, this->nac_, this->nu_, outputs.get(),
                                 plan.first.data(), functions);
                    return layered_step(units, lists, this->nac_, this->nu_, this->no_,
                                        targets[q], planned_learn, &plan, functions);
                });
            } else {
                if (prop(p, q) != 0)
                    return 1;
                step_error = backprop(targets[q], r);
            }
            total += step_error;
            cycle_total += step_error;
        }
        // The steps return twice the summed |t - o|.
        if (on_cycle)
            going_on = on_cycle(c, T(cycle_total * 0.5));
    }
    progress.finish();
    if (err)
        *err = total * 0.5;
    return 0;
}

}  // namespace ruzoduvuz
