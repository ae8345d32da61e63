// The layer sort's two ways of finding layers, the dependency marks and the
// strongly connected components used when the marks would be too large,
// give the same layers, order and outcome on every graph.
#include "mlp/layers_by_components.h"
#include "mlp/layers_by_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ruzoduvuz;

using lists = std::vector<neur_link<double>>;

// Lists of a random graph of n units: links mostly from lower to higher
// ranks of a hidden order; `back` links against it; `rings` rings of 2 to
// 6 units whose lists are stored in the ring's order walked backwards (the
// marks miss such a loop alone); lists and links in random stored order;
// now and then a unit linked to itself or a second list for a target.
lists random_graph(std::mt19937& gen, int n, int back, int rings)
{
    auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(gen); };
    std::vector<int> rank(n);
    std::iota(rank.begin(), rank.end(), 0);
    std::shuffle(rank.begin(), rank.end(), gen);
    std::vector<std::vector<int>> into(n);  // origins by target
    for (int i = 1; i < n; ++i)
        for (int j = pick(4); j > 0; --j)
            into[rank[i]].push_back(rank[pick(i)]);
    for (int b = 0; b < back; ++b)
        into[pick(n)].push_back(pick(n));
    std::vector<std::pair<int, int>> ring_links;  // (target, origin), stored first
    for (int r = 0; r < rings && n >= 2; ++r) {
        const int size = std::min(n, 2 + pick(5));
        std::vector<int> ring(n);
        std::iota(ring.begin(), ring.end(), 0);
        std::shuffle(ring.begin(), ring.end(), gen);
        for (int k = size - 1; k >= 0; --k)
            ring_links.emplace_back(ring[(k + 1) % size], ring[k]);
    }

    std::vector<std::pair<int, std::vector<int>>> stored;
    for (const auto& [t, o] : ring_links)
        stored.push_back({t, {o}});
    std::vector<int> targets(n);
    std::iota(targets.begin(), targets.end(), 0);
    std::shuffle(targets.begin(), targets.end(), gen);
    for (int t : targets) {
        std::sort(into[t].begin(), into[t].end());
        into[t].erase(std::unique(into[t].begin(), into[t].end()), into[t].end());
        std::shuffle(into[t].begin(), into[t].end(), gen);
        if (!into[t].empty() || pick(10) == 0)
            stored.push_back({t, into[t]});
        if (pick(50) == 0)
            stored.push_back({t, {pick(n)}});
    }
    lists result(stored.size());
    for (std::size_t k = 0; k < stored.size(); ++k)
        result[k].init(stored[k].first, static_cast<int>(stored[k].second.size()),
                       stored[k].second.data());
    return result;
}

std::string outcome_name(layering::outcome o)
{
    return o == layering::layered ? "layered" : o == layering::loop ? "loop" : "unplaceable";
}

TEST(LayerMethods, ComponentsGiveWhatTheMarksGive)
{
    struct {
        int units, back, rings, graphs;
    } const cases[] = {
        {1, 0, 0, 20},   {2, 1, 0, 40},     {8, 0, 0, 60},     {8, 1, 1, 100},
        {40, 0, 0, 60},  {40, 0, 1, 100},   {40, 2, 0, 100},   {70, 0, 2, 100},
        {150, 1, 1, 60}, {300, 0, 0, 20},   {300, 0, 1, 40},
    };
    std::mt19937 gen(4242);
    int seen[3] = {0, 0, 0};
    for (const auto& c : cases) {
        for (int g = 0; g < c.graphs; ++g) {
            const lists l = random_graph(gen, c.units, c.back, c.rings);
            const int nac = static_cast<int>(l.size());
            const layering marks = layers_by_marks(l.data(), nac, c.units);
            const layering components = layers_by_components(l.data(), nac, c.units);
            SCOPED_TRACE(std::to_string(c.units) + " units, graph " + std::to_string(g));
            ASSERT_EQ(outcome_name(components.result), outcome_name(marks.result));
            ++seen[marks.result];
            if (marks.result != layering::layered)
                continue;
            EXPECT_EQ(components.sizes, marks.sizes);
            EXPECT_EQ(components.order, marks.order);
        }
    }
    // The table reaches every outcome.
    for (int o = 0; o < 3; ++o)
        EXPECT_GT(seen[o], 0) << outcome_name(static_cast<layering::outcome>(o));
}

TEST(LayerMethods, GraphWithoutUnitsIsOneEmptyLayer)
{
    const layering found = layers_by_components(static_cast<const neur_link<double>*>(nullptr), 0, 0);
    EXPECT_EQ(found.result, layering::layered);
    EXPECT_EQ(found.sizes, std::vector<int>{0});
    EXPECT_TRUE(found.order.empty());
}

TEST(LayerMethods, MarksOfTheLargestGraphsPassSixtyFourMegabytes)
{
    // n x n bits in 64-bit words.
    EXPECT_EQ(marks_bytes(0), 0u);
    EXPECT_EQ(marks_bytes(64), 64u * 8);
    EXPECT_EQ(marks_bytes(65), 65u * 16);
    EXPECT_LE(marks_bytes(23168), std::size_t(64) << 20);
    EXPECT_GT(marks_bytes(23232), std::size_t(64) << 20);
}

}  // namespace
