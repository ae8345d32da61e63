// What a training run with a learning function knows about the network it
// trains, found once per call: the lists it trains in the order the forward
// pass computes them, where each list's bias and weights sit in the flat
// vector of parameters that the per-cycle functions and the carried state
// index, which units take the inputs and which the targets.
#ifndef RUZODUVUZ_NET_LEARNING_TRAINING_LAYOUT_H
#define RUZODUVUZ_NET_LEARNING_TRAINING_LAYOUT_H

#include <ruzoduvuz/link.h>
#include <ruzoduvuz/unit.h>

#include "net/functions/network_functions.h"

#include <cstddef>
#include <vector>

namespace ruzoduvuz {

struct trained_list {
    int list;          ///< index in the network's list array
    int target;        ///< its target unit
    int first;         ///< first origin when the origins are consecutive, else -1
    std::size_t slot;  ///< the bias's place in the parameters; the links follow it
    int column;        ///< the target value an output unit takes, -1 for hidden units
    bool feeds;        ///< whether an origin is a trained list's target
};

struct training_layout {
    int nu = 0;
    /// Each unit's functions, or null when every unit has the defaults.
    const unit_functions* functions = nullptr;
    /// The lists trained, in the order of the forward pass.
    std::vector<trained_list> lists;
    /// inputs[k]: the unit that takes input value k.
    std::vector<int> inputs;
    /// Output units no trained list computes, with their target columns:
    /// their error counts, they learn nothing.
    std::vector<int> fixed_units, fixed_columns;
    /// The number of parameters: each trained list's bias and links.
    std::size_t size = 0;
    /// What the layout was made from (lists, targets, origins), to tell
    /// whether carried state still belongs to the network.
    std::vector<int> shape;
};

/// The layout of training the lists order[0 .. count - 1] of nu units, in
/// that order; the k-th input (output) unit in unit order takes input (target)
/// value k, at most ni (no) of them.
template <class T, class U>
training_layout make_layout(const unit<T>* units, const neur_link<U>* lists, int nu, int ni,
                            int no, const int* order, int count)
{
    training_layout layout;
    layout.nu = nu;
    std::vector<int> column(static_cast<std::size_t>(nu > 0 ? nu : 0), -1);
    std::vector<char> trained(column.size());
    for (int u = 0, in = 0, out = 0; u < nu; ++u) {
        if (units[u].t() == 0 && in < ni) {
            layout.inputs.push_back(u);
            ++in;
        }
        if (units[u].t() == 2 && out < no)
            column[u] = out++;
    }
    for (int i = 0; i < count; ++i)
        trained[lists[order[i]].ta()] = 1;
    for (int u = 0; u < nu; ++u)
        if (column[u] >= 0 && !trained[u]) {
            layout.fixed_units.push_back(u);
            layout.fixed_columns.push_back(column[u]);
        }
    for (int i = 0; i < count; ++i) {
        const neur_link<U>& list = lists[order[i]];
        const lelm<U>* const links = list.le();
        const int n = list.nl();
        trained_list t{order[i], list.ta(), n > 0 ? links[0].org() : -1, layout.size,
                       column[list.ta()], false};
        layout.shape.push_back(order[i]);
        layout.shape.push_back(list.ta());
        layout.shape.push_back(n);
        for (int j = 0; j < n; ++j) {
            const int o = links[j].org();
            t.first = o == t.first + j ? t.first : -1;
            t.feeds = t.feeds || trained[o];
            layout.shape.push_back(o);
        }
        layout.lists.push_back(t);
        layout.size += 1 + static_cast<std::size_t>(n);
    }
    return layout;
}

/// Calls update(slot, value), which returns the new value, for every
/// parameter: each trained list's bias, then its links in list order.
template <class T, class U, class Update>
void update_parameters(const training_layout& layout, unit<T>* units, neur_link<U>* lists,
                       Update update)
{
    for (const trained_list& t : layout.lists) {
        unit<T>& target = units[t.target];
        target.set_bi(update(t.slot, target.bi()));
        lelm<U>* const links = lists[t.list].le();
        const int n = lists[t.list].nl();
        for (int j = 0; j < n; ++j)
            links[j].set_w(update(t.slot + 1 + std::size_t(j), links[j].w()));
    }
}

/// The parameters into w (layout.size values).
template <class T, class U>
void read_parameters(const training_layout& layout, unit<T>* units, neur_link<U>* lists,
                     double* w)
{
    update_parameters(layout, units, lists, [w](std::size_t i, double v) { return w[i] = v; });
}

/// w (layout.size values) into the parameters.
template <class T, class U>
void write_parameters(const training_layout& layout, unit<T>* units, neur_link<U>* lists,
                      const double* w)
{
    update_parameters(layout, units, lists, [w](std::size_t i, double) { return w[i]; });
}

}  // namespace ruzoduvuz

#endif
