// The simulator's learning functions on both network classes: one or two
// updates of a 2-2-1 network worked out by hand from the functions'
// formulas, the state carried from call to call, the tolerance, and the
// refusals.
#include <ruzoduvuz/learning.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/simd.h>

#include <gtest/gtest.h>

#include "fixed_seed.h"
#include "message_capture.h"
#include "net/learning/quickprop.h"
#include "net/learning/rprop.h"

#include <array>
#include <sstream>
#include <string>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using network = net<double, double>;
using perceptron = mlp<double, double>;

// The 2-2-1 perceptron (inputs 0, 1; hidden 2, 3; output 4), every weight
// and bias 0 but w(2 -> 4) and w(3 -> 4), given.
lelm<double>& link(network& n, int ta, int org)
{
    const neur_link<double>& list = n.l()[n.get_link(ta)];
    int j = 0;
    while (j + 1 < list.nl() && list.le()[j].org() != org)
        ++j;
    EXPECT_EQ(list.le()[j].org(), org) << "no link " << org << " -> " << ta;
    return list.le()[j];
}

double weight(network& n, int ta, int org)
{
    return link(n, ta, org).w();
}

template <class Network>
Network two_two_one(double w42 = 0, double w43 = 0)
{
    int sizes[] = {2, 2, 1};
    Network n("n", 3, sizes);
    link(n, 4, 2).set_w(w42);
    link(n, 4, 3).set_w(w43);
    return n;
}

// A base of patterns given as {in0, in1, target}.
pat<double> base(std::initializer_list<std::array<double, 3>> rows)
{
    pat<double> p("p", static_cast<int>(rows.size()), 2, 1);
    int q = 0;
    for (const auto& r : rows) {
        p.vi()[q][0] = r[0];
        p.vi()[q][1] = r[1];
        p.vo()[q][0] = r[2];
        ++q;
    }
    return p;
}

// Every bias and weight, in list order.
std::vector<double> parameters(const network& n)
{
    std::vector<double> all;
    for (int k = 0; k < n.nac(); ++k) {
        all.push_back(n.u()[n.l()[k].ta()].bi());
        for (int j = 0; j < n.l()[k].nl(); ++j)
            all.push_back(n.l()[k].le()[j].w());
    }
    return all;
}

double logistic(double x)
{
    return 1 / (1 + std::exp(-x));
}

template <class Network>
class OneStep : public testing::Test {};

using both_classes = testing::Types<network, perceptron>;
TYPED_TEST_SUITE(OneStep, both_classes);

// What one cycle on one pattern leaves: the biases of 4, 2 and 3, the
// weights 2->4, 3->4, 0->2, 0->3, 1->2, and the reported error.
struct after_one {
    double b4, b2, b3, w42, w43, w20, w30, w21, error;
};

struct one_step_case {
    const char* what;
    learning_function f;
    double w42, w43;
    std::array<double, 3> pattern;
    after_one expected;
};

