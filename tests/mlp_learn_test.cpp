// The layered perceptron's one-pass propagation, its gradient step and its
// training over a pattern base.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>

#include "capture.h"
#include "fixed_seed.h"
#include "logistic.h"
#include "net_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using perceptron = mlp<double, double>;

// Input unit 0, output unit 1 with one link of weight w from 0, bias b.
void one_link(perceptron& m, double w, double b)
{
    int target[] = {1};
    int count[] = {1};
    int origins[] = {0};
    int* tables[] = {origins};
    // The numbers are, in order, units, links, lists, inputs, outputs and the index of the first
    // output unit; the three tables then give each list's target, its length and its origins.
    m.init("one", 2, 1, 1, 1, 1, 1, target, count, tables);
    m.l()[0].le()[0].set_w(w);
    m.u()[1].set_bi(b);
}

// Builds a pattern base from rows that hold ni inputs followed by no outputs; a shorter row would
// make the pointers handed to add run past its end.
pat<double> base(int ni, int no, const std::vector<std::vector<double>>& rows)
{
    pat<double> p("base", 0, ni, no);
    for (std::vector<double> row : rows)
        p.add(row.data(), row.data() + ni);
    return p;
}

TEST(MlpProp, ZeroWeightsGiveOneHalfAndInputsStay)
{
    // With weights and biases at 0 a unit's sum is 0 and logistic(0) is 1/2. The inputs 0.75 and
    // -2 stay because propagation writes the units that have an incoming list; -2 also lies
    // outside what a logistic could return.
    perceptron m = pmc_2_3_1<perceptron>("m");
    m.u()[0].set_o(0.75);
    m.u()[1].set_o(-2);
    EXPECT_EQ(m.prop(), 0);
    EXPECT_EQ(m.u()[0].o(), 0.75);
    EXPECT_EQ(m.u()[1].o(), -2);
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(m.u()[i].o(), 0.5) << i;
}

TEST(MlpProp, LogisticOfWeightedSumAndBias)
{
    perceptron m;
    one_link(m, 2, -1);
    m.u()[0].set_o(1);
    EXPECT_EQ(m.prop(), 0);
    EXPECT_DOUBLE_EQ(m.u()[1].o(), logistic(1));
}

TEST(MlpProp, ExponentIsBoundedAt700)
{
    perceptron m;
    // The weight is 0, so the sum is the bias alone. Unbounded, exp(1e6) would overflow to
    // infinity and the output would be exactly 0; at the bound of 700 it is about 1e-304, still a
    // positive double.
    one_link(m, 0, -1e6);
    EXPECT_EQ(m.prop(), 0);
    EXPECT_EQ(m.u()[1].o(), 1 / (std::exp(700.0) + 1));
    EXPECT_GT(m.u()[1].o(), 0);
    // The other way the output saturates at exactly 1.
    m.u()[1].set_bi(1e6);
    // The exponent is now hugely negative: even exp(-700), about 1e-304, is lost when added to 1,
    // so the quotient rounds to exactly 1.
    m.prop();
    EXPECT_EQ(m.u()[1].o(), 1);
}

TEST(MlpProp, ListWithoutElementsGivesTheLogisticOfTheBias)
{
    int target[] = {1};
    int count[] = {0};
    int* tables[] = {nullptr};
    perceptron m;
    m.init("bias", 2, 0, 1, 1, 1, 1, target, count, tables);
    m.u()[1].set_bi(0.5);
    EXPECT_EQ(m.prop(), 0);
    EXPECT_DOUBLE_EQ(m.u()[1].o(), logistic(0.5));
}

TEST(MlpProp, OnePatternFillsTheFirstUnitsThenPropagates)
{
    perceptron m;
    one_link(m, 2, -1);
    const pat<double> p = base(1, 1, {{0, 0}, {1, 1}});
    EXPECT_EQ(m.prop(p, 1), 0);
    EXPECT_EQ(m.u()[0].o(), 1);
    EXPECT_DOUBLE_EQ(m.u()[1].o(), logistic(1));
}

TEST(MlpProp, OnePatternRefusals)
{
    perceptron m;
    one_link(m, 2, -1);
    // A marker value: logistic of 2 * 0 - 1 is about 0.27, so a refused call that still propagated
    // would overwrite 0.125 and fail the last check.
    m.u()[1].set_o(0.125);
    const pat<double> p = base(1, 1, {{0, 0}});
    const pat<double> wide = base(2, 1, {{0, 0, 0}});
    const std::string too_far = "No d'exemple superieur au nombre contenu dans la base.\n";
    struct Case {
        const pat<double>& patterns;
        int i;
        std::string message;
    };
    // The base holds one pattern, so index 1 is just past its end and -1 is before it; both draw
    // the same message. The wide base has two inputs for a network of one.
    const Case cases[] = {{p, 1, too_far},
                          {p, -1, too_far},
                          {wide, 0, "La base d'exemple ne correspond pas au reseau.\n"}};
    for (const Case& c : cases) {
        cout_capture out;
        EXPECT_EQ(m.prop(c.patterns, c.i), 1) << c.i;
        EXPECT_EQ(out.str(), c.message) << c.i;
    }
    EXPECT_EQ(m.u()[1].o(), 0.125);
}

