// The order in which a training run of the generic network hands error
// terms back, planned once per run so that each presentation takes every
// list once, whatever the order of the lists.
//
// The step it stands for: the lists of output units, in array order, take
// the pattern's target values one each (no more than the network's count of
// outputs) and report to their origins. Then sweeps go from the last list to
// the first, and a list not done yet whose target has had a report for
// every link out of it (and is not an output) learns and reports in turn;
// sweeps repeat while they make progress.
//
// The plan gives those lists in the order the sweeps take them: one sweep,
// then a queue ordered by (sweep, place) as for the forward order.
#ifndef RUZODUVUZ_NET_ERROR_ORDER_H
#define RUZODUVUZ_NET_ERROR_ORDER_H

#include <ruzoduvuz/link.h>
#include <ruzoduvuz/unit.h>

#include "net/order/sweep_queue.h"
#include "net/order/unit_lists.h"

#include <vector>

namespace ruzoduvuz {

struct error_order {
    /// Lists of output units taking target values, the m-th taking value m.
    std::vector<int> outputs;
    /// The lists the sweeps take afterwards, in the order they take them.
    std::vector<int> hidden;
};

/// Plans the error terms of nu units and nac lists, no of the units being
/// outputs (as the network counts them). Requires every target and origin to
/// be a unit number.
template <class T, class U>
error_order plan_errors(const unit<T>* units, const neur_link<U>* lists, int nac, int nu, int no)
{
    error_order plan;
    const std::size_t n_units = static_cast<std::size_t>(nu > 0 ? nu : 0);
    std::vector<int> expected(n_units);  // reports each unit waits for
    std::vector<int> received(n_units);  // reports it has had
    std::vector<char> done(static_cast<std::size_t>(nac > 0 ? nac : 0));
    for (int k = 0; k < nac; ++k)
        if (units[lists[k].ta()].t() == 2)
            expected[lists[k].ta()] = 1;
    for (int k = 0; k < nac; ++k)
        for (int j = 0; j < lists[k].nl(); ++j)
            ++expected[lists[k].le()[j].org()];

    for (int k = 0; k < nac && static_cast<int>(plan.outputs.size()) < no; ++k)
        if (units[lists[k].ta()].t() == 2)
            plan.outputs.push_back(k);
    if (plan.outputs.empty())
        return plan;

    // List k reports: each link adds one to what its origin has had.
    auto report = [&](int k) {
        done[k] = 1;
        const lelm<U>* const links = lists[k].le();
        for (int j = 0; j < lists[k].nl(); ++j)
            ++received[links[j].org()];
    };
    auto ready = [&](int k) {
        const int t = lists[k].ta();
        return !done[k] && received[t] == expected[t];
    };
    for (int k : plan.outputs)
        report(k);

    // The first sweep: all that lists in an order where origins come first
    // need.
    int left = nac - static_cast<int>(plan.outputs.size());
    for (int k = nac - 1; k >= 0; --k) {
        if (ready(k)) {
            plan.hidden.push_back(k);
            report(k);
            --left;
        }
    }
    if (left == 0 || plan.hidden.empty())
        return plan;

    // Later sweeps: a list runs in the sweep where the last report it waits
    // for comes if the sweep has not passed it yet, else in the next one.
    const unit_lists lists_of(nu, [&](auto add) {
        for (int k = 0; k < nac; ++k)
            add(lists[k].ta(), k);
    });
    sweep_queue queue(nac, true);
    for (int k = 0; k < nac; ++k)
        if (ready(k))
            queue.push(2, k);
    int s = 0;
    int k = 0;
    while (queue.pop(s, k)) {
        if (done[k])
            continue;
        plan.hidden.push_back(k);
        report(k);
        const lelm<U>* const links = lists[k].le();
        for (int j = 0; j < lists[k].nl(); ++j) {
            const int o = links[j].org();
            if (received[o] != expected[o])
                continue;
            for (const int* d = lists_of.begin(o); d != lists_of.end(o); ++d)
                if (!done[*d])
                    queue.push(queue.sweep_after(s, k, *d), *d);
        }
    }
    return plan;
}

}  // namespace ruzoduvuz

#endif
