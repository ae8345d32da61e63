// Forward propagation, random weights, the gradient step and training runs
// of the generic network.
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "capture.h"
#include "fixed_seed.h"
#include "logistic.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

using network = net<double, double>;

const char loop_message[] = "Le reseau est boucle: je ne sais pas calculer les sorties.\n";

// Input unit 0 with output 1 and output unit 1 with one link from it.
network one_link(double weight, double bias)
{
    int ta[] = {1};
    int n[] = {1};
    int from[] = {0};
    int* org[] = {from};
    network r("one", 2, 1, 1, 1, 1, 1, ta, n, org);
    r.u()[0].set_o(1);
    r.l()[0].le()[0].set_w(weight);
    r.u()[1].set_bi(bias);
    return r;
}

// The 2-2-1 perceptron, all weights and biases 0.
network two_two_one()
{
    int sizes[] = {2, 2, 1};
    return network("n221", 3, sizes);
}

TEST(NetProp, OneLinkGivesTheLogisticOfWeightedSumPlusBias)
{
    struct {
        double weight, bias, expected;
    } const cases[] = {{0, 0, 0.5}, {2, -1, logistic(1)}};
    for (const auto& c : cases) {
        network r = one_link(c.weight, c.bias);
        EXPECT_EQ(r.prop(), 0);
        EXPECT_DOUBLE_EQ(r.u()[1].o(), c.expected) << "weight " << c.weight;
        EXPECT_EQ(r.u()[0].o(), 1);
    }
}

