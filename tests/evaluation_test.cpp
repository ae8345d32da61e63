// Whole-base evaluation: prop_all gives what prop(p, i) gives, bit for bit,
// on any number of threads, without touching the network; score measures a
// base against its targets.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "capture.h"
#include "eval_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using network = net<double, double>;
using perceptron = mlp<double, double>;

perceptron random_perceptron(std::vector<int> sizes, unsigned seed)
{
    perceptron m("m", int(sizes.size()), sizes.data());
    random_values(m, seed);
    return m;
}

// One input and 1 -> 2, 2 -> 1: the output 2 waits for a loop.
network looped_network()
{
    int targets[] = {1, 2};
    int counts[] = {2, 1};
    int to1[] = {0, 2}, to2[] = {1};
    int* origins[] = {to1, to2};
    network looped;
    looped.init("loop", 3, 3, 2, 1, 1, 2, targets, counts, origins);
    return looped;
}

// prop_all's rows against prop(p, q) on a copy of the network, for 1, 2
// and 8 threads (and 0, which counts as 1); the network's own numbers stay
// as they were.
template <class Network>
void expect_rows_of_prop(const Network& n, const pat<double>& p)
{
    const std::vector<double> before = numbers(n);
    for (const int threads : {0, 1, 2, 8}) {
        std::vector<double> out(std::size_t(p.np()) * n.no(), -1);
        ASSERT_EQ(n.prop_all(p, out.data(), threads), 0) << threads;
        Network copy(n);
        for (int q = 0; q < p.np(); ++q) {
            const std::vector<double> row = outputs_after_prop(copy, p, q);
            ASSERT_EQ(int(row.size()), n.no());
            for (int m = 0; m < n.no(); ++m)
                // Bit for bit: == on doubles, not a tolerance.
                ASSERT_EQ(out[q * n.no() + m], row[m])
                    << threads << " threads, pattern " << q << ", output " << m;
        }
        EXPECT_EQ(numbers(n), before) << threads;
    }
}

TEST(PropAll, GenericNetworkNotLayeredMatchesProp)
{
    network n = generic_network();
    random_values(n, 7);
    // 37 patterns: the last block is not full.
    expect_rows_of_prop(n, random_base(37, 3, 2, 11));
}

TEST(PropAll, GenericNetworkBuiltAsAPerceptronMatchesProp)
{
    int sizes[] = {6, 9, 4};
    network n("pmc", 3, sizes);
    random_values(n, 3);
    expect_rows_of_prop(n, random_base(21, 6, 4, 5));
}

// prop() takes two lists of one length at once where the second does not
// read the first's target. The shapes reach each case: pairs within a layer,
// the last list alone, the last list of an odd layer and the first of the
// next one of another length ({7, 5, 3}) and of the same length, which
// reads the first's target ({3, 3, 3}, and {1, 1, 1} where every list is a
// layer's last).
TEST(PropAll, PerceptronsMatchProp)
{
    const std::vector<std::vector<int>> shapes = {{2, 3, 1},  {7, 5, 3}, {4, 6, 5, 2},
                                                  {3, 1},     {3, 3, 3}, {1, 1, 1}};
    for (const std::vector<int>& shape : shapes) {
        const perceptron m = random_perceptron(shape, 17);
        SCOPED_TRACE(::testing::PrintToString(shape));
        expect_rows_of_prop(m, random_base(19, shape.front(), shape.back(), 23));
    }
}

TEST(PropAll, PerceptronWithALinkAcrossLayersMatchesProp)
{
    perceptron m = random_perceptron({3, 5, 2}, 29);
    ASSERT_EQ(m.add_le(9, 1, 0.75), 0);  // input 1 straight to output 9
    expect_rows_of_prop(m, random_base(10, 3, 2, 31));
}

// A network whose working array is larger than a thread keeps (4,103 units
// of 8 patterns) works in arrays made for the call, one for each thread.
TEST(PropAll, NetworkTooLargeForAKeptArrayMatchesProp)
{
    const perceptron m = random_perceptron({4100, 2, 1}, 37);
    expect_rows_of_prop(m, random_base(64, 4100, 1, 39));
}

