// The generic network computes its units and hands its error terms back in
// an order planned once: the results equal those of passes repeated over
// the list array, bit for bit, whatever the order the lists are stored in.
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "net/order/error_order.h"
#include "net/order/prop_order.h"

#include "capture.h"
#include "fixed_seed.h"
#include "repeated_passes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using network = net<double, double>;
using ruzoduvuz::error_order;
using ruzoduvuz::prop_order;

const char loop_message[] = "Le reseau est boucle: je ne sais pas calculer les sorties.\n";

struct graph_case {
    unsigned seed;
    int units;
    bool loops;  // some links go back against the graph's order
};

// A random graph on units of random types, numbered and stored in random
// orders: each unit that is not an input (and a few inputs) gets a list of
// 0 to 2 links from units before it in a hidden order, or no list at all;
// a few units get a second list. With loops, some links come from after.
network random_graph(const graph_case& c)
{
    std::mt19937 gen(c.seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(gen) < p; };
    std::vector<int> rank(c.units);  // rank[i]: the unit at place i of the hidden order
    std::iota(rank.begin(), rank.end(), 0);
    std::shuffle(rank.begin(), rank.end(), gen);
    std::vector<int> type(c.units);
    for (int i = 0; i < c.units; ++i)
        type[rank[i]] = i < 3 ? 0 : chance(0.1) ? 0 : chance(0.3) ? 2 : 1;

    std::vector<int> targets;
    std::vector<std::vector<int>> origins;
    for (int i = 1; i < c.units; ++i) {
        const int t = rank[i];
        if (type[t] == 0 ? !chance(0.1) : chance(0.1))
            continue;
        for (int copies = chance(0.05) ? 2 : 1; copies > 0; --copies) {
            std::vector<int> from;
            const int n = std::uniform_int_distribution<int>(0, 2)(gen);
            for (int j = 0; j < n; ++j) {
                // Links from a few units just past the first inputs make
                // hidden units that feed many, whose error terms add up
                // reports in the order the lists run.
                const bool hub = i > 8 && chance(0.3);
                const int low = hub ? 3 : 0;
                const int high = c.loops && chance(0.3) ? c.units - 1 : hub ? 8 : i - 1;
                const int o = rank[std::uniform_int_distribution<int>(low, high)(gen)];
                if (std::find(from.begin(), from.end(), o) == from.end())
                    from.push_back(o);
            }
            targets.push_back(t);
            origins.push_back(from);
        }
    }
    std::vector<int> order(targets.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), gen);
    std::vector<int> ta, n;
    std::vector<int*> org;
    int links = 0;
    for (int k : order) {
        ta.push_back(targets[k]);
        n.push_back(static_cast<int>(origins[k].size()));
        org.push_back(origins[k].data());
        links += n.back();
    }
    const int inputs = static_cast<int>(std::count(type.begin(), type.end(), 0));
    const int outputs = static_cast<int>(std::count(type.begin(), type.end(), 2));
    network r("random", c.units, links, static_cast<int>(ta.size()), inputs, outputs, c.units,
              ta.data(), n.data(), org.data());
    std::uniform_real_distribution<double> value(-2, 2);
    for (int i = 0; i < c.units; ++i) {
        r.u()[i].set_t(type[i]);
        r.u()[i].set_bi(value(gen));
        r.u()[i].set_o(value(gen));
    }
    for (int k = 0; k < r.nac(); ++k)
        for (int j = 0; j < r.l()[k].nl(); ++j)
            r.l()[k].le()[j].set_w(value(gen));
    return r;
}

// Units 0 .. n-1 in a chain from the last one, an input, to unit 0, the
// output: each list takes the unit numbered after its target, so that the
// lists come in the reverse of the order they can be computed in.
network reversed_chain(int n)
{
    std::vector<int> ta(n - 1), count(n - 1, 1), from(n - 1);
    std::vector<int*> org(n - 1);
    for (int k = 0; k < n - 1; ++k) {
        ta[k] = k;
        from[k] = k + 1;
        org[k] = &from[k];
    }
    network r("chain", n, n - 1, n - 1, 0, 1, 0, ta.data(), count.data(), org.data());
    for (int i = 1; i < n - 1; ++i)
        r.u()[i].set_t(1);
    r.u()[n - 1].set_t(0);
    r.u()[n - 1].set_o(0.75);
    for (int k = 0; k < n - 1; ++k)
        r.l()[k].le()[0].set_w(k % 2 ? 1.5 : -0.5);
    return r;
}