// ------------------------------------------------------- the gradient step

// Units 0, 1 inputs, 2, 3 hidden, 4 output, everything 0; inputs (0, 0),
// target 1, rate 1. Every output is 1/2, so every slope is 1/4:
// output: d = 2 (1 - 1/2) = 1, its bias += 1/4, its weights += 1/4 * 1/2;
// hidden: d = 1/4 * 1/8 = 1/32, biases += 1/32 * 1/4, weights += 0.
void expect_one_step_from_zero(const perceptron& m)
{
    EXPECT_EQ(m.u()[4].bi(), 0.25);
    EXPECT_EQ(m.l()[2].le()[0].w(), 0.125);
    EXPECT_EQ(m.l()[2].le()[1].w(), 0.125);
    // The hidden units learn from the output's weight after its own update, 1/8. With the old
    // weight of 0 their d would be 0 and their biases would not move, so the order, output list
    // first, matters.
    EXPECT_EQ(m.u()[2].bi(), 1.0 / 128);
    EXPECT_EQ(m.u()[3].bi(), 1.0 / 128);
    for (int i = 0; i < 2; ++i)
        for (int e = 0; e < 2; ++e)
            EXPECT_EQ(m.l()[i].le()[e].w(), 0);
}

TEST(MlpBackprop, OneStepByHand)
{
    int sizes[] = {2, 2, 1};
    perceptron m("m", 3, sizes);
    // The step reads the outputs of the last propagation, so prop must come first; it sets the
    // hidden and output units to 1/2.
    m.prop();
    double target[] = {1};
    EXPECT_EQ(m.backprop(target, 1.0), 1.0);
    expect_one_step_from_zero(m);
}

TEST(MlpBackprop, TargetsGoToOutputsInListOrder)
{
    int sizes[] = {1, 2};
    perceptron m("m", 2, sizes);
    m.prop();
    // Target 1 goes to unit 1 and 0 to unit 2. Their d are +1 and -1, which times the slope 1/4
    // gives opposite biases; the returned error adds absolute values, so they do not cancel.
    double target[] = {1, 0};
    // |2 (1 - 1/2)| + |2 (0 - 1/2)|
    EXPECT_EQ(m.backprop(target, 1.0), 2.0);
    EXPECT_EQ(m.u()[1].bi(), 0.25);
    EXPECT_EQ(m.u()[2].bi(), -0.25);
}

TEST(MlpBackprop, OutputsBeyondTheTargetCountLearnNothing)
{
    // Units 1 and 2 are outputs but the network counts one: the target
    // vector has one value, which goes to the last output met (unit 2).
    int targets[] = {1, 2};
    int counts[] = {1, 1};
    int origins[] = {0};
    int* tables[] = {origins, origins};
    perceptron m;
    m.init("short", 3, 2, 2, 1, 1, 1, targets, counts, tables);
    ASSERT_EQ(m.u()[1].t(), 2);
    ASSERT_EQ(m.no(), 1);
    m.prop();
    std::vector<double> target(1, 1.0);  // exactly no() values
    EXPECT_EQ(m.backprop(target.data(), 1.0), 1.0);
    EXPECT_EQ(m.u()[2].bi(), 0.25);
    EXPECT_EQ(m.u()[1].bi(), 0);
}

// ------------------------------------------------------ training on a base

TEST(MlpTrain, RefusesABaseOfOtherWidths)
{
    int sizes[] = {2, 2, 1};
    perceptron m("m", 3, sizes);
    const pat<double> p = base(2, 2, {{0, 0, 1, 1}});
    // The marker -1 shows that a refused base leaves the caller's error unwritten.
    double err = -1;
    cout_capture out;
    EXPECT_EQ(m.backprop(p, 5, 1.0, 1, &err), 1);
    EXPECT_EQ(out.str(),
              "Reseau et base d'exemples incompatibles.\n"
              "Entrees: reseau : 2, base : 2\n"
              "Sorties: reseau : 1, base : 2\n");
    EXPECT_EQ(err, -1);
    EXPECT_EQ(m.u()[4].bi(), 0);
}

TEST(MlpTrain, NoCycleWritesHeadingAndEmptyCounter)
{
    int sizes[] = {2, 2, 1};
    perceptron m("m", 3, sizes);
    const pat<double> p = base(2, 1, {{0, 0, 1}});
    double err = -1;
    cout_capture out;
    EXPECT_EQ(m.backprop(p, 0, 1.0, 1, &err), 0);
    EXPECT_EQ(out.str(),
              "Apprentissage du perceptron multi-couches m...\nApprentissage cycle \n");
    EXPECT_EQ(err, 0);
}

