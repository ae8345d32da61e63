// The layers of a network graph found without the marks of every pair of
// units, for graphs whose marks would take too much memory; same layers,
// same order and same outcome as layers_by_marks on every graph.
//
// Without a loop the marks find the longest chain of links that leads to
// each unit: its layer. A loop lies within one strongly connected component
// of the graph, and so does every chain of links between two of its units,
// so the marks find a loop where they find it on the links within a
// component alone: they are made only for components that hold a loop.
#ifndef RUZODUVUZ_MLP_LAYERS_BY_COMPONENTS_H
#define RUZODUVUZ_MLP_LAYERS_BY_COMPONENTS_H

#include <ruzoduvuz/link.h>

#include "mlp/layers_by_marks.h"
#include "net/order/unit_lists.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ruzoduvuz {

/// The strongly connected components of the graph whose links are
/// `successors` (unit -> the units it feeds), numbered so that a link never
/// goes from a component to one of a greater number (components come out
/// last first). Iterative, so that long chains need no deep stack.
inline std::vector<int> strong_components(const unit_lists& successors, int n, int& count)
{
    std::vector<int> component(n, -1), index(n, -1), low(n);
    std::vector<int> stack;                          // units of open components
    std::vector<std::pair<int, const int*>> path;   // units being visited, next successor
    count = 0;
    int visited = 0;
    for (int root = 0; root < n; ++root) {
        if (index[root] >= 0)
            continue;
        path.emplace_back(root, successors.begin(root));
        index[root] = low[root] = visited++;
        stack.push_back(root);
        while (!path.empty()) {
            const int u = path.back().first;
            const int*& next = path.back().second;
            if (next != successors.end(u)) {
                const int v = *next++;
                if (index[v] < 0) {
                    index[v] = low[v] = visited++;
                    stack.push_back(v);
                    path.emplace_back(v, successors.begin(v));
                } else if (component[v] < 0) {
                    low[u] = std::min(low[u], index[v]);
                }
                continue;
            }
            path.pop_back();
            if (!path.empty())
                low[path.back().first] = std::min(low[path.back().first], low[u]);
            if (low[u] != index[u])
                continue;
            int w;
            do {
                w = stack.back();
                stack.pop_back();
                component[w] = count;
            } while (w != u);
            ++count;
        }
    }
    return component;
}

/// The layers of the graph of n units and nac lists, as layers_by_marks
/// gives them.
template <class U>
layering layers_by_components(const neur_link<U>* lists, int nac, int n)
{
    auto each_link = [&](auto visit) {
        for (int k = 0; k < nac; ++k)
            for (int e = 0; e < lists[k].nl(); ++e)
                visit(lists[k].le()[e].org(), lists[k].ta());
    };
    const unit_lists successors(n, each_link);
    int count = 0;
    const std::vector<int> component = strong_components(successors, n, count);

    // A component holds a loop when it has two units or more, or a unit
    // linked to itself.
    std::vector<int> size(count);
    for (int u = 0; u < n; ++u)
        ++size[component[u]];
    bool loops = false;
    each_link([&](int o, int t) {
        if (o == t)
            size[component[t]] = std::max(size[component[t]], 2);
    });
    for (int c = 0; c < count; ++c)
        loops = loops || size[c] > 1;

    layering found;
    if (loops) {
        found.result = layering::unplaceable;
        // Each looped component's units numbered from 0, its links in
        // stored order.
        std::vector<int> local(n);
        std::vector<int> next(count);
        for (int u = 0; u < n; ++u)
            local[u] = next[component[u]]++;
        std::vector<dependency_marks> marks;
        std::vector<int> marks_of(count, -1);
        for (int c = 0; c < count; ++c) {
            if (size[c] > 1) {
                marks_of[c] = static_cast<int>(marks.size());
                marks.emplace_back(next[c]);
            }
        }
        each_link([&](int o, int t) {
            const int c = component[t];
            if (found.result == layering::loop || c != component[o] || marks_of[c] < 0)
                return;
            if (!marks[marks_of[c]].add_link(local[t], local[o]))
                found.result = layering::loop;
        });
        return found;
    }

    // Components come last first: units in the reverse order of their
    // components are in an order where origins come before targets.
    std::vector<int> by_component(n);
    for (int u = 0; u < n; ++u)
        by_component[count - 1 - component[u]] = u;
    std::vector<int> layer(n, 0);
    int layers = 1;
    for (const int u : by_component) {
        for (const int* v = successors.begin(u); v != successors.end(u); ++v)
            layer[*v] = std::max(layer[*v], layer[u] + 1);
        layers = std::max(layers, layer[u] + 1);
    }

    // Layer after layer, each in ascending number.
    found.sizes.assign(layers, 0);
    for (int u = 0; u < n; ++u)
        ++found.sizes[layer[u]];
    std::vector<int> start(layers, 0);
    for (int l = 1; l < layers; ++l)
        start[l] = start[l - 1] + found.sizes[l - 1];
    found.order.resize(n);
    for (int u = 0; u < n; ++u)
        found.order[start[layer[u]]++] = u;
    return found;
}

}  // namespace ruzoduvuz

#endif