// Pattern (1, 0) -> 1 on w42 = 0.5, w43 = -0.5: hidden outputs 0.5, net
// input of 4 is 0, output 0.5, d = 0.5, f' = 0.25. delta4 = 0.125; the error
// handed back uses the weights before the step: e2 = 0.0625, e3 = -0.0625,
// delta2 = -delta3 = 0.015625.
TYPED_TEST(OneStep, MatchesTheFormulasWorkedOutByHand)
{
    const one_step_case cases[] = {
        {"Std_Backpropagation, rate 1", learning_function("Std_Backpropagation", {1, 0}), 0.5,
         -0.5, {1, 0, 1},
         {0.125, 0.015625, -0.015625, 0.5625, -0.4375, 0.015625, -0.015625, 0, 0.25}},
        {"Std_Backpropagation, rate 2", learning_function("Std_Backpropagation", {2, 0}), 0.5,
         -0.5, {1, 0, 1}, {0.25, 0.03125, -0.03125, 0.625, -0.375, 0.03125, -0.03125, 0, 0.25}},
        // The flat-spot constant c in every derivative, the output's and the
        // hidden units' (so in the terms handed back): delta4 = 0.5 x 0.35 =
        // 0.175, e2 = 0.0875, delta2 = 0.35 x 0.0875 = 0.030625.
        {"BackpropMomentum, c 0.1", learning_function("BackpropMomentum", {1, 0.5, 0.1, 0}), 0.5,
         -0.5, {1, 0, 1},
         {0.175, 0.030625, -0.030625, 0.5875, -0.4125, 0.030625, -0.030625, 0, 0.25}},
        // w + (eta delta o - d w): 0.5 + 0.0625 - 0.05, -0.5 + 0.0625 + 0.05.
        {"BackpropWeightDecay", learning_function("BackpropWeightDecay", {1, 0.1, 0, 0}), 0.5,
         -0.5, {1, 0, 1},
         {0.125, 0.015625, -0.015625, 0.5125, -0.3875, 0.015625, -0.015625, 0, 0.25}},
        // One pattern: the mean gradient is the pattern's.
        {"BackpropBatch, one pattern", learning_function("BackpropBatch", {1, 0}), 0.5, -0.5,
         {1, 0, 1},
         {0.125, 0.015625, -0.015625, 0.5625, -0.4375, 0.015625, -0.015625, 0, 0.25}},
        // Quickprop's first step, with no last step: -eta S, S = -delta o,
        // delta with f' + 0.1: delta4 = 0.175, delta2 = 0.030625.
        {"Quickprop, first step", learning_function("Quickprop", {1, 1.75, 0, 0}), 0.5, -0.5,
         {1, 0, 1},
         {0.175, 0.030625, -0.030625, 0.5875, -0.4125, 0.030625, -0.030625, 0, 0.25}},
        // Rprop's first step: delta0 against the sign of each slope; a slope
        // of 0 (the link from input 1, which is 0) keeps the last change, 0.
        {"Rprop, first step", learning_function("Rprop", {0.1, 50, 0}), 0.5, -0.5, {1, 0, 1},
         {0.1, 0.1, -0.1, 0.6, -0.4, 0.1, -0.1, 0, 0.25}},
        // Rprop's defaults for 0: delta0 0.001.
        {"Rprop, defaults", learning_function("Rprop", {0, 0, 0}), 0.5, -0.5, {1, 0, 1},
         {0.001, 0.001, -0.001, 0.501, -0.499, 0.001, -0.001, 0, 0.25}},
        // The tolerance: |t - o| = 0.5 <= dmax skips the output, so nothing
        // is learnt and nothing counts; just above it, the step of rate 1.
        {"dmax 0.5 tolerates d = 0.5", learning_function("Std_Backpropagation", {1, 0.5}), 0.5,
         -0.5, {1, 0, 1}, {0, 0, 0, 0.5, -0.5, 0, 0, 0, 0}},
        {"Quickprop tolerates d = 0.5", learning_function("Quickprop", {1, 1.75, 0, 0.5}), 0.5,
         -0.5, {1, 0, 1}, {0, 0, 0, 0.5, -0.5, 0, 0, 0, 0}},
        {"dmax 0.4375 does not", learning_function("Std_Backpropagation", {1, 0.4375}), 0.5,
         -0.5, {1, 0, 1},
         {0.125, 0.015625, -0.015625, 0.5625, -0.4375, 0.015625, -0.015625, 0, 0.25}},
        // Rprop has no tolerance: its third parameter is the decay.
        {"Rprop ignores a tolerance", learning_function("Rprop", {0.1, 50, 0, 0.5}), 0.5, -0.5,
         {1, 0, 1}, {0.1, 0.1, -0.1, 0.6, -0.4, 0.1, -0.1, 0, 0.25}},
    };
    for (const one_step_case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeParam n = two_two_one<TypeParam>(c.w42, c.w43);
        n.set_learning_function(c.f);
        const pat<double> p = base({c.pattern});
        double error = -1;
        ASSERT_EQ(n.train(p, 1, 0, &error), 0);
        const after_one& e = c.expected;
        EXPECT_DOUBLE_EQ(n.u()[4].bi(), e.b4);
        EXPECT_DOUBLE_EQ(n.u()[2].bi(), e.b2);
        EXPECT_DOUBLE_EQ(n.u()[3].bi(), e.b3);
        EXPECT_DOUBLE_EQ(weight(n, 4, 2), e.w42);
        EXPECT_DOUBLE_EQ(weight(n, 4, 3), e.w43);
        EXPECT_DOUBLE_EQ(weight(n, 2, 0), e.w20);
        EXPECT_DOUBLE_EQ(weight(n, 3, 0), e.w30);
        EXPECT_DOUBLE_EQ(weight(n, 2, 1), e.w21);
        EXPECT_DOUBLE_EQ(error, e.error);
    }
}

