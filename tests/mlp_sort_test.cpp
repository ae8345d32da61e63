// The layer sort: layers of any feed-forward graph, loops, and the
// renumbering of units and lists into layer order.
#include <ruzoduvuz/mlp.h>

#include "capture.h"
#include "net_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using perceptron = mlp<double, double>;

// One incoming list as stored: a target and its origins in stored order.
struct stored_list {
    int target;
    std::vector<int> origins;
};

// A perceptron without layers holding the given lists in the given order.
// Unit i gets bias i, so that the tests can follow units through the sort,
// and type 0 when listed in inputs, 2 when in outputs, 1 otherwise.
void build(perceptron& m, int nu, const std::vector<stored_list>& lists,
           const std::set<int>& inputs = {}, const std::set<int>& outputs = {})
{
    std::vector<int> targets, counts;
    std::vector<int*> tables;
    int nl = 0;
    for (const stored_list& l : lists) {
        targets.push_back(l.target);
        counts.push_back(static_cast<int>(l.origins.size()));
        tables.push_back(const_cast<int*>(l.origins.data()));
        nl += static_cast<int>(l.origins.size());
    }
    m.init("sorted", nu, nl, static_cast<int>(lists.size()), 0, 0, nu, targets.data(),
           counts.data(), tables.data());
    for (int i = 0; i < nu; ++i) {
        m.u()[i].set_bi(i);
        m.u()[i].set_t(inputs.count(i) ? 0 : outputs.count(i) ? 2 : 1);
    }
}

// Old numbers (the biases given by build) in the current unit order.
std::vector<int> old_numbers(const perceptron& m)
{
    std::vector<int> result;
    for (int i = 0; i < m.nu(); ++i)
        result.push_back(static_cast<int>(m.u()[i].bi()));
    return result;
}

// Every link as (old target, old origin, weight), whatever the numbering.
std::multiset<std::tuple<int, int, double>> links_by_old_number(const perceptron& m)
{
    std::multiset<std::tuple<int, int, double>> result;
    for (int i = 0; i < m.nac(); ++i) {
        const neur_link<double>& list = m.l()[i];
        for (int e = 0; e < list.nl(); ++e)
            result.emplace(static_cast<int>(m.u()[list.ta()].bi()),
                           static_cast<int>(m.u()[list.le()[e].org()].bi()),
                           list.le()[e].w());
    }
    return result;
}

int sort_quietly(perceptron& m, std::string* shown = nullptr)
{
    cout_capture out;
    const int result = m.trie();
    if (shown)
        *shown = out.str();
    return result;
}