// A hidden unit that no list computes (a bias unit, say) keeps the output a
// caller gave it and feeds it to the units it reaches, in prop_all as in
// prop.
TEST(PropAll, UnitThatNoListComputesFeedsItsHeldOutput)
{
    // Inputs 0 and 1, unit 2 without a list, 3 <- {0, 2}, output 4 <- {3, 2, 1}.
    int targets[] = {3, 4};
    int counts[] = {2, 3};
    int to3[] = {0, 2}, to4[] = {3, 2, 1};
    int* origins[] = {to3, to4};
    network n;
    n.init("bias", 5, 5, 2, 2, 1, 4, targets, counts, origins);
    random_values(n, 13);
    n.u()[2].set_o(1);
    const pat<double> p = random_base(11, 2, 1, 17);
    expect_rows_of_prop(n, p);

    // The first hidden unit of a perceptron loses its list.
    perceptron m = random_perceptron({2, 3, 1}, 19);
    ASSERT_EQ(m.del_link(1, 0), 0);
    m.u()[2].set_o(1);
    expect_rows_of_prop(m, p);
}

// prop() takes each list as a run from its first origin and checks that as
// it sums; origins changed in place after a first pass must still be
// followed. prop_all reads every origin through its element, so it tells
// what the graph says. Inputs 0-18, hidden 19-39, outputs 40-45: hidden
// lists (0-20) have 19 elements, output lists (21-26) 21, so the vector
// bodies and their tails both meet a changed origin. Lists 0-19 and 21-26
// are summed in pairs, list 20 alone; with four elements a round, elements
// 16-18 of a hidden list and element 20 of an output list are the tails.
TEST(PropAll, PropFollowsOriginsChangedAfterAPass)
{
    struct change {
        int list, element, origin;
        const char* what;
    };
    const change changes[] = {
        {0, 5, 6, "a middle origin repeats its neighbour"},
        {1, 0, 2, "the first origin moves, the run guessed from it does not end right"},
        {2, 18, 0, "the last origin goes back to the first input"},
        {3, 17, 4, "one of the last, one by one, elements"},
        {4, 16, 2, "the first element after the vector body"},
        {5, 16, 2, "the first element after the body, second list of a pair"},
        {7, 18, 1, "the last element, second list of a pair"},
        {19, 10, 37, "a hidden list reads the target of the list before it"},
        {20, 10, 38, "the last hidden list reads the target of the list before it"},
        {20, 16, 3, "the first element after the body of a list summed alone"},
        {20, 18, 3, "the last element of a list summed alone"},
        {22, 3, 40, "an output list reads the target of the list before it"},
        {24, 20, 26, "an output list's one element after the body"},
        {26, 0, 44, "a run from the first origin would leave the units"},
    };
    const pat<double> p = random_base(3, 19, 6, 41);
    for (const change& c : changes) {
        SCOPED_TRACE(c.what);
        perceptron m = random_perceptron({19, 21, 6}, 43);
        ASSERT_EQ(m.prop(p, 0), 0);
        lelm<double>& element = m.l()[c.list].le()[c.element];
        ASSERT_EQ(element.org(), m.l()[c.list].le()[0].org() + c.element);
        element.set_or(c.origin);
        std::vector<double> out(std::size_t(p.np()) * m.no());
        ASSERT_EQ(m.prop_all(p, out.data()), 0);
        // Every pattern's outputs after prop, one after the other; bit for bit.
        std::vector<double> by_prop;
        for (int q = 0; q < p.np(); ++q) {
            const std::vector<double> row = outputs_after_prop(m, p, q);
            by_prop.insert(by_prop.end(), row.begin(), row.end());
        }
        EXPECT_EQ(by_prop, out);
    }
}