// Each unit's own derivative: tanh hidden units (output 0 at net input 0,
// derivative 1) and an identity output (bias ignored, derivative 1). Pattern
// (1, 0) -> 1, w42 = 0.5, w43 = -0.5: o = 0, d = 1, delta4 = 1, e2 = 0.5,
// delta2 = 0.5; the links into 4 come from outputs 0 and stay.
TYPED_TEST(OneStep, EachUnitUsesItsOwnDerivative)
{
    TypeParam n = two_two_one<TypeParam>(0.5, -0.5);
    ASSERT_EQ(n.u()[2].set_act_func("Act_TanH"), 0);
    ASSERT_EQ(n.u()[3].set_act_func("Act_TanH"), 0);
    ASSERT_EQ(n.u()[4].set_act_func("Act_Identity"), 0);
    n.set_learning_function(learning_function("Std_Backpropagation", {1, 0}));
    double error = 0;
    ASSERT_EQ(n.train(base({{1, 0, 1}}), 1, 0, &error), 0);
    EXPECT_DOUBLE_EQ(error, 1);
    EXPECT_DOUBLE_EQ(n.u()[4].bi(), 1);
    EXPECT_DOUBLE_EQ(weight(n, 4, 2), 0.5);
    EXPECT_DOUBLE_EQ(n.u()[2].bi(), 0.5);
    EXPECT_DOUBLE_EQ(weight(n, 2, 0), 0.5);
    EXPECT_DOUBLE_EQ(n.u()[3].bi(), -0.5);
    // A function training cannot follow is refused, naming its units.
    ASSERT_EQ(n.u()[3].set_act_func("Act_Signum"), 0);
    message_capture out;
    EXPECT_EQ(n.train(base({{1, 0, 1}}), 1, 0, nullptr), 1);
    EXPECT_NE(out.out().find("Act_Signum"), std::string::npos) << out.out();
}

// Two patterns (0, 0) -> 1 on the network of zero weights: each gives
// delta4 = 0.125 and nothing to the hidden units (their weights to 4 are 0).
// On-line, the second pattern sees the first's step; in a batch both see the
// weights of the start, and the step is the mean.
TYPED_TEST(OneStep, BatchStepsByTheMeanOnLineStepsInTurn)
{
    const pat<double> p = base({{0, 0, 1}, {0, 0, 1}});
    TypeParam batch = two_two_one<TypeParam>();
    batch.set_learning_function(learning_function("BackpropBatch", {1, 0}));
    double error = 0;
    ASSERT_EQ(batch.train(p, 1, 0, &error), 0);
    EXPECT_DOUBLE_EQ(batch.u()[4].bi(), 0.125);
    EXPECT_DOUBLE_EQ(weight(batch, 4, 2), 0.0625);
    EXPECT_DOUBLE_EQ(batch.u()[2].bi(), 0);
    EXPECT_DOUBLE_EQ(error, 0.5);  // both errors at the weights of the start

    TypeParam online = two_two_one<TypeParam>();
    online.set_learning_function(learning_function("Std_Backpropagation", {1, 0}));
    ASSERT_EQ(online.train(p, 1, 0, &error), 0);
    // Second pattern: o = logistic(0.125 + 2 x 0.0625 x 0.5), delta = (1 - o) o (1 - o).
    const double o = logistic(0.1875);
    const double delta = (1 - o) * o * (1 - o);
    EXPECT_DOUBLE_EQ(online.u()[4].bi(), 0.125 + delta);
    EXPECT_DOUBLE_EQ(weight(online, 4, 2), 0.0625 + 0.5 * delta);
    // The second pattern hands back delta x 0.0625 to each hidden unit.
    EXPECT_DOUBLE_EQ(online.u()[2].bi(), 0.25 * 0.0625 * delta);
    EXPECT_DOUBLE_EQ(error, 0.25 + (1 - o) * (1 - o));
}