std::vector<network> graphs()
{
    std::vector<network> all;
    const graph_case cases[] = {
        {1, 6, false},  {2, 12, false}, {3, 30, false},  {4, 80, false},  {5, 200, false},
        {6, 12, true},  {7, 30, true},  {8, 80, true},   {9, 200, true},  {10, 400, false},
    };
    for (const graph_case& c : cases)
        all.push_back(random_graph(c));
    all.push_back(reversed_chain(2));
    all.push_back(reversed_chain(300));
    return all;
}

// Every unit's output, bias and every weight, as they stand.
std::vector<double> values(const network& r)
{
    std::vector<double> v;
    for (int i = 0; i < r.nu(); ++i) {
        v.push_back(r.u()[i].o());
        v.push_back(r.u()[i].bi());
    }
    for (int k = 0; k < r.nac(); ++k)
        for (int j = 0; j < r.l()[k].nl(); ++j)
            v.push_back(r.l()[k].le()[j].w());
    return v;
}

TEST(NetOrder, PlansFollowThePassesListByList)
{
    for (const network& graph : graphs()) {
        network passes = graph;
        std::vector<int> forward;
        const int loop = prop_by_passes(passes, &forward);
        const prop_order planned_forward =
            plan_prop(graph.u(), graph.l(), graph.nac(), graph.nu(), graph.no());
        EXPECT_EQ(planned_forward.lists, forward) << graph.nu() << " units";
        EXPECT_EQ(planned_forward.complete, !loop);
        if (loop)
            continue;

        pat<double> p("p", 1, graph.ni(), graph.no());
        std::vector<int> backward;
        double err = 0;
        passes = graph;
        backprop_by_passes(passes, p, 1, 0.5, &err, &backward);
        const error_order planned_backward =
            plan_errors(graph.u(), graph.l(), graph.nac(), graph.nu(), graph.no());
        std::vector<int> planned = planned_backward.outputs;
        planned.insert(planned.end(), planned_backward.hidden.begin(),
                       planned_backward.hidden.end());
        EXPECT_EQ(planned, backward) << graph.nu() << " units";
    }
}

TEST(NetOrder, PropagationEqualsRepeatedPasses)
{
    int loops = 0;
    for (network& planned : graphs()) {
        network passes = planned;
        const int expected = prop_by_passes(passes);
        loops += expected;
        cout_capture out;
        EXPECT_EQ(planned.prop(), expected);
        EXPECT_EQ(out.str(), expected ? loop_message : "");
        EXPECT_EQ(values(planned), values(passes)) << planned.nu() << " units";
    }
    // The table holds graphs of both kinds.
    EXPECT_GT(loops, 0);
    EXPECT_LT(loops, static_cast<int>(graphs().size()));
}

// The same class through the virtual calls: not the plain network's direct
// path.
struct derived_network : network {
    using network::network;
    derived_network(const network& r) : network(r) {}
};

TEST(NetOrder, TrainingEqualsRepeatedPasses)
{
    for (const network& graph : graphs()) {
        pat<double> p("p", 1, graph.ni(), graph.no());
        for (int i = 0; i < graph.ni(); ++i)
            p.vi()[0][i] = 0.25 * i - 1;
        for (int o = 0; o < graph.no(); ++o)
            p.vo()[0][o] = o % 2 ? 0.9 : 0.1;

        network passes = graph;
        double expected_err = 0;
        const int expected = backprop_by_passes(passes, p, 3, 0.5, &expected_err);

        network plain = graph;
        derived_network derived(graph);
        for (network* r : {&plain, static_cast<network*>(&derived)}) {
            double err = -1;
            cout_capture out;
            EXPECT_EQ(r->backprop(p, 3, 0.5, 0, &err), expected);
            EXPECT_EQ(out.str(), expected ? loop_message : "");
            EXPECT_EQ(values(*r), values(passes)) << r->nu() << " units";
            EXPECT_EQ(err, expected ? -1 : expected_err);
        }
    }
}

}  // namespace