// The block pass sums two lists in a row together when they read the same
// origins, index by index, and the first one's target is not among them;
// otherwise each alone. Each case reaches one way, through the perceptron's
// pass and the generic network's (which refuses a list reading its own
// target as a loop), on 19 patterns (the last block not full) and one and
// two threads. Every pattern's rows are compared with prop on a copy made
// for that pattern alone: some cases read a unit's held output.
TEST(PropAll, ListsReadingTheSameOriginsMatchProp)
{
    struct change {
        int list, element, origin;
    };
    struct pairing_case {
        const char* what;
        std::vector<int> shape;
        std::vector<change> changes;
        bool after_a_first_call;  // the changes made after prop_all has run once
        bool tanh_hidden;         // hidden units of their own functions
        bool looped;              // a list reads its own target
    };
    // In {9, 4, 2}: inputs 0-8, hidden 9-12 (lists 0-3), outputs 13-14.
    const pairing_case cases[] = {
        {"each layer's lists in pairs", {6, 4, 2}, {}, false, false, false},
        {"an odd count: each layer's last list alone", {5, 3, 3}, {}, false, false, false},
        {"lists of one element", {1, 2, 2}, {}, false, false, false},
        {"lists of two elements", {2, 2, 2}, {}, false, false, false},
        {"lists of three elements", {3, 4, 3}, {}, false, false, false},
        {"lists of five elements", {5, 2, 1}, {}, false, false, false},
        {"lists of six elements", {6, 2, 2}, {}, false, false, false},
        {"lists of seven elements", {7, 2, 2}, {}, false, false, false},
        {"the second list of a pair reads another unit in its vector body",
         {9, 4, 2}, {{1, 2, 5}}, false, false, false},
        {"the second list of a pair reads another unit after its body",
         {9, 4, 2}, {{1, 8, 0}}, false, false, false},
        {"the same origins in another order", {9, 4, 2}, {{1, 0, 1}, {1, 1, 0}}, false, false, false},
        {"both lists of a pair read another unit: the same origins, not a run",
         {9, 4, 2}, {{0, 2, 5}, {1, 2, 5}}, false, false, false},
        {"both lists read the first one's target", {9, 4, 2}, {{0, 3, 9}, {1, 3, 9}}, false,
         false, true},
        {"both lists read the second one's target", {9, 4, 2}, {{0, 3, 10}, {1, 3, 10}}, false,
         false, true},
        {"an origin changed after a first call", {9, 4, 2}, {{3, 4, 7}}, true, false, false},
        {"hidden units of their own functions", {9, 4, 2}, {}, false, true, false},
    };
    for (const pairing_case& c : cases) {
        SCOPED_TRACE(c.what);
        perceptron m = random_perceptron(c.shape, 47);
        const pat<double> p = random_base(19, c.shape.front(), c.shape.back(), 53);
        std::vector<double> out(std::size_t(p.np()) * m.no());
        if (c.after_a_first_call) {
            ASSERT_EQ(m.prop_all(p, out.data()), 0);
        }
        for (const change& e : c.changes)
            m.l()[e.list].le()[e.element].set_or(e.origin);
        if (c.tanh_hidden) {
            for (int k = 0; k < c.shape[1]; ++k)
                ASSERT_EQ(m.u()[c.shape[0] + k].set_act_func(act_function::tanh), 0);
        }
        const network generic(m);
        // Pattern q's row of rows (bit for bit when compared: == on doubles).
        auto row_of = [&m](const std::vector<double>& rows, int q) {
            return std::vector<double>(rows.begin() + q * m.no(), rows.begin() + (q + 1) * m.no());
        };
        for (const int threads : {1, 2}) {
            ASSERT_EQ(m.prop_all(p, out.data(), threads), 0);
            std::vector<double> generic_out(out.size());
            {
                cout_capture refusal;
                ASSERT_EQ(generic.prop_all(p, generic_out.data(), threads), c.looped ? 1 : 0);
            }
            for (int q = 0; q < p.np(); ++q) {
                perceptron copy(m);
                ASSERT_EQ(row_of(out, q), outputs_after_prop(copy, p, q))
                    << threads << " threads, pattern " << q;
                if (c.looped)
                    continue;
                network generic_copy(generic);
                ASSERT_EQ(row_of(generic_out, q), outputs_after_prop(generic_copy, p, q))
                    << threads << " threads, pattern " << q << ", generic";
            }
        }
    }
}