// Momentum: the second cycle's change is the gradient step plus mu times
// the first's. Pattern (0, 0) -> 1, zero weights, eta 1, mu 0.5, c 0.1:
// first change of b4 0.175, of w42 0.0875.
TYPED_TEST(OneStep, MomentumAddsMuTimesTheLastChange)
{
    TypeParam n = two_two_one<TypeParam>();
    n.set_learning_function(learning_function("BackpropMomentum", {1, 0.5, 0.1, 0}));
    const pat<double> p = base({{0, 0, 1}});
    ASSERT_EQ(n.train(p, 1, 0, nullptr), 0);
    EXPECT_DOUBLE_EQ(n.u()[4].bi(), 0.175);
    EXPECT_DOUBLE_EQ(weight(n, 4, 2), 0.0875);
    ASSERT_EQ(n.train(p, 1, 0, nullptr), 0);
    const double o = logistic(0.175 + 0.0875);
    const double delta = (1 - o) * (o * (1 - o) + 0.1);
    EXPECT_DOUBLE_EQ(n.u()[4].bi(), 0.175 + (delta + 0.5 * 0.175));
    EXPECT_DOUBLE_EQ(weight(n, 4, 2), 0.0875 + (delta * 0.5 + 0.5 * 0.0875));
    // The hidden units had nothing the first time: their change is the step.
    const double delta2 = (0.25 + 0.1) * 0.0875 * delta;
    EXPECT_DOUBLE_EQ(n.u()[2].bi(), delta2);
}

// Rprop on (0, 0) -> t over cycles, zero weights: b4 and the links to 4
// move together, by the step, growing by 1.2 up to the maximum while the
// slope keeps its sign; a change of sign halves the step and stands still
// one cycle, after which the step is taken against the new sign.
TYPED_TEST(OneStep, RpropGrowsShrinksAndForgets)
{
    {
        TypeParam n = two_two_one<TypeParam>();
        n.set_learning_function(learning_function("Rprop", {0.1, 0.15, 0}));
        const pat<double> p = base({{0, 0, 1}});
        const double expected[] = {0.1, 0.22, 0.364, 0.514, 0.664};
        for (double b4 : expected) {
            ASSERT_EQ(n.train(p, 1, 0, nullptr), 0);
            EXPECT_NEAR(n.u()[4].bi(), b4, 1e-12);
        }
    }
    {
        // Target 0.55: the first step of 1 overshoots (o = logistic(2)).
        TypeParam n = two_two_one<TypeParam>();
        n.set_learning_function(learning_function("Rprop", {1, 50, 0}));
        const pat<double> p = base({{0, 0, 0.55}});
        const double expected[] = {1, 1, 0.5};
        for (double b4 : expected) {
            ASSERT_EQ(n.train(p, 1, 0, nullptr), 0);
            EXPECT_DOUBLE_EQ(n.u()[4].bi(), b4);
        }
    }
}

// Quickprop's second step on (0, 0) -> 1 from zero weights, eta 1, mu 1.75:
// the first step of b4 was 0.175 (slope -0.175). Its second slope s is
// -(1 - o)(o (1 - o) + 0.1) at o = logistic(0.175 + 0.0875); s is below
// mu / (1 + mu) times the last slope, so the quadratic step would exceed mu
// times the last: mu dp, plus -eta s for the slope that keeps its sign.
TYPED_TEST(OneStep, QuickpropCapsTheStepAtMuTimesTheLast)
{
    TypeParam n = two_two_one<TypeParam>();
    n.set_learning_function(learning_function("Quickprop", {1, 1.75, 0, 0}));
    const pat<double> p = base({{0, 0, 1}});
    ASSERT_EQ(n.train(p, 2, 0, nullptr), 0);
    const double o = logistic(0.175 + 0.0875);
    const double s = -(1 - o) * (o * (1 - o) + 0.1);
    const double sp = -0.175;
    ASSERT_LE(s, 1.75 / 2.75 * sp);
    EXPECT_DOUBLE_EQ(n.u()[4].bi(), 0.175 + (-s + 1.75 * 0.175));
}