TEST(MlpTrain, CounterShownEveryTenthOfTheRun)
{
    int sizes[] = {1, 1};
    perceptron m("m", 2, sizes);
    const pat<double> p = base(1, 1, {{0, 1}});
    cout_capture out;
    EXPECT_EQ(m.backprop(p, 100, 0.1, 1, nullptr), 0);
    std::string expected = "Apprentissage du perceptron multi-couches m...\nApprentissage cycle ";
    // 100 cycles show the counter ten times, at 0, 10 up to 90. Three digits and three dots make
    // six characters, which six backspaces then step over so that the next number overwrites them.
    for (int c = 0; c < 100; c += 10) {
        char shown[16];
        std::snprintf(shown, sizeof shown, "%3d", c);
        expected += std::string(shown) + "...\b\b\b\b\b\b";
    }
    EXPECT_EQ(out.str(), expected + "\n");
}

TEST(MlpTrain, OneCycleOfOnePatternIsOneStep)
{
    int sizes[] = {2, 2, 1};
    perceptron m("m", 3, sizes);
    const pat<double> p = base(2, 1, {{0, 0, 1}});
    double err = -1;
    cout_capture out;
    // The error here is |target - output|, 0.5, where the single gradient step returns twice that,
    // 1.
    EXPECT_EQ(m.backprop(p, 1, 1.0, 0, &err), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err, 0.5);  // |1 - 1/2|, the output before the update
    expect_one_step_from_zero(m);
}

TEST(MlpTrain, ErrorAccumulatesOverTheWholeRun)
{
    // Rate 0 changes nothing: every presentation of the two patterns sees
    // output 1/2, so three cycles add up 3 x (1/2 + 1/2).
    int sizes[] = {1, 1};
    perceptron m("m", 2, sizes);
    const pat<double> p = base(1, 1, {{0, 1}, {1, 0}});
    double err = -1;
    EXPECT_EQ(m.backprop(p, 3, 0.0, 0, &err), 0);
    EXPECT_EQ(err, 3.0);
}

// A refused presentation stops the run at once.
class refusing_mlp : public perceptron {
public:
    using perceptron::perceptron;
    using perceptron::prop;
    // Lets the first presentation through and refuses the second. The using-declaration keeps the
    // base class's prop() visible, which this overload would otherwise hide.
    int prop(const pat<double>& p, int i) override
    {
        return ++calls == 2 ? 1 : perceptron::prop(p, i);
    }
    int calls = 0;
};

TEST(MlpTrain, StopsAtTheFirstRefusedPresentation)
{
    int sizes[] = {1, 1};
    refusing_mlp m("m", 2, sizes);
    const pat<double> p = base(1, 1, {{0, 1}, {1, 0}, {1, 1}});
    double err = -1;
    cout_capture out;
    // Four cycles over three patterns would be 12 presentations; the run ends after 2. It hands
    // the 1 on, leaves err unwritten and omits the closing line end.
    EXPECT_EQ(m.backprop(p, 4, 1.0, 1, &err), 1);
    const std::string shown = out.str();
    EXPECT_EQ(m.calls, 2);
    EXPECT_EQ(err, -1);
    EXPECT_NE(shown.back(), '\n');
}

// Counts the overridable steps that the training run goes through.
class counting_mlp : public perceptron {
public:
    using perceptron::perceptron;
    using perceptron::backprop;
    int prop() override
    {
        ++passes;
        return perceptron::prop();
    }
    double backprop(double* t, double r) override
    {
        ++gradient_steps;
        return perceptron::backprop(t, r);
    }
    double learn_p(int k, double e, double r) override
    {
        ++list_steps;
        return perceptron::learn_p(k, e, r);
    }
    int passes = 0;
    int gradient_steps = 0;
    int list_steps = 0;
};

TEST(MlpTrain, StepsGoThroughTheVirtualTable)
{
    int sizes[] = {2, 2, 1};
    counting_mlp m("m", 3, sizes);
    const pat<double> p = base(2, 1, {{0, 0, 1}});
    // Two cycles of one pattern make two propagations and two gradient steps; sizes 2, 2, 1 give
    // three lists, two hidden and one output.
    EXPECT_EQ(m.backprop(p, 2, 1.0, 0, nullptr), 0);
    EXPECT_EQ(m.passes, 2);
    EXPECT_EQ(m.gradient_steps, 2);
    EXPECT_EQ(m.list_steps, 2 * 3);  // every list, every presentation
}

TEST(MlpTrain, LearnsXor)
{
    fixed_seed_source seed;
    perceptron m = pmc_2_3_1<perceptron>("xor");
    // Random weights are needed: from equal weights the three hidden units would get identical
    // updates and act as one, which cannot separate XOR.
    m.rand_w(-1, 1);
    const pat<double> p = base(2, 1, {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}});
    double err = 0;
    EXPECT_EQ(m.backprop(p, 4000, 0.5, 0, &err), 0);
    for (int q = 0; q < 4; ++q) {
        ASSERT_EQ(m.prop(p, q), 0);
        EXPECT_NEAR(m.u()[5].o(), p.vo()[q][0], 0.2) << q;
    }
}

}  // namespace