// The perceptron caps its exponent at 700 where the generic pass does not:
// through a reference to the generic network, a perceptron still computes
// its own pass.
TEST(PropAll, PerceptronThroughANetworkReferenceUsesItsOwnPass)
{
    perceptron m = random_perceptron({2, 1}, 1);
    m.u()[2].set_bi(-800);
    const pat<double> p = random_base(3, 2, 1, 2);
    const network& as_network = m;
    std::vector<double> out(3);
    ASSERT_EQ(as_network.prop_all(p, out.data()), 0);
    EXPECT_GT(out[0], 0);
    EXPECT_EQ(out[0], outputs_after_prop(m, p, 0)[0]);
}

TEST(PropAll, SeveralThreadsMayEvaluateOneNetworkAtOnce)
{
    const perceptron m = random_perceptron({5, 8, 3}, 41);
    const pat<double> p = random_base(50, 5, 3, 43);
    std::vector<double> expected(150);
    ASSERT_EQ(m.prop_all(p, expected.data()), 0);
    std::vector<std::vector<double>> got(4, std::vector<double>(150));
    std::vector<std::thread> callers;
    for (std::vector<double>& out : got)
        callers.emplace_back([&m, &p, &out] { m.prop_all(p, out.data(), 2); });
    for (std::thread& t : callers)
        t.join();
    for (const std::vector<double>& out : got)
        EXPECT_EQ(out, expected);
}

TEST(PropAll, EmptyBaseWritesNothing)
{
    const perceptron m = random_perceptron({2, 3, 1}, 1);
    const pat<double> empty("empty", 0, 2, 1);
    double sentinel = 42;
    EXPECT_EQ(m.prop_all(empty, &sentinel, 4), 0);
    EXPECT_EQ(sentinel, 42);
}

TEST(PropAll, RefusalsAsPropGivesThem)
{
    const pat<double> narrow = random_base(3, 1, 1, 5);
    std::vector<double> out(3, -1);
    {
        const network n = generic_network();
        cout_capture captured;
        EXPECT_EQ(n.prop_all(narrow, out.data()), 1);
        EXPECT_EQ(captured.str(), "");
    }
    {
        const perceptron m = random_perceptron({2, 1}, 1);
        cout_capture captured;
        EXPECT_EQ(m.prop_all(narrow, out.data()), 1);
        EXPECT_EQ(captured.str(), "La base d'exemple ne correspond pas au reseau.\n");
    }
    {
        const network looped = looped_network();
        cout_capture captured;
        EXPECT_EQ(looped.prop_all(narrow, out.data(), 2), 1);
        EXPECT_EQ(captured.str(), "Le reseau est boucle: je ne sais pas calculer les sorties.\n");
    }
    EXPECT_EQ(out, std::vector<double>(3, -1));
}

// The rows of p one after the other in one array.
std::vector<double> contiguous_inputs(const pat<double>& p)
{
    std::vector<double> inputs;
    for (int q = 0; q < p.np(); ++q)
        inputs.insert(inputs.end(), p.vi()[q], p.vi()[q] + p.ni());
    return inputs;
}