// The reported error of an SCG cycle is the summed squared error at the
// weights the cycle leaves.
TYPED_TEST(OneStep, ScgReportsTheErrorAtTheWeightsItLeaves)
{
    TypeParam n = two_two_one<TypeParam>(0.3, -0.2);
    link(n, 2, 0).set_w(0.4);
    link(n, 3, 1).set_w(-0.6);
    n.set_learning_function(learning_function("SCG", {0, 0, 0, 0}));
    const pat<double> p = base({{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}});
    double before = 0;
    for (int c = 0; c < 20; ++c) {
        double error = 0;
        ASSERT_EQ(n.train(p, 1, 0, &error), 0);
        net_score<double> s{};
        ASSERT_EQ(n.score(p, s), 0);
        EXPECT_NEAR(error, s.mse * 4, 1e-12) << c;
        if (c > 0) {
            EXPECT_LE(error, before) << c;
        }  // a rejected step keeps the old error
        before = error;
    }
}

// Two calls of n cycles do what one of 2n does, for every function; a reset
// in between, or an edit, starts the carried state afresh.
TYPED_TEST(OneStep, StateCarriesOverBetweenCallsAndEditsResetIt)
{
    const pat<double> p = base({{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}});
    const learning_function functions[] = {
        learning_function("Std_Backpropagation", {0.5, 0.05}),
        learning_function("BackpropMomentum", {0.5, 0.6, 0.1, 0}),
        learning_function("BackpropBatch", {2, 0}),
        learning_function("BackpropWeightDecay", {0.5, 0.001, 0, 0}),
        learning_function("Rprop", {0.1, 50, 4}),
        learning_function("Quickprop", {0.5, 1.75, 0.0001, 0}),
        learning_function("SCG", {0, 0, 0, 0}),
    };
    for (const learning_function& f : functions) {
        SCOPED_TRACE(f.name());
        auto start = [&] {
            TypeParam n = two_two_one<TypeParam>(0.3, -0.2);
            link(n, 2, 0).set_w(0.4);
            link(n, 3, 1).set_w(-0.6);
            n.set_learning_function(f);
            return n;
        };
        TypeParam whole = start();
        TypeParam halves = start();
        TypeParam reset = start();
        TypeParam edited = start();
        ASSERT_EQ(whole.train(p, 10, 0, nullptr), 0);
        for (TypeParam* n : {&halves, &reset, &edited})
            ASSERT_EQ(n->train(p, 5, 0, nullptr), 0);
        reset.reset_learning_state();
        // The same structure again, but an edit all the same.
        const double w = weight(edited, 4, 2);
        edited.del_le(4, 2);
        edited.add_le(4, 2, w);
        for (TypeParam* n : {&halves, &reset, &edited})
            ASSERT_EQ(n->train(p, 5, 0, nullptr), 0);
        EXPECT_EQ(parameters(halves), parameters(whole));
        EXPECT_EQ(parameters(edited), parameters(reset));
        const bool carries = f.kind() == learning_kind::backprop_momentum ||
                             f.kind() == learning_kind::rprop ||
                             f.kind() == learning_kind::quickprop ||
                             f.kind() == learning_kind::scg;
        EXPECT_EQ(parameters(reset) != parameters(whole), carries);
    }
}