TEST(NetProp, ListsInAnyOrderAreComputedOverSeveralPasses)
{
    // Unit 0 input, 1 hidden, 2 output; the output's list comes first.
    int ta[] = {2, 1};
    int n[] = {1, 1};
    int from_hidden[] = {1};
    int from_input[] = {0};
    int* org[] = {from_hidden, from_input};
    network r("late", 3, 2, 2, 1, 1, 2, ta, n, org);
    r.u()[0].set_o(1);
    r.l()[0].le()[0].set_w(3);
    r.l()[1].le()[0].set_w(2);
    r.u()[1].set_bi(-0.5);
    cout_capture out;
    EXPECT_EQ(r.prop(), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_DOUBLE_EQ(r.u()[1].o(), logistic(1.5));
    EXPECT_DOUBLE_EQ(r.u()[2].o(), logistic(3 * logistic(1.5)));
}

TEST(NetProp, PassRunsToTheEndAfterTheLastOutput)
{
    // Unit 0 input with output 1, unit 1 output, unit 2 hidden; both lists
    // take unit 0, the hidden unit's list comes after the output's.
    int ta[] = {1, 2};
    int n[] = {1, 1};
    int from[] = {0};
    int* org[] = {from, from};
    network r("tail", 3, 2, 2, 1, 1, 1, ta, n, org);
    r.u()[0].set_o(1);
    r.u()[2].set_t(1);
    r.u()[2].set_o(0.125);
    r.l()[1].le()[0].set_w(2);
    EXPECT_EQ(r.prop(), 0);
    EXPECT_EQ(r.u()[1].o(), 0.5);
    EXPECT_DOUBLE_EQ(r.u()[2].o(), logistic(2));
}

// Hidden units 1 and 2 feed each other and output 3.
network looped()
{
    int ta[] = {1, 2, 3};
    int n[] = {2, 1, 2};
    int into1[] = {0, 2};
    int into2[] = {1};
    int into3[] = {1, 2};
    int* org[] = {into1, into2, into3};
    return network("loop", 4, 5, 3, 1, 1, 3, ta, n, org);
}

TEST(NetProp, OutputsThatDependOnALoopAreReported)
{
    network r = looped();
    r.u()[3].set_o(0.125);
    cout_capture out;
    EXPECT_EQ(r.prop(), 1);
    EXPECT_EQ(out.str(), loop_message);
    EXPECT_EQ(r.u()[3].o(), 0.125);
}

TEST(NetProp, UnitsWithoutAListKeepTheirOutputsAndFeedOthers)
{
    // An output without a list: nothing to compute, nothing to report.
    network orphan("orphan", 2, 0, 0, 1, 1, 1, nullptr, nullptr, nullptr);
    orphan.u()[1].set_o(0.125);
    {
        cout_capture out;
        EXPECT_EQ(orphan.prop(), 0);
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_EQ(orphan.u()[1].o(), 0.125);

    // Input 0, hidden 1 without a list, output 2 fed by both.
    int ta[] = {2};
    int n[] = {2};
    int from[] = {0, 1};
    int* org[] = {from};
    network r("stray", 3, 2, 1, 1, 1, 2, ta, n, org);
    r.u()[0].set_o(1);
    r.u()[1].set_o(0.25);
    r.l()[0].le()[0].set_w(2);
    r.l()[0].le()[1].set_w(4);
    cout_capture out;
    EXPECT_EQ(r.prop(), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(r.u()[1].o(), 0.25);
    EXPECT_DOUBLE_EQ(r.u()[2].o(), logistic(3));
}

TEST(NetProp, NetworkWithoutOutputsComputesNothing)
{
    // Input 0 and hidden 1 with a list from it; no output unit.
    int ta[] = {1};
    int n[] = {1};
    int from[] = {0};
    int* org[] = {from};
    network r("none", 2, 1, 1, 1, 0, 2, ta, n, org);
    r.u()[1].set_o(0.3);
    EXPECT_EQ(r.prop(), 0);
    EXPECT_EQ(r.u()[1].o(), 0.3);
}

TEST(NetProp, PatternFillsTheInputUnitsWhereverTheyStand)
{
    network r;
    r.add_neur("h", 1, 0, 0, 0, 0, 0);
    r.add_neur("a", 0, 0, 0, 0, 0, 0);
    r.add_neur("out", 2, 0, 0, 0, 0, 0);
    r.add_neur("b", 0, 0, 0, 0, 0, 0);
    r.add_link(2, 0);
    r.add_le(2, 1, 1.0);
    r.add_le(2, 3, -2.0);
    pat<double> p("p", 2, 2, 1);
    p.vi()[1][0] = 0.75;
    p.vi()[1][1] = 0.25;

    EXPECT_EQ(r.prop(p, 1), 0);
    EXPECT_EQ(r.u()[1].o(), 0.75);
    EXPECT_EQ(r.u()[3].o(), 0.25);
    EXPECT_DOUBLE_EQ(r.u()[2].o(), logistic(0.75 - 0.5));
}

TEST(NetProp, PatternOutsideTheBaseOrOfAnotherWidthIsRefused)
{
    network r = two_two_one();
    pat<double> good("good", 2, 2, 1);
    pat<double> wide("wide", 2, 3, 1);
    struct {
        const pat<double>* base;
        int index;
    } const cases[] = {{&good, 2}, {&good, -1}, {&wide, 0}};
    for (const auto& c : cases) {
        cout_capture out;
        EXPECT_EQ(r.prop(*c.base, c.index), 1) << c.base->nm() << " " << c.index;
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(r.u()[4].o(), 0);
    }
}

TEST(NetLearn, GradientStepMovesWeightsAndBiasByTheDerivative)
{
    // Output unit 2 with output 0.5, fed by inputs with outputs 1 and 0.5.
    int ta[] = {2};
    int n[] = {2};
    int from[] = {0, 1};
    int* org[] = {from};
    network r("step", 3, 2, 1, 2, 1, 2, ta, n, org);
    r.u()[0].set_o(1);
    r.u()[1].set_o(0.5);
    r.u()[2].set_o(0.5);
    r.u()[2].set_bi(0.125);
    r.l()[0].le()[1].set_w(-1);

    EXPECT_EQ(r.learn_p(0, 1, 1), 0.25);
    EXPECT_EQ(r.l()[0].le()[0].w(), 0.25);
    EXPECT_EQ(r.l()[0].le()[1].w(), -1 + 0.125);
    EXPECT_EQ(r.u()[2].bi(), 0.375);

    // learn() finds the list by target; a unit without one is left alone.
    r.learn(2, 2, 0.5);
    EXPECT_EQ(r.l()[0].le()[0].w(), 0.25 + 0.25);
    EXPECT_EQ(r.u()[2].bi(), 0.375 + 0.25);
    r.learn(1, 1, 1);
    EXPECT_EQ(r.u()[1].bi(), 0);
}

TEST(NetRandW, DrawsEachListsWeightsThenItsTargetsBiasFromTheReseededGenerator)
{
    fixed_seed_source seed;
    network r = two_two_one();
    r.u()[0].set_bi(7);
    r.rand_w(-0.5, 0.5);

    std::srand(fixed_seed());
    auto draw = []() { return 1.0 * (std::rand() & 0x7FFF) / 32767 - 0.5; };
    for (int k = 0; k < r.nac(); ++k) {
        for (int j = 0; j < r.l()[k].nl(); ++j) {
            const double w = r.l()[k].le()[j].w();
            EXPECT_EQ(w, draw()) << "list " << k << " link " << j;
            EXPECT_GE(w, -0.5);
            EXPECT_LE(w, 0.5);
        }
        EXPECT_EQ(r.u()[r.l()[k].ta()].bi(), draw()) << "list " << k;
    }
    EXPECT_EQ(r.u()[0].bi(), 7);  // not the target of a list
}

TEST(NetBackprop, BaseOfAnotherWidthIsRefusedAndChangesNothing)
{
    network r = two_two_one();
    r.l()[2].le()[0].set_w(0.5);
    pat<double> more_inputs("in", 1, 3, 1);
    pat<double> more_outputs("out", 1, 2, 2);
    for (const pat<double>* p : {&more_inputs, &more_outputs}) {
        double err = -1;
        cout_capture out;
        EXPECT_EQ(r.backprop(*p, 5, 1, 1, &err), 1) << p->nm();
        EXPECT_EQ(out.str(), "La base d'exemple est incompatible avec le reseau.\n");
        EXPECT_EQ(err, -1);
        EXPECT_EQ(r.l()[2].le()[0].w(), 0.5);
        EXPECT_EQ(r.u()[4].bi(), 0);
    }
}

TEST(NetBackprop, NoCycleOrNoPatternGivesZeroError)
{
    network r = two_two_one();
    pat<double> one("one", 1, 2, 1);
    one.vi()[0][0] = one.vi()[0][1] = 0;
    one.vo()[0][0] = 1;
    pat<double> none("none", 0, 2, 1);

    double err = 7;
    {
        cout_capture out;
        EXPECT_EQ(r.backprop(one, 0, 1, 1, &err), 0);
        EXPECT_EQ(out.str(), "Apprentissage du reseau n221...\nApprentissage cycle \n");
    }
    EXPECT_EQ(err, 0);

    err = 7;
    EXPECT_EQ(r.backprop(none, 3, 1, 0, &err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(r.u()[4].bi(), 0);
    EXPECT_EQ(r.backprop(none, 3, 1, 0, nullptr), 0);
}

TEST(NetBackprop, OneCycleOnTheTwoTwoOnePerceptron)
{
    network r = two_two_one();
    pat<double> p("p", 1, 2, 1);
    p.vi()[0][0] = p.vi()[0][1] = 0;
    p.vo()[0][0] = 1;
    double err = -1;
    EXPECT_EQ(r.backprop(p, 1, 1, 0, &err), 0);

    EXPECT_EQ(err, 0.5);
    for (int unit : {2, 3, 4})
        EXPECT_EQ(r.u()[unit].o(), 0.5) << unit;
    EXPECT_EQ(r.u()[4].bi(), 1.0 / 8);
    const int output_list = r.get_link(4);
    ASSERT_GE(output_list, 0);
    for (int j = 0; j < 2; ++j)
        EXPECT_EQ(r.l()[output_list].le()[j].w(), 1.0 / 16) << j;
    // The hidden error goes back through the updated weight of 1/16.
    for (int hidden : {2, 3}) {
        EXPECT_EQ(r.u()[hidden].bi(), 1.0 / 512) << hidden;
        const neur_link<double>& list = r.l()[r.get_link(hidden)];
        for (int j = 0; j < list.nl(); ++j)
            EXPECT_EQ(list.le()[j].w(), 0) << hidden;
    }
}

TEST(NetBackprop, HiddenListsWaitForEveryUnitTheyFeed)
{
    // The chain 0 -> 1 -> 2 -> 3 with the lists stored as 2, 1, 3: the first
    // sweep back reaches unit 1 before unit 2 has reported to it, so unit 1
    // learns in a second sweep, from the error passed back through the
    // weight 1 -> 2 as just updated. Input 1, target 1, everything else 0.
    int ta[] = {2, 1, 3};
    int n[] = {1, 1, 1};
    int from1[] = {1};
    int from0[] = {0};
    int from2[] = {2};
    int* org[] = {from1, from0, from2};
    network r("chain", 4, 3, 3, 1, 1, 3, ta, n, org);
    pat<double> p("p", 1, 1, 1);
    p.vi()[0][0] = 1;
    p.vo()[0][0] = 1;
    double err = -1;
    EXPECT_EQ(r.backprop(p, 1, 1, 0, &err), 0);
    EXPECT_EQ(err, 0.5);

    // Unit 3: c = 1/2 x 1/4; unit 2: c = (1/16 x 1/8) x 1/4; unit 1:
    // c = (1/1024 x 1/512) x 1/4.
    const double bias[] = {0, 1.0 / (1 << 21), 1.0 / 512, 1.0 / 8};
    const double weight[] = {1.0 / 1024, 1.0 / (1 << 21), 1.0 / 16};  // lists as stored
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.u()[i].bi(), bias[i]) << "unit " << i;
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(r.l()[k].le()[0].w(), weight[k]) << "list " << k;
}

TEST(NetBackprop, HiddenUnitFeedingSeveralListsGetsTheSumOfTheirReports)
{
    // The 2-1-2 perceptron, all weights and biases 0, input (1, 0), target
    // (1, 0). Every output is 1/2, so the output units step by +-1/2 x 1/4 =
    // +-1/8 and their weights from the hidden unit become +-1/16. The hidden
    // unit receives 1/8 x 1/16 + (-1/8) x (-1/16) = 1/64 from its two lists,
    // and steps by 1/64 x 1/4 = 1/256 on its bias and on the weight from the
    // input that is 1.
    int sizes[] = {2, 1, 2};
    network r("n212", 3, sizes);
    pat<double> p("p", 1, 2, 2);
    p.vi()[0][0] = 1;
    p.vi()[0][1] = 0;
    p.vo()[0][0] = 1;
    p.vo()[0][1] = 0;
    fixed_seed_source seed;
    double err = -1;
    EXPECT_EQ(r.backprop(p, 1, 1, 0, &err), 0);
    EXPECT_EQ(err, 1.0);

    EXPECT_EQ(r.u()[3].bi(), 1.0 / 8);
    EXPECT_EQ(r.u()[4].bi(), -1.0 / 8);
    EXPECT_EQ(r.l()[r.get_link(3)].le()[0].w(), 1.0 / 16);
    EXPECT_EQ(r.l()[r.get_link(4)].le()[0].w(), -1.0 / 16);
    EXPECT_EQ(r.u()[2].bi(), 1.0 / 256);
    const neur_link<double>& hidden = r.l()[r.get_link(2)];
    ASSERT_EQ(hidden.nl(), 2);
    EXPECT_EQ(hidden.le()[0].org(), 0);
    EXPECT_EQ(hidden.le()[0].w(), 1.0 / 256);
    EXPECT_EQ(hidden.le()[1].w(), 0);
}

TEST(NetBackprop, TargetValuesGoToTheOutputUnitsInListOrder)
{
    int sizes[] = {1, 2};
    network r("two", 2, sizes);
    pat<double> p("p", 1, 1, 2);
    p.vi()[0][0] = 0;
    p.vo()[0][0] = 1;
    p.vo()[0][1] = 0;
    double err = 0;
    EXPECT_EQ(r.backprop(p, 1, 1, 0, &err), 0);
    EXPECT_EQ(err, 1.0);
    EXPECT_EQ(r.u()[1].bi(), 0.125);
    EXPECT_EQ(r.u()[2].bi(), -0.125);
}

TEST(NetBackprop, OutputsBeyondTheOutputCountLearnNothing)
{
    // Units 1, 2 and 3 are outputs, each with one link from input 0, but
    // the network counts two: the first two output lists take the pattern's
    // two targets, and the third keeps its weight and bias.
    int ta[] = {1, 2, 3};
    int n[] = {1, 1, 1};
    int from0[] = {0};
    int* org[] = {from0, from0, from0};
    network r("three", 4, 3, 3, 1, 2, 1, ta, n, org);
    ASSERT_EQ(r.u()[3].t(), 2);
    ASSERT_EQ(r.no(), 2);
    r.l()[2].le()[0].set_w(0.75);
    r.u()[3].set_bi(-0.25);
    pat<double> p("p", 1, 1, 2);
    p.vi()[0][0] = 1;
    p.vo()[0][0] = 1;
    p.vo()[0][1] = 0;
    double err = -1;
    EXPECT_EQ(r.backprop(p, 1, 1, 0, &err), 0);
    EXPECT_EQ(err, 1.0);  // |1 - 1/2| + |0 - 1/2|
    // c = +-1/2 x 1/4, the input being 1.
    EXPECT_EQ(r.l()[0].le()[0].w(), 0.125);
    EXPECT_EQ(r.u()[1].bi(), 0.125);
    EXPECT_EQ(r.l()[1].le()[0].w(), -0.125);
    EXPECT_EQ(r.u()[2].bi(), -0.125);
    EXPECT_EQ(r.l()[2].le()[0].w(), 0.75);
    EXPECT_EQ(r.u()[3].bi(), -0.25);
}

TEST(NetBackprop, FailedPassStopsTheRunWithoutStoringTheError)
{
    network r = looped();
    pat<double> p("p", 1, 1, 1);
    p.vi()[0][0] = 1;
    p.vo()[0][0] = 1;
    double err = -1;
    cout_capture out;
    EXPECT_EQ(r.backprop(p, 3, 1, 0, &err), 1);
    EXPECT_EQ(out.str(), loop_message);
    EXPECT_EQ(err, -1);
}

// What a verbose run writes for the cycles shown, with a counter of width w.
std::string progress_text(const char* name, const std::vector<int>& shown, int w)
{
    std::ostringstream text;
    text << "Apprentissage du reseau " << name << "...\nApprentissage cycle ";
    for (int c : shown)
        text << std::setw(w) << c << "...\b\b\b" << std::string(w, '\b');
    text << "\n";
    return text.str();
}

TEST(NetBackprop, VerboseRunShowsTheCycleCounterAtEveryTenth)
{
    struct {
        int ncyc;
        std::vector<int> shown;
        int width;
    } const cases[] = {
        {1, {0}, 1},
        {5, {0, 1, 2, 3, 4}, 1},
        {12, {0, 2, 3, 4, 5, 6, 8, 9, 10, 11}, 2},
        {100, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, 3},
    };
    network r = two_two_one();
    pat<double> none("none", 0, 2, 1);
    for (const auto& c : cases) {
        cout_capture out;
        EXPECT_EQ(r.backprop(none, c.ncyc, 1, 1, nullptr), 0);
        EXPECT_EQ(out.str(), progress_text("n221", c.shown, c.width)) << c.ncyc << " cycles";
    }
}

// The logical or of two inputs.
pat<double> or_base()
{
    pat<double> p("or", 4, 2, 1);
    for (int i = 0; i < 4; ++i) {
        p.vi()[i][0] = i & 1;
        p.vi()[i][1] = (i >> 1) & 1;
        p.vo()[i][0] = i ? 1 : 0;
    }
    return p;
}

// Error of one cycle before and after a training run of the 2-2-1
// perceptron on the logical or.
std::pair<double, double> train_or()
{
    network r = two_two_one();
    const pat<double> p = or_base();
    r.rand_w(-1, 1);
    double before = 0;
    double after = 0;
    double during = 0;
    EXPECT_EQ(r.backprop(p, 1, 0.5, 0, &before), 0);
    EXPECT_EQ(r.backprop(p, 2000, 0.5, 0, &during), 0);
    EXPECT_EQ(r.backprop(p, 1, 0.5, 0, &after), 0);
    return {before, after};
}

TEST(NetBackprop, TrainingReducesTheErrorRepeatablyWithAFixedSeed)
{
    fixed_seed_source seed;
    const std::pair<double, double> first = train_or();
    EXPECT_LT(first.second, first.first / 4);
    const std::pair<double, double> again = train_or();
    EXPECT_EQ(again.first, first.first);
    EXPECT_EQ(again.second, first.second);
}

// Counts the overridable steps that training and propagation go through.
class counting_network : public network {
public:
    using network::network;
    int prop(const pat<double>& p, int i) override
    {
        ++presented;
        return network::prop(p, i);
    }
    int prop() override
    {
        ++passes;
        return network::prop();
    }
    double learn_p(int k, double e, double r) override
    {
        ++steps;
        return network::learn_p(k, e, r);
    }
    int presented = 0;
    int passes = 0;
    int steps = 0;
};

TEST(NetBackprop, StepsGoThroughTheVirtualTable)
{
    int sizes[] = {2, 2, 1};
    counting_network r("n221", 3, sizes);
    pat<double> p("p", 1, 2, 1);
    EXPECT_EQ(r.backprop(p, 2, 1, 0, nullptr), 0);
    EXPECT_EQ(r.presented, 2);
    EXPECT_EQ(r.passes, 2);
    EXPECT_EQ(r.steps, 2 * 3);  // every list, every presentation
    r.learn(4, 1, 1);
    EXPECT_EQ(r.steps, 2 * 3 + 1);
}

TEST(NetAfOut, ShowsTheOutputUnitsWithPrecisionFive)
{
    int sizes[] = {1, 2};
    network r("two", 2, sizes);
    r.u()[1].set_o(0.25);
    r.u()[2].set_o(0.5);
    {
        cout_capture out;
        r.af_out(0);
        EXPECT_EQ(out.str(), "   0.25     0.5 \n");
    }
    r.u()[2].set_o(2.0 / 3);
    {
        cout_capture out;
        r.af_out(1);
        EXPECT_EQ(out.str(), "  1 :    0.25 (Unite 1)\n  2 : 0.66667 (Unite 2)\n\n\n");
    }
    EXPECT_EQ(std::cout.precision(), 5);
    std::cout.precision(6);
}

// Overrides nothing, yet is another class: its runs take the virtual calls.
class derived_network : public network {
public:
    using network::network;
};

// A plain network's run, which makes its gradient steps directly, ends bit
// for bit where the same run through learn_p() ends: with fully connected
// lists and with a list whose origins are not consecutive.
TEST(NetBackprop, DirectStepsEqualStepsThroughTheVirtualCall)
{
    for (const bool skip_link : {false, true}) {
        fixed_seed_source seed;
        int sizes[] = {3, 5, 2};
        network plain("n", 3, sizes);
        derived_network other("n", 3, sizes);
        plain.rand_w(-1, 1);
        other.rand_w(-1, 1);
        if (skip_link) {
            plain.add_le(9, 1, 0.25);  // input 1 straight to output 9
            other.add_le(9, 1, 0.25);
        }
        pat<double> p("p", 0, 3, 2);
        const double rows[][5] = {{0, 1, 1, 1, 0}, {1, 0, 0.5, 0, 1}, {1, 1, 0, 1, 1}};
        for (const auto& row : rows)
            p.add(const_cast<double*>(row), const_cast<double*>(row + 3));
        double plain_err = 0;
        double other_err = 0;
        EXPECT_EQ(plain.backprop(p, 7, 0.5, 0, &plain_err), 0);
        EXPECT_EQ(other.backprop(p, 7, 0.5, 0, &other_err), 0);
        EXPECT_EQ(plain_err, other_err) << skip_link;
        for (int k = 0; k < plain.nac(); ++k) {
            EXPECT_EQ(plain.u()[plain.l()[k].ta()].bi(), other.u()[other.l()[k].ta()].bi());
            for (int j = 0; j < plain.l()[k].nl(); ++j)
                EXPECT_EQ(plain.l()[k].le()[j].w(), other.l()[k].le()[j].w()) << k << " " << j;
        }
    }
}

// Lists stored output first: the direct run, too, needs a second pass.
TEST(NetBackprop, DirectRunOfListsOutOfOrderEqualsTheVirtualRun)
{
    fixed_seed_source seed;
    int ta[] = {4, 2, 3};
    int n[] = {2, 2, 2};
    int hidden[] = {2, 3};
    int inputs[] = {0, 1};
    int* org[] = {hidden, inputs, inputs};
    network plain("n", 5, 6, 3, 2, 1, 4, ta, n, org);
    derived_network other("n", 5, 6, 3, 2, 1, 4, ta, n, org);
    plain.rand_w(-1, 1);
    other.rand_w(-1, 1);
    pat<double> p("p", 0, 2, 1);
    const double rows[][3] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    for (const auto& row : rows)
        p.add(const_cast<double*>(row), const_cast<double*>(row + 2));
    double plain_err = 0;
    double other_err = 0;
    EXPECT_EQ(plain.backprop(p, 5, 0.5, 0, &plain_err), 0);
    EXPECT_EQ(other.backprop(p, 5, 0.5, 0, &other_err), 0);
    EXPECT_EQ(plain_err, other_err);
    EXPECT_NE(plain_err, 0);
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(plain.l()[k].le()[j].w(), other.l()[k].le()[j].w()) << k << " " << j;
}

}  // namespace