// The array form against the base form, bit for bit, for 1, 2 and 8
// threads, through the network's own type and through a net reference.
template <class Network>
void expect_array_form_as_base_form(const Network& n, const pat<double>& p)
{
    const std::vector<double> inputs = contiguous_inputs(p);
    const net<double, double>& as_network = n;
    for (const int threads : {1, 2, 8}) {
        std::vector<double> expected(std::size_t(p.np()) * n.no(), -1);
        ASSERT_EQ(n.prop_all(p, expected.data(), threads), 0) << threads;
        std::vector<double> out(expected.size(), -2), via_network(expected.size(), -3);
        ASSERT_EQ(n.prop_all(inputs.data(), p.np(), p.ni(), out.data(), threads), 0);
        ASSERT_EQ(as_network.prop_all(inputs.data(), p.np(), p.ni(), via_network.data(),
                                      threads),
                  0);
        // Bit for bit: == on doubles, not a tolerance.
        EXPECT_EQ(out, expected) << threads << " threads";
        EXPECT_EQ(via_network, expected) << threads << " threads";
    }
}

TEST(PropAllOfAnArray, GivesTheBaseFormsRows)
{
    network generic = generic_network();
    random_values(generic, 7);
    expect_array_form_as_base_form(generic, random_base(37, 3, 2, 11));
    int sizes[] = {6, 9, 4};
    network layered_graph("pmc", 3, sizes);
    random_values(layered_graph, 3);
    expect_array_form_as_base_form(layered_graph, random_base(21, 6, 4, 5));
    const std::vector<std::vector<int>> shapes = {{2, 3, 1}, {7, 5, 3}, {4, 6, 5, 2}, {3, 1}};
    for (const std::vector<int>& shape : shapes) {
        SCOPED_TRACE(shape.size());
        // 1, 8, 9 and 50 patterns: one row, one full block, a block and
        // one row, several blocks for several threads.
        for (const int np : {1, 8, 9, 50})
            expect_array_form_as_base_form(random_perceptron(shape, 17),
                                           random_base(np, shape.front(), shape.back(), 23));
    }
    perceptron across = random_perceptron({3, 5, 2}, 29);
    ASSERT_EQ(across.add_le(9, 1, 0.75), 0);
    expect_array_form_as_base_form(across, random_base(10, 3, 2, 31));
}

TEST(PropAllOfAnArray, NoRowsWritesNothing)
{
    const perceptron m = random_perceptron({2, 3, 1}, 1);
    const network n = generic_network();
    double sentinel = 42;
    const double input = 0;
    for (const double* inputs : {&input, static_cast<const double*>(nullptr)}) {
        EXPECT_EQ(m.prop_all(inputs, 0, m.ni(), &sentinel, 4), 0);
        EXPECT_EQ(n.prop_all(inputs, 0, n.ni(), &sentinel, 4), 0);
    }
    EXPECT_EQ(sentinel, 42);
}

TEST(PropAllOfAnArray, RefusalsAsTheBaseFormGivesThem)
{
    // The width given is the network's own plus extra, or 0.
    struct refusal_case {
        const char* what;
        int np;
        int extra;
        bool no_width;
        bool null_inputs;
    };
    const refusal_case cases[] = {
        {"too narrow", 3, -1, false, false},
        {"too wide", 3, 1, false, false},
        {"no width", 3, 0, true, false},
        {"negative count", -1, 0, false, false},
        {"rows without values", 3, 0, false, true},
    };
    const std::vector<double> inputs(12, 0.5);
    const perceptron m = random_perceptron({2, 1}, 1);
    const network n = generic_network();
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.what);
        const double* given = c.null_inputs ? nullptr : inputs.data();
        auto width = [&c](const network& of) { return c.no_width ? 0 : of.ni() + c.extra; };
        std::vector<double> out(3, -1);
        {
            cout_capture captured;
            EXPECT_EQ(n.prop_all(given, c.np, width(n), out.data()), 1);
            EXPECT_EQ(captured.str(), "");
        }
        {
            cout_capture captured;
            EXPECT_EQ(m.prop_all(given, c.np, width(m), out.data(), 2), 1);
            EXPECT_EQ(captured.str(), "La base d'exemple ne correspond pas au reseau.\n");
        }
        EXPECT_EQ(out, std::vector<double>(3, -1));
    }
    const network looped = looped_network();
    std::vector<double> out(3, -1);
    cout_capture captured;
    EXPECT_EQ(looped.prop_all(inputs.data(), 3, 1, out.data(), 2), 1);
    EXPECT_EQ(captured.str(), "Le reseau est boucle: je ne sais pas calculer les sorties.\n");
    EXPECT_EQ(out, std::vector<double>(3, -1));
}