TEST(LearningFunction, NamesGiveTheirUsualParametersAndUnknownNamesAreKept)
{
    const learning_function standard;
    EXPECT_EQ(standard.name(), "Std_Backpropagation");
    EXPECT_EQ(standard.kind(), learning_kind::std_backpropagation);
    EXPECT_EQ(standard.parameter(0), 0.2);
    EXPECT_EQ(learning_function("Quickprop").parameters(),
              (std::array<double, 5>{0.2, 1.75, 0.0001, 0, 0}));
    EXPECT_EQ(learning_function("Rprop", {0.1, 50, 4}).parameters(),
              (std::array<double, 5>{0.1, 50, 4, 0, 0}));
    const double six[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(learning_function("SCG", six, 6).parameters(),
              (std::array<double, 5>{1, 2, 3, 4, 5}));
    const learning_function lvq("Dynamic_LVQ");
    EXPECT_EQ(lvq.kind(), learning_kind::unknown);
    EXPECT_EQ(lvq.name(), "Dynamic_LVQ");
    EXPECT_EQ(learning_function("rprop").kind(), learning_kind::unknown);
    EXPECT_TRUE(learning_function("Rprop").per_epoch());
    EXPECT_FALSE(learning_function("BackpropMomentum").per_epoch());
    network n;
    EXPECT_EQ(n.learning_function(), learning_function());
}

TEST(LearningFunction, TrainingRefusesUnknownFunctionsAndOtherWidths)
{
    const pat<double> p = base({{0, 0, 1}});
    const pat<double> wide("w", 1, 3, 1);
    {
        network n = two_two_one<network>(0.5, -0.5);
        n.set_learning_function(learning_function("Dynamic_LVQ"));
        const std::vector<double> before = parameters(n);
        message_capture out;
        EXPECT_EQ(n.train(p, 3, 0, nullptr), 1);
        EXPECT_EQ(out.out(),
                  "Fonction d'apprentissage Dynamic_LVQ inconnue : apprentissage impossible.\n");
        EXPECT_EQ(parameters(n), before);
    }
    {
        network n = two_two_one<network>();
        message_capture out;
        EXPECT_EQ(n.train(wide, 3, 0, nullptr), 1);
        EXPECT_EQ(out.out(), "La base d'exemple est incompatible avec le reseau.\n");
    }
    {
        perceptron n = two_two_one<perceptron>();
        message_capture out;
        EXPECT_EQ(n.train(wide, 3, 0, nullptr), 1);
        EXPECT_EQ(out.out(),
                  "Reseau et base d'exemples incompatibles.\nEntrees: reseau : 2, base : 3\n"
                  "Sorties: reseau : 1, base : 1\n");
    }
}

TEST(LearningFunction, CallableSeesEachCycleAndStopsTraining)
{
    network n = two_two_one<network>(0.3, -0.2);
    n.set_learning_function(learning_function("Rprop", {0.1, 50, 0}));
    const pat<double> p = base({{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}});
    std::vector<double> seen;
    double error = -1;
    ASSERT_EQ(n.train(p, 100, 0, &error,
                      [&](int c, double e) {
                          EXPECT_EQ(c, static_cast<int>(seen.size()));
                          seen.push_back(e);
                          return c < 6;
                      }),
              0);
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(error, seen.back());
    EXPECT_EQ(n.train(p, 0, 0, &error), 0);
    EXPECT_EQ(error, 0);
}

// The verbose run writes what backprop writes.
TEST(LearningFunction, VerboseRunShowsTheCycles)
{
    network n = two_two_one<network>();
    const pat<double> p = base({{0, 0, 1}});
    message_capture out;
    ASSERT_EQ(n.train(p, 2, 1, nullptr), 0);
    EXPECT_EQ(out.out(), "Apprentissage du reseau n...\nApprentissage cycle 0...\b\b\b\b1...\b\b\b\b\n");
}

// Weights that decay below wmin take their links with them, the lists left
// empty too.
TEST(LearningFunction, WeightDecayRemovesSmallLinks)
{
    network n = two_two_one<network>(0.5, -0.5);
    n.set_learning_function(learning_function("BackpropWeightDecay", {1, 0.1, 0.01, 0}));
    ASSERT_EQ(n.train(base({{1, 0, 1}}), 1, 0, nullptr), 0);
    // The links from input 1 stayed 0; those from input 0 moved by 0.015625.
    EXPECT_EQ(n.nl(), 4);
    EXPECT_EQ(n.nlink(2), 1);
    EXPECT_DOUBLE_EQ(weight(n, 2, 0), 0.015625);
}

}  // namespace