TEST(MlpSort, OutOfOrderGraphComesOutLayerByLayer)
{
    // 0 output <- 3, 4; 1 input; 2 input; 3 hidden <- 1, 2; 4 hidden <- 3, 2
    // (a chain inside the hidden units and a skip link from input 2).
    perceptron m;
    build(m, 5, {{0, {3, 4}}, {3, {1, 2}}, {4, {3, 2}}}, {1, 2}, {0});
    for (int i = 0; i < m.nac(); ++i)
        for (int e = 0; e < m.l()[i].nl(); ++e)
            m.l()[i].le()[e].set_w(10 * i + e);
    const auto links = links_by_old_number(m);

    std::string out;
    EXPECT_EQ(sort_quietly(m, &out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(table(m), (std::vector<int>{2, 1, 1, 1}));
    EXPECT_EQ(old_numbers(m), (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(targets(m), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(links_by_old_number(m), links);
    EXPECT_EQ(m.fo(), 4);
}

TEST(MlpSort, LayerZeroHoldsEveryUnitWithoutIncomingLinksWhateverItsType)
{
    // Unit 2 is typed as an output but receives nothing; unit 1 has an
    // empty list.
    perceptron m;
    build(m, 4, {{1, {}}, {3, {0}}}, {0}, {2, 3});
    EXPECT_EQ(sort_quietly(m), 0);
    EXPECT_EQ(table(m), (std::vector<int>{3, 1}));
    EXPECT_EQ(old_numbers(m), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(m.fo(), 2);
}

TEST(MlpSort, GraphsWithoutLinksOrUnits)
{
    perceptron no_links;
    build(no_links, 3, {});
    EXPECT_EQ(sort_quietly(no_links), 0);
    EXPECT_EQ(table(no_links), (std::vector<int>{3}));
    EXPECT_EQ(no_links.fo(), 3);  // no output unit

    perceptron no_units;
    EXPECT_EQ(sort_quietly(no_units), 0);
    EXPECT_EQ(table(no_units), (std::vector<int>{0}));
}

TEST(MlpSort, LoopsAreRefusedAndChangeNothing)
{
    const char* const marked = "Reseau boucle.\n";
    const char* const unplaced = "J'arrive pas a classer tous les neurones (bouclage?)\n";
    struct Case {
        const char* what;
        int nu;
        std::vector<stored_list> lists;
        const char* message;
    };
    const Case cases[] = {
        {"self link", 2, {{1, {0, 1}}}, marked},
        {"two units feeding each other", 3, {{1, {0, 2}}, {2, {1}}}, marked},
        // a <- d, b <- a, c <- b, d <- c stored in ring order: the marks of d
        // already cover c when its link closes the ring.
        {"ring stored forwards", 4, {{0, {3}}, {1, {0}}, {2, {1}}, {3, {2}}}, marked},
        // Stored backwards, every list is seen before its origin gains marks:
        // the ring passes the marks and no layer can start.
        {"ring stored backwards", 4, {{3, {2}}, {2, {1}}, {1, {0}}, {0, {3}}}, unplaced},
        // A loop behind a correct first layer.
        {"loop above an input", 4, {{1, {0, 3}}, {2, {1}}, {3, {2}}}, marked},
    };
    for (const Case& c : cases) {
        perceptron m;
        build(m, c.nu, c.lists);
        const auto before_links = links_by_old_number(m);
        const auto before_targets = targets(m);
        std::string out;
        EXPECT_EQ(sort_quietly(m, &out), 1) << c.what;
        EXPECT_EQ(out, c.message) << c.what;
        EXPECT_EQ(m.nc(), 0) << c.what;
        std::vector<int> identity(c.nu);
        for (int i = 0; i < c.nu; ++i)
            identity[i] = i;
        EXPECT_EQ(old_numbers(m), identity) << c.what;
        EXPECT_EQ(targets(m), before_targets) << c.what;
        EXPECT_EQ(links_by_old_number(m), before_links) << c.what;
    }
}

TEST(MlpSort, AFailedSortKeepsTheEarlierTable)
{
    int sizes[] = {2, 2, 1};
    perceptron m("m", 3, sizes);
    m.add_le(4, 4, 1.0);  // the output feeds itself
    std::string out;
    EXPECT_EQ(sort_quietly(m, &out), 1);
    EXPECT_EQ(out, "Des couches avaient deja ete faites.\nReseau boucle.\n");
    EXPECT_EQ(table(m), (std::vector<int>{2, 2, 1}));
}

TEST(MlpSort, SortingTwiceGivesTheSameLayers)
{
    perceptron m;
    build(m, 5, {{0, {3, 4}}, {3, {1, 2}}, {4, {3, 2}}}, {1, 2}, {0});
    EXPECT_EQ(sort_quietly(m), 0);
    const auto order = old_numbers(m);
    const auto links = links_by_old_number(m);
    std::string out;
    EXPECT_EQ(sort_quietly(m, &out), 0);
    EXPECT_EQ(out, "Des couches avaient deja ete faites.\n");
    EXPECT_EQ(table(m), (std::vector<int>{2, 1, 1, 1}));
    EXPECT_EQ(old_numbers(m), order);
    EXPECT_EQ(links_by_old_number(m), links);
}

// Units move through renum, cycle by cycle, through the scratch number.
class renum_recorder : public perceptron {
public:
    int renum(int a, int b) override
    {
        calls.emplace_back(a, b);
        return perceptron::renum(a, b);
    }
    std::vector<std::pair<int, int>> calls;
};

TEST(MlpSort, MovesUnitsCycleByCycleWithRenum)
{
    // Layers {3}, {1}, {2, 0}: new order 3, 1, 0, 2. Cycle 0 -> 3 -> 2 -> 0
    // goes through the scratch number 4; unit 1 stays.
    renum_recorder m;
    build(m, 4, {{0, {1}}, {1, {3}}, {2, {1}}});
    EXPECT_EQ(sort_quietly(m), 0);
    EXPECT_EQ(old_numbers(m), (std::vector<int>{3, 1, 0, 2}));
    const std::vector<std::pair<int, int>> expected = {{3, 4}, {2, 3}, {0, 2}, {4, 0}};
    EXPECT_EQ(m.calls, expected);
    EXPECT_EQ(targets(m), (std::vector<int>{1, 2, 3}));
}

// Everything a sort may change, field by field: units, lists, layer table,
// first output, and the scratch slot (brought out as unit 0 afterwards).
std::vector<std::string> everything(perceptron& m)
{
    std::vector<std::string> all;
    auto unit_text = [](const unit<double>& u) {
        std::ostringstream os;
        os << std::hexfloat << u.nm() << ' ' << u.t() << ' ' << u.x() << ',' << u.y() << ','
           << u.z() << ' ' << u.bi() << ' ' << u.o();
        return os.str();
    };
    for (int i = 0; i < m.nu(); ++i)
        all.push_back(unit_text(m.u()[i]));
    for (int k = 0; k < m.nac(); ++k) {
        std::ostringstream os;
        os << std::hexfloat << "list " << m.l()[k].ta();
        for (int e = 0; e < m.l()[k].nl(); ++e)
            os << ' ' << m.l()[k].le()[e].org() << ':' << m.l()[k].le()[e].w();
        all.push_back(os.str());
    }
    std::ostringstream os;
    for (int c : table(m))
        os << c << ' ';
    os << "fo " << m.fo();
    all.push_back(os.str());
    if (m.nu() > 0 && m.renum(m.nu(), 0) == 0)
        all.push_back("scratch " + unit_text(m.u()[0]));
    return all;
}

TEST(MlpSort, OnePassRenumberingEqualsTheRenumCalls)
{
    std::mt19937 random(777);
    for (int round = 0; round < 60; ++round) {
        const int n = 1 + static_cast<int>(random() % 150);
        std::vector<int> rank(n);
        for (int i = 0; i < n; ++i)
            rank[i] = i;
        std::shuffle(rank.begin(), rank.end(), random);
        std::vector<stored_list> lists;
        for (int i = 1; i < n; ++i) {
            stored_list l{rank[i], {}};
            for (int j = static_cast<int>(random() % 4); j > 0; --j) {
                const int o = rank[random() % i];
                if (std::find(l.origins.begin(), l.origins.end(), o) == l.origins.end())
                    l.origins.push_back(o);
            }
            if (!l.origins.empty() || random() % 8 == 0)
                lists.push_back(l);
        }
        std::shuffle(lists.begin(), lists.end(), random);

        perceptron direct;
        build(direct, n, lists, {rank[0]}, {rank[n - 1]});
        std::uniform_real_distribution<double> value(-1, 1);
        for (int i = 0; i < n; ++i) {
            unit<double>& u = direct.u()[i];
            u.set(("u" + std::to_string(random() % 1000)).c_str(), u.t(), i % 7, i % 5, i % 3,
                  value(random), value(random));
        }
        for (int k = 0; k < direct.nac(); ++k)
            for (int e = 0; e < direct.l()[k].nl(); ++e)
                direct.l()[k].le()[e].set_w(value(random));
        renum_recorder through_renum;
        static_cast<perceptron&>(through_renum) = direct;

        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(sort_quietly(direct), 0);
        ASSERT_EQ(sort_quietly(through_renum), 0);
        EXPECT_EQ(everything(direct), everything(through_renum));
    }
}

// Layers of 100 units, numbered last layer first, each unit past the first
// layer fed by two units of the layer before; then `extra` lists, stored
// first, among 4 more units.
std::vector<stored_list> large_layered(int layers, const std::vector<stored_list>& extra)
{
    const int size = 100;
    auto number = [&](int layer, int a) { return (layers - 1 - layer) * size + a; };
    std::vector<stored_list> lists = extra;
    for (int l = 1; l < layers; ++l)
        for (int a = 0; a < size; ++a)
            lists.push_back({number(l, a), {number(l - 1, (a + 1) % size), number(l - 1, a)}});
    return lists;
}

TEST(MlpSort, GraphsTooLargeForTheMarksGetTheSameLayersAndMessages)
{
    const int layers = 240;  // 24,004 units: their marks would pass 64 MB
    const int n = layers * 100 + 4;
    const int a = n - 4, b = n - 3, c = n - 2, d = n - 1;
    struct {
        const char* what;
        std::vector<stored_list> extra;
        const char* message;
    } const cases[] = {
        {"no loop", {{a, {}}, {b, {a}}}, ""},
        {"two units feeding each other", {{a, {b}}, {b, {a}}}, "Reseau boucle.\n"},
        {"ring stored backwards", {{d, {c}}, {c, {b}}, {b, {a}}, {a, {d}}},
         "J'arrive pas a classer tous les neurones (bouclage?)\n"},
    };
    for (const auto& cs : cases) {
        perceptron m;
        build(m, n, large_layered(layers, cs.extra));
        std::string out;
        const int result = sort_quietly(m, &out);
        EXPECT_EQ(out, cs.message) << cs.what;
        if (*cs.message) {
            EXPECT_EQ(result, 1) << cs.what;
            EXPECT_EQ(m.nc(), 0) << cs.what;
            continue;
        }
        ASSERT_EQ(result, 0) << cs.what;
        // Layer 0: the first layer's hundred units (numbered last), a (its
        // list is empty), c and d; b, fed by a, joins layer 1.
        std::vector<int> sizes(layers, 100);
        sizes[0] += 3;
        sizes[1] += 1;
        EXPECT_EQ(table(m), sizes) << cs.what;
        const std::vector<int> order = old_numbers(m);
        for (int k = 0; k < 100; ++k)
            EXPECT_EQ(order[k], (layers - 1) * 100 + k);
        EXPECT_EQ(order[100], a);
        EXPECT_EQ(order[101], c);
        EXPECT_EQ(order[102], d);
        EXPECT_EQ(order[103], (layers - 2) * 100);
        EXPECT_EQ(order[203], b);
        EXPECT_EQ(order.back(), 99);
    }
}

// ------------------------------------------------- against the plain rules

// The sort's marks and layers computed one mark at a time, exactly as the
// rules read: returns 0 with the new order and layer sizes, 1 when the marks
// find a loop, 2 when some unit cannot be placed.
int reference_sort(int n, const std::vector<stored_list>& lists, std::vector<int>& order,
                   std::vector<int>& sizes)
{
    std::vector<std::vector<char>> d(n, std::vector<char>(n, 0));
    for (const stored_list& l : lists) {
        const int t = l.target;
        for (int o : l.origins) {
            d[t][o] = 1;
            if (d[o][t])
                return 1;
            for (int s = 0; s < n; ++s) {
                if (d[o][s] && !d[t][s]) {
                    d[t][s] = 1;
                    if (d[s][t])
                        return 1;
                }
            }
        }
    }
    std::vector<int> layer(n, -1);
    for (int lambda = 0;; ++lambda) {
        int count = 0;
        for (int u = 0; u < n; ++u) {
            if (layer[u] >= 0)
                continue;
            bool blocked = false;
            for (int v = 0; v < n && !blocked; ++v)
                blocked = d[u][v] && (layer[v] < 0 || layer[v] == lambda);
            if (!blocked) {
                layer[u] = lambda;
                order.push_back(u);
                ++count;
            }
        }
        sizes.push_back(count);
        if (static_cast<int>(order.size()) == n)
            return 0;
        if (count == 0)
            return 2;
    }
}

// Random graphs of up to 200 units (several words of marks per row): mostly
// links from lower to higher ranks of a hidden order, some against it, lists
// and their elements in random stored order.
TEST(MlpSort, MatchesThePlainRulesOnRandomGraphs)
{
    std::mt19937 random(12345);
    int outcomes[3] = {0, 0, 0};
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + static_cast<int>(random() % 200);
        std::vector<int> rank(n);
        for (int i = 0; i < n; ++i)
            rank[i] = i;
        std::shuffle(rank.begin(), rank.end(), random);
        const int back_links = static_cast<int>(random() % 3);  // 0: a DAG
        const double density = 0.5 * (random() % 100) / 100.0 / n * 8;
        std::vector<stored_list> lists;
        for (int t = 0; t < n; ++t) {
            stored_list l{t, {}};
            for (int o = 0; o < n; ++o) {
                const bool forward = rank[o] < rank[t];
                if (forward && std::uniform_real_distribution<>(0, 1)(random) < density)
                    l.origins.push_back(o);
            }
            if (!l.origins.empty())
                lists.push_back(l);
        }
        for (int b = 0; b < back_links && !lists.empty(); ++b) {
            stored_list& l = lists[random() % lists.size()];
            const int o = static_cast<int>(random() % n);
            if (std::find(l.origins.begin(), l.origins.end(), o) == l.origins.end())
                l.origins.push_back(o);
        }
        std::shuffle(lists.begin(), lists.end(), random);
        for (stored_list& l : lists)
            std::shuffle(l.origins.begin(), l.origins.end(), random);

        std::vector<int> order, sizes;
        const int expected = reference_sort(n, lists, order, sizes);
        ++outcomes[expected];

        perceptron m;
        build(m, n, lists);
        const auto links = links_by_old_number(m);
        std::string out;
        const int result = sort_quietly(m, &out);
        SCOPED_TRACE("round " + std::to_string(round));
        if (expected == 0) {
            ASSERT_EQ(result, 0);
            EXPECT_EQ(out, "");
            EXPECT_EQ(table(m), sizes);
            EXPECT_EQ(old_numbers(m), order);
            EXPECT_EQ(links_by_old_number(m), links);
            const auto sorted_targets = targets(m);
            EXPECT_TRUE(std::is_sorted(sorted_targets.begin(), sorted_targets.end()));
        } else {
            ASSERT_EQ(result, 1);
            EXPECT_EQ(out, expected == 1 ? "Reseau boucle.\n"
                                         : "J'arrive pas a classer tous les neurones "
                                           "(bouclage?)\n");
            EXPECT_EQ(m.nc(), 0);
        }
    }
    // The rounds reach every outcome.
    EXPECT_GT(outcomes[0], 0);
    EXPECT_GT(outcomes[1], 0);
}

}  // namespace