// Zero weights: outputs are the logistic of the biases, 0.5 for bias 0 and
// 0.75 for bias ln 3.
TEST(Score, MeansAndRateByHand)
{
    struct score_case {
        const char* what;
        int no;
        std::vector<std::vector<double>> rows;  // inputs, then targets
        double mse, mae, rate;
    };
    const score_case cases[] = {
        // Output 0.5 against 0.2 (same side of 0.5) and 0.9 (other side).
        {"one output", 1, {{0, 0.2}, {0, 0.9}}, (0.09 + 0.16) / 2, (0.3 + 0.4) / 2, 0.5},
        // Output 0.5 counts with those below: right for targets 0 and 0.5.
        {"one output of exactly 0.5", 1, {{0, 0}, {0, 0.5}}, 0.25 / 2, 0.5 / 2, 1},
        // Outputs (0.5, 0.75): the largest is the second.
        {"two outputs", 2, {{0, 1, 0}, {0, 0, 1}}, (0.25 + 0.5625 + 0.25 + 0.0625) / 4,
         (0.5 + 0.75 + 0.5 + 0.25) / 4, 0.5},
    };
    for (const score_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> sizes = {1, c.no};
        perceptron m("zero", 2, sizes.data());
        if (c.no == 2)
            m.u()[2].set_bi(std::log(3.0));
        pat<double> p("p", 0, 1, c.no);
        for (const std::vector<double>& row : c.rows)
            p.add(const_cast<double*>(row.data()), const_cast<double*>(row.data()) + 1);
        for (const int threads : {1, 3}) {
            net_score<double> s{-1, -1, -1};
            ASSERT_EQ(m.score(p, s, threads), 0);
            EXPECT_NEAR(s.mse, c.mse, 1e-15);
            EXPECT_NEAR(s.mae, c.mae, 1e-15);
            EXPECT_EQ(s.rate, c.rate);
            network as_network(m);
            ASSERT_EQ(as_network.score(p, s, threads), 0);
            EXPECT_NEAR(s.mse, c.mse, 1e-15);
            EXPECT_EQ(s.rate, c.rate);
        }
    }
}

TEST(Score, EmptyBaseScoresZero)
{
    const perceptron m = random_perceptron({2, 2}, 3);
    const pat<double> empty("empty", 0, 2, 2);
    net_score<double> s{-1, -1, -1};
    ASSERT_EQ(m.score(empty, s), 0);
    EXPECT_EQ(s.mse, 0);
    EXPECT_EQ(s.mae, 0);
    EXPECT_EQ(s.rate, 0);
}

TEST(Score, OtherWidthsAreRefusedAndTheScoreKept)
{
    const perceptron m = random_perceptron({2, 3, 1}, 3);
    const network n = generic_network();
    const pat<double> wide_targets = random_base(4, 2, 2, 1);
    const pat<double> narrow_inputs = random_base(4, 1, 1, 1);
    net_score<double> s{-1, -1, -1};
    {
        cout_capture captured;
        EXPECT_EQ(m.score(wide_targets, s), 1);
        EXPECT_EQ(m.score(narrow_inputs, s), 1);
        EXPECT_EQ(captured.str(), "La base d'exemple ne correspond pas au reseau.\n"
                                  "La base d'exemple ne correspond pas au reseau.\n");
    }
    {
        cout_capture captured;
        EXPECT_EQ(n.score(random_base(4, 3, 1, 1), s), 1);
        EXPECT_EQ(n.score(random_base(4, 2, 2, 1), s), 1);
        EXPECT_EQ(captured.str(), "");
    }
    EXPECT_EQ(s.mse, -1);
    EXPECT_EQ(s.mae, -1);
    EXPECT_EQ(s.rate, -1);
}

}  // namespace