namespace {

// A 3-5-2 perceptron with weights drawn from a fixed seed, and a base of 100
// patterns drawn with it: more blocks than the largest thread count but one.
struct drawn_problem {
    network n;
    pat<double> p{"p", 100, 3, 2};
    drawn_problem()
    {
        const fixed_seed_source seed;
        int sizes[] = {3, 5, 2};
        n.pmc("d", 3, sizes);
        n.rand_w(-1, 1);
        for (int q = 0; q < p.np(); ++q) {
            for (int k = 0; k < 3; ++k)
                p.vi()[q][k] = (draw() % 1000) / 500.0 - 1;
            p.vo()[q][0] = p.vi()[q][0] * p.vi()[q][1] > 0 ? 1 : 0;
            p.vo()[q][1] = p.vi()[q][2] > 0.2 ? 1 : 0;
        }
    }
    static unsigned draw()
    {
        static unsigned x = 12345;
        x = x * 1103515245u + 12345u;
        return x >> 8;
    }
};

// The functions that update after the whole base give the same bits on any
// number of threads and at every vector level.
TEST(LearningThreads, SameBitsForAnyThreadCountAndLevel)
{
    const drawn_problem problem;
    const learning_function functions[] = {
        learning_function("BackpropBatch", {2, 0.05}),
        learning_function("Rprop", {0.1, 50, 4}),
        learning_function("Quickprop", {0.5, 1.75, 0.0001, 0.05}),
        learning_function("SCG", {0, 0, 0.05, 0}),
    };
    const simd_level kept = simd_level_in_use();
    for (const learning_function& f : functions) {
        SCOPED_TRACE(f.name());
        std::vector<double> expected;
        for (const simd_level level : {simd_level::baseline, simd_level::avx2, simd_level::avx512}) {
            if (!set_simd_level(level))
                continue;
            for (const int threads : {1, 2, 3, 8, 64}) {
                network n = problem.n;
                n.set_learning_function(f);
                double error = 0;
                training_options options;
                options.threads = threads;
                ASSERT_EQ(n.train(problem.p, 15, 0, &error, {}, options), 0);
                std::vector<double> got = parameters(n);
                got.push_back(error);
                if (expected.empty())
                    expected = got;
                EXPECT_EQ(got, expected) << threads << " threads at " << simd_level_name(level);
            }
        }
    }
    set_simd_level(kept);
}

// Shuffled presentation draws from the system generator: the same seed, the
// same run; another order than the base's.
TEST(LearningThreads, ShuffledOrderFollowsTheSystemGenerator)
{
    const drawn_problem problem;
    training_options shuffled;
    shuffled.shuffle = true;
    auto run = [&](const training_options& options) {
        network n = problem.n;
        n.set_learning_function(learning_function("Std_Backpropagation", {0.5, 0}));
        srand(7);
        EXPECT_EQ(n.train(problem.p, 3, 0, nullptr, {}, options), 0);
        return parameters(n);
    };
    EXPECT_EQ(run(shuffled), run(shuffled));
    EXPECT_NE(run(shuffled), run(training_options()));
}

}  // namespace

namespace {

// The network file's learning function line: read on load (usual
// parameters, since files hold none), written back by save; a name the
// library does not know is kept with one warning.
TEST(LearningFiles, TheFileNamesTheFunctionBothWays)
{
    const char* const names[] = {"Std_Backpropagation", "BackpropMomentum", "BackpropBatch",
                                 "BackpropWeightDecay", "Rprop", "Quickprop", "SCG",
                                 "Backprop_threaded"};
    network original = two_two_one<network>(0.5, -0.5);
    std::ostringstream written;
    ASSERT_EQ(original.save(written), 0);
    const std::string standard = "learning function : Std_Backpropagation\n";
    ASSERT_NE(written.str().find(standard), std::string::npos);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::string text = written.str();
        text.replace(text.find(standard), standard.size(),
                     std::string("learning function   : ") + name + "  \r\n");
        for (const bool layered : {false, true}) {
            std::istringstream in(text);
            perceptron layered_network;
            network plain;
            network& n = layered ? static_cast<network&>(layered_network) : plain;
            n.set_learning_function(learning_function("Rprop", {1, 2, 3}));
            message_capture out;
            ASSERT_EQ(n.load(in), 0);
            EXPECT_EQ(n.learning_function(), learning_function(name));
            const bool known = n.learning_function().kind() != learning_kind::unknown;
            EXPECT_EQ(out.out(), known ? ""
                                       : std::string("Attention : fonction d'apprentissage ") +
                                             name +
                                             " inconnue, gardee pour l'ecriture ; "
                                             "l'apprentissage la refusera.\n");
            std::ostringstream again;
            ASSERT_EQ(n.save(again), 0);
            const std::string line = std::string("\n\n\nlearning function : ") + name +
                                     "\nupdate function : Topological_Order\n";
            EXPECT_NE(again.str().find(line), std::string::npos) << again.str();
        }
    }
}

