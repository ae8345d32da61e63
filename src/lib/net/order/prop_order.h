// The order in which the generic network computes its units, planned once
// so that a propagation computes each unit once, whatever the order of the
// lists.
//
// The propagation it stands for makes passes over the list array, in array
// order: a list whose target is not computed yet and whose origins all are
// computes its target at once, so that later lists of the same pass can use
// it. Passes repeat until the output units are computed, and a pass runs to
// the end of the array even after the last one. Input units, and units that
// are no list's target, count as computed from the start with the outputs
// they hold. A pass that computes nothing while outputs are missing means a
// loop.
//
// The plan gives the lists in the order those passes compute their targets,
// at the cost of one pass and a queue ordered by (pass, place): a list that
// becomes ready when its last origin is computed runs in the same pass when
// it comes later in the array, and in the next pass otherwise.
#ifndef RUZODUVUZ_NET_PROP_ORDER_H
#define RUZODUVUZ_NET_PROP_ORDER_H

#include <ruzoduvuz/link.h>
#include <ruzoduvuz/unit.h>

#include "net/order/sweep_queue.h"
#include "net/order/unit_lists.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ruzoduvuz {

struct prop_order {
    /// The lists whose targets the passes compute, in the order they do.
    std::vector<int> lists;
    /// False when the passes end on a loop with outputs missing; lists then
    /// holds every list they compute before that.
    bool complete = true;
};

/// Plans the propagation of nu units and nac lists, no of the units being
/// outputs (as the network counts them). Requires every target and origin to
/// be a unit number.
template <class T, class U>
prop_order plan_prop(const unit<T>* units, const neur_link<U>* lists, int nac, int nu, int no)
{
    prop_order plan;
    plan.lists.reserve(static_cast<std::size_t>(nac > 0 ? nac : 0));
    std::vector<char> computed(static_cast<std::size_t>(nu > 0 ? nu : 0), 1);
    for (int k = 0; k < nac; ++k)
        computed[lists[k].ta()] = 0;
    int outputs_done = 0;
    for (int u = 0; u < nu; ++u) {
        computed[u] |= units[u].t() == 0;
        outputs_done += computed[u] && units[u].t() == 2;
    }
    if (outputs_done >= no)
        return plan;

    auto compute = [&](int k) {
        const int t = lists[k].ta();
        computed[t] = 1;
        outputs_done += units[t].t() == 2;
        plan.lists.push_back(k);
    };
    auto ready = [&](int k) {
        const lelm<U>* const links = lists[k].le();
        return std::all_of(links, links + lists[k].nl(),
                           [&](const lelm<U>& e) { return computed[e.org()] != 0; });
    };

    // The first pass: all that lists in an order where origins come first need.
    for (int k = 0; k < nac; ++k)
        if (!computed[lists[k].ta()] && ready(k))
            compute(k);
    if (outputs_done >= no || plan.lists.empty()) {
        plan.complete = outputs_done >= no;
        return plan;
    }

    // Later passes. waiting[k]: origins of list k not computed yet (one per
    // link); sweep[k]: the first pass in which those computed so far allow
    // list k to run.
    const unit_lists users(nu, [&](auto add) {
        for (int k = 0; k < nac; ++k) {
            if (computed[lists[k].ta()])
                continue;
            const lelm<U>* const links = lists[k].le();
            for (int j = 0; j < lists[k].nl(); ++j)
                if (!computed[links[j].org()])
                    add(links[j].org(), k);
        }
    });
    std::vector<int> waiting(static_cast<std::size_t>(nac));
    std::vector<int> sweep(static_cast<std::size_t>(nac), 2);
    for (int u = 0; u < nu; ++u)
        for (const int* k = users.begin(u); k != users.end(u); ++k)
            ++waiting[*k];
    sweep_queue queue(nac, false);
    for (int k = 0; k < nac; ++k)
        if (!computed[lists[k].ta()] && waiting[k] == 0)
            queue.push(2, k);

    int pass = 2;
    int s = 0;
    int k = 0;
    while (queue.pop(s, k)) {
        // Between passes: stop once the outputs are done.
        if (s != pass && outputs_done >= no)
            return plan;
        pass = s;
        const int t = lists[k].ta();
        if (computed[t])
            continue;  // another list of the same target came first
        compute(k);
        for (const int* d = users.begin(t); d != users.end(t); ++d) {
            sweep[*d] = std::max(sweep[*d], queue.sweep_after(pass, k, *d));
            if (--waiting[*d] == 0 && !computed[lists[*d].ta()])
                queue.push(sweep[*d], *d);
        }
    }
    plan.complete = outputs_done >= no;
    return plan;
}

}  // namespace ruzoduvuz

#endif
