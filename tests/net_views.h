// What a network holds, as plain vectors that tests compare at a glance.
#ifndef RUZODUVUZ_TESTS_NET_VIEWS_H
#define RUZODUVUZ_TESTS_NET_VIEWS_H

#include <ruzoduvuz/mlp.h>

#include <vector>

// The origins of a list's elements, in stored order.
inline std::vector<int> origins(const neur_link<double>& list)
{
    std::vector<int> result;
    for (int e = 0; e < list.nl(); ++e)
        result.push_back(list.le()[e].org());
    return result;
}

// The targets of a network's lists, in stored order.
inline std::vector<int> targets(const net<double, double>& n)
{
    std::vector<int> result;
    for (int i = 0; i < n.nac(); ++i)
        result.push_back(n.l()[i].ta());
    return result;
}

// A layered perceptron's layer table.
inline std::vector<int> table(const mlp<double, double>& m)
{
    return std::vector<int>(m.couch(), m.couch() + m.nc());
}

#endif