// A copy takes the function but not its state; assignment drops the state.
TEST(LearningFiles, CopiesTakeTheFunctionAndStartAfresh)
{
    const pat<double> p = base({{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}});
    network trained = two_two_one<network>(0.3, -0.2);
    trained.set_learning_function(learning_function("Rprop", {0.1, 50, 0}));
    ASSERT_EQ(trained.train(p, 5, 0, nullptr), 0);
    network copy(trained);
    network assigned;
    assigned = trained;
    network reset = trained;
    EXPECT_EQ(copy.learning_function(), trained.learning_function());
    EXPECT_EQ(assigned.learning_function(), trained.learning_function());
    reset.reset_learning_state();
    for (network* n : {&trained, &copy, &assigned, &reset})
        ASSERT_EQ(n->train(p, 5, 0, nullptr), 0);
    EXPECT_EQ(parameters(copy), parameters(reset));
    EXPECT_EQ(parameters(assigned), parameters(reset));
    EXPECT_NE(parameters(trained), parameters(reset));
    // New random weights drop the state too.
    {
        const fixed_seed_source seed;
        network drawn = two_two_one<network>(0.3, -0.2);
        network reset_and_drawn = drawn;
        for (network* n : {&drawn, &reset_and_drawn}) {
            n->set_learning_function(learning_function("Rprop", {0.1, 50, 0}));
            ASSERT_EQ(n->train(p, 3, 0, nullptr), 0);
        }
        reset_and_drawn.reset_learning_state();
        for (network* n : {&drawn, &reset_and_drawn}) {
            n->rand_w(-1, 1);
            ASSERT_EQ(n->train(p, 5, 0, nullptr), 0);
        }
        EXPECT_EQ(parameters(drawn), parameters(reset_and_drawn));
    }
    // Other parameters for the same function keep the state; another function drops it.
    network same = two_two_one<network>(0.3, -0.2);
    same.set_learning_function(learning_function("Rprop", {0.1, 50, 0}));
    ASSERT_EQ(same.train(p, 5, 0, nullptr), 0);
    same.set_learning_function(learning_function("Rprop", {0.1, 50, 0, 1}));
    ASSERT_EQ(same.train(p, 5, 0, nullptr), 0);
    EXPECT_EQ(parameters(same), parameters(trained));
}

}  // namespace

namespace {

// The per-parameter rules of Rprop and Quickprop, case by case.
TEST(LearningRules, RpropStepCases)
{
    ruzoduvuz::rprop_state state;
    const ruzoduvuz::rprop r(learning_function("Rprop", {0.1, 0.15, 0}), state);
    struct {
        const char* what;
        double s, step, last;
        double change, step_after;
    } const cases[] = {
        {"start, slope negative", -2, 0.1, 0, 0.1, 0.1},
        {"start, slope positive", 3, 0.1, 0, -0.1, 0.1},
        {"slope 0 repeats the last change", 0, 0.1, -0.1, -0.1, 0.1},
        {"same sign grows by 1.2", -2, 0.1, 0.1, 0.12, 0.12},
        {"same sign grows to the maximum", 2, 0.14, -0.14, -0.15, 0.15},
        {"sign change halves and stands still", 2, 0.1, 0.1, 0, 0.05},
        {"sign change halves to 1e-6 at least", -2, 1.5e-6, -1.5e-6, 0, 1e-6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double step = c.step;
        EXPECT_DOUBLE_EQ(r.change(c.s, step, c.last), c.change);
        EXPECT_DOUBLE_EQ(step, c.step_after);
    }
}

TEST(LearningRules, QuickpropStepCases)
{
    ruzoduvuz::quickprop_state state;
    const ruzoduvuz::quickprop q(learning_function("Quickprop", {0.5, 1.75, 0, 0}), state);
    const double shrink = 1.75 / 2.75;
    struct {
        const char* what;
        double s, sp, dp;
        double change;
    } const cases[] = {
        {"no last step: the gradient step", -0.4, -1, 0, 0.2},
        {"quadratic step, slope still downhill", -0.2, -1, 0.1, 0.1 + -0.2 / (-1 + 0.2) * 0.1},
        {"quadratic step past the minimum", 0.2, -1, 0.1, 0.2 / (-1 - 0.2) * 0.1},
        {"capped at mu times the last", -0.9, -1, 0.1, 0.45 + 1.75 * 0.1},
        {"the cap's bound itself", shrink * -1, -1, 0.1, -0.5 * shrink * -1 + 1.75 * 0.1},
        {"mirror: quadratic step", 0.2, 1, -0.1, -0.1 + 0.2 / (1 - 0.2) * -0.1},
        {"mirror: capped", 0.9, 1, -0.1, -0.45 + 1.75 * -0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(q.change(c.s, c.sp, c.dp), c.change);
    }
}

}  // namespace
