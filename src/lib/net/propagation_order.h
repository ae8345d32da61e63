// The order in which prop() computes a generic network's lists, found
// once: it depends only on the links and the unit types, not on any value.
#ifndef RUZODUVUZ_NET_PROPAGATION_ORDER_H
#define RUZODUVUZ_NET_PROPAGATION_ORDER_H

#include <ruzoduvuz/link.h>
#include <ruzoduvuz/unit.h>

#include <vector>

namespace ruzoduvuz {

// The list numbers in the order prop() computes their targets: passes over
// the lists until every output is computed, each pass taking every list
// whose target is not yet computed and whose origins all are (input units
// count as computed). False when a pass computes nothing before the outputs
// are done, where prop() finds the network looped.
template <class T, class U>
bool propagation_order(const unit<T>* units, const neur_link<U>* lists, int nac, int nu, int no,
                       std::vector<int>& order)
{
    order.clear();
    std::vector<char> computed(nu > 0 ? nu : 0);
    for (int i = 0; i < nu; ++i)
        computed[i] = units[i].t() == 0;
    int outputs_done = 0;
    int computed_last_pass = -1;
    while (outputs_done < no) {
        if (computed_last_pass == 0)
            return false;
        computed_last_pass = 0;
        for (int k = 0; k < nac; ++k) {
            const int target = lists[k].ta();
            if (computed[target])
                continue;
            const lelm<U>* const links = lists[k].le();
            bool ready = true;
            for (int j = 0; j < lists[k].nl() && ready; ++j)
                ready = computed[links[j].org()] != 0;
            if (!ready)
                continue;
            order.push_back(k);
            computed[target] = 1;
            ++computed_last_pass;
            if (units[target].t() == 2)
                ++outputs_done;
        }
    }
    return true;
}

}  // namespace ruzoduvuz

#endif
