// Learning of Gaussian networks: the forward pass, the six rules on a kernel
// whose steps are derived by hand, the width floor, the zero-width message,
// the alternating schedule and a fit of a smooth curve.
#include <ruzoduvuz/gaussnet.h>

#include "capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Rule = GaussNet::LearnMethod;

// One kernel of dimension 1 at centre 0, width 1 and weight 1. For x = 1 and
// t = 1: D = 0.5, phi = exp(-0.5), out = phi, err = 1 - phi, E = err * phi.
GaussNet unit_kernel(bool single)
{
    GaussNet n;
    n.init(1, 1, single);
    n.gauss(0).center[0] = 0;
    n.gauss(0).sigma[0] = 1;
    return n;
}

const std::vector<double> one{1.0};
const double phi = std::exp(-0.5);
const double E = (1 - phi) * phi;

struct Expected {
    double weight, centre, width;
};

struct RuleCase {
    const char* name;
    Rule rule;
    Expected single;
    Expected perCoordinate;
};

// The single-width step divides D (which holds 1/(2 sigma^2)) by sigma^3;
// the per-coordinate one divides the bare squared difference by sigma^3, so
// it is twice as large here.
const RuleCase workedExample[] = {
    {"learnWeights", &GaussNet::learnWeights, {1 + E, 0, 1}, {1 + E, 0, 1}},
    {"learnCenters", &GaussNet::learnCenters, {1, 2 * E, 1}, {1, 2 * E, 1}},
    {"learnSigma", &GaussNet::learnSigma, {1, 0, 1 + E}, {1, 0, 1 + 2 * E}},
    {"learnWtSig", &GaussNet::learnWtSig, {1 + E, 0, 1 + E}, {1 + E, 0, 1 + 2 * E}},
    {"learnAll", &GaussNet::learnAll, {1 + E, 2 * E, 1 + E}, {1 + E, 2 * E, 1 + 2 * E}},
    {"learnMulSig", &GaussNet::learnMulSig,
     {1 + E, 2 * E, std::exp(E)}, {1 + E, 2 * E, std::exp(2 * E)}},
};

void expect_kernel(const GaussNet& n, const Expected& e)
{
    EXPECT_DOUBLE_EQ(n.weight(0), e.weight);
    EXPECT_DOUBLE_EQ(n.gauss(0).center[0], e.centre);
    EXPECT_DOUBLE_EQ(n.gauss(0).sigma[0], e.width);
}

TEST(GaussNetLearn, WorkedExampleForEveryRuleAndWidthForm)
{
    for (const RuleCase& c : workedExample) {
        for (bool single : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (single ? " single" : " per coordinate"));
            GaussNet n = unit_kernel(single);
            EXPECT_DOUBLE_EQ((n.*c.rule)(one, 1, 1, 1, 1), phi);
            expect_kernel(n, single ? c.single : c.perCoordinate);
        }
    }
}

TEST(GaussNetLearn, ZeroCentreAndWidthRatesMeanTheWeightRate)
{
    struct Case {
        const char* name;
        Rule rule;
        double eta, etaC, etaS;
        Expected single;
    };
    const Case cases[] = {
        {"all at eta", &GaussNet::learnAll, 0.5, 0, 0, {1 + E / 2, E, 1 + E / 2}},
        {"all, own rates", &GaussNet::learnAll, 1, 0.25, 0.5, {1 + E, E / 2, 1 + E / 2}},
        {"weights ignore etaC, etaS", &GaussNet::learnWeights, 1, 7, 9, {1 + E, 0, 1}},
        {"centres at eta", &GaussNet::learnCenters, 0.5, 0, 9, {1, E, 1}},
        {"centres at etaC", &GaussNet::learnCenters, 0.5, 2, 9, {1, 4 * E, 1}},
        {"widths at eta", &GaussNet::learnSigma, 0.5, 9, 0, {1, 0, 1 + E / 2}},
        {"weights and widths", &GaussNet::learnWtSig, 0.5, 9, 2, {1 + E / 2, 0, 1 + 2 * E}},
        {"multiplicative at eta", &GaussNet::learnMulSig, 0.5, 0, 0,
         {1 + E / 2, E, std::exp(E / 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaussNet n = unit_kernel(true);
        (n.*c.rule)(one, 1, c.eta, c.etaC, c.etaS);
        expect_kernel(n, c.single);
    }
}

// Two kernels of dimension 2, one of each width form:
//   A: centre (1, 0), width 2, weight 2:        D = (0 + 1) / (2 * 4) = 0.125
//   B: centre (0, 1), widths (1, 0.5), weight -1: D = 1 / 2 + 0 / 0.5 = 0.5
// For x = (1, 1) the output is 2 exp(-0.125) - exp(-0.5).
TEST(GaussNetLearn, OutputIsTheWeightedSumOfResponses)
{
    GaussNet n;
    n.init(2, 2, true);
    n.gauss(1).init(2, false);
    Gaussian& a = n.gauss(0);
    Gaussian& b = n.gauss(1);
    a.center[0] = 1;
    a.center[1] = 0;
    a.sigma[0] = 2;
    b.center[0] = 0;
    b.center[1] = 1;
    b.sigma[0] = 1;
    b.sigma[1] = 0.5;
    n.setWeight(0, 2);
    n.setWeight(1, -1);

    const double out = 2 * std::exp(-0.125) - std::exp(-0.5);
    EXPECT_DOUBLE_EQ(n.learnWeights({1, 1}, 5, 0, 0, 0), out);
    EXPECT_EQ(n.weight(0), 2);
    EXPECT_EQ(n.weight(1), -1);

    // Both weights move by the one shared error.
    const double err = 3 - out;
    n.learnWeights({1, 1}, 3, 1, 0, 0);
    EXPECT_DOUBLE_EQ(n.weight(0), 2 + err * std::exp(-0.125));
    EXPECT_DOUBLE_EQ(n.weight(1), -1 + err * std::exp(-0.5));
}

// A kernel of dimension 0 responds 1 whatever its width, which it may not
// even have: here one without arrays, as a default kernel copied in gives.
// The rules whose steps read no width still work with it.
TEST(GaussNetLearn, KernelOfDimensionZeroWithoutArrays)
{
    for (Rule rule : {&GaussNet::learnWeights, &GaussNet::learnCenters}) {
        GaussNet n;
        n.addGaussian();
        n.gauss(0) = Gaussian();
        ASSERT_EQ(n.gauss(0).sigma, nullptr);
        EXPECT_EQ((n.*rule)({}, 3, 1, 1, 1), 1);
        EXPECT_EQ(n.weight(0), rule == &GaussNet::learnWeights ? 3 : 1);
    }
}

TEST(GaussNetLearn, EmptyNetworkGivesZero)
{
    GaussNet n;
    for (const RuleCase& c : workedExample)
        EXPECT_EQ((n.*c.rule)(one, 1, 1, 1, 1), 0);
    EXPECT_EQ(n.nGauss(), 0u);
    EXPECT_EQ(n.learnCycle(one, 1, 1, 1, 1), 0);
    EXPECT_EQ(n.priv->cycle, 3 * GaussNet::CyclePeriod - 1);
}

TEST(GaussNetLearn, AdditiveWidthStepIsFloored)
{
    // t = -10: err = -10 - phi, and 1 + E (or 1 + 2E) is far below 0.
    for (Rule rule : {&GaussNet::learnSigma, &GaussNet::learnWtSig, &GaussNet::learnAll}) {
        for (bool single : {true, false}) {
            GaussNet n = unit_kernel(single);
            (n.*rule)(one, -10, 1, 1, 1);
            EXPECT_EQ(n.gauss(0).sigma[0], 1e-30);
        }
    }
    // The multiplicative step keeps the sign and is not floored.
    GaussNet n = unit_kernel(true);
    n.learnMulSig(one, -10, 1, 1, 1);
    const double err = -10 - phi;
    EXPECT_DOUBLE_EQ(n.gauss(0).sigma[0], std::exp(err * phi));
}

TEST(GaussNetLearn, NanWidthIsNotFloored)
{
    for (bool single : {true, false}) {
        GaussNet n = unit_kernel(single);
        n.gauss(0).sigma[0] = std::nan("");
        n.learnSigma(one, 1, 1, 1, 1);
        EXPECT_TRUE(std::isnan(n.gauss(0).sigma[0]));
    }
}

// With a weight of -0.0 the output is +0 and t = 0 gives err exactly 0.
// An additive step still writes -0.0 + 0 = +0.0 and floors a width at or
// below 0; learnMulSig writes nothing at all.
TEST(GaussNetLearn, MulSigWritesNothingOnAnExactFit)
{
    GaussNet n = unit_kernel(true);
    n.setWeight(0, -0.0);
    n.gauss(0).sigma[0] = -1;
    EXPECT_EQ(n.learnMulSig(one, 0, 1, 1, 1), 0);
    EXPECT_TRUE(std::signbit(n.weight(0)));
    EXPECT_EQ(n.gauss(0).sigma[0], -1);

    n.learnAll(one, 0, 1, 1, 1);
    EXPECT_FALSE(std::signbit(n.weight(0)));
    EXPECT_EQ(n.gauss(0).sigma[0], 1e-30);
}

TEST(GaussNetLearn, ZeroSingleWidthIsReportedOncePerKernelAndCall)
{
    const std::string message = "Gaussian : Pas d'\351cart-type\n";
    ASSERT_EQ(message[17], '\xE9');
    for (const RuleCase& c : workedExample) {
        SCOPED_TRACE(c.name);
        GaussNet n;
        n.init(1, 2, true);
        for (unsigned i = 0; i < 2; ++i) {
            n.gauss(i).center[0] = 0;
            n.gauss(i).sigma[0] = 0;
            n.setWeight(i, 0.5);
        }
        cerr_capture cerr;
        // The undivided squared distance 1 is the exponent: 2 * 0.5 * exp(-1).
        EXPECT_DOUBLE_EQ((n.*c.rule)(one, 0, 0, 0, 0), std::exp(-1.0));
        EXPECT_EQ(cerr.str(), message + message);
    }
}

TEST(GaussNetLearn, ZeroPerCoordinateWidthIsSilent)
{
    GaussNet n = unit_kernel(false);
    n.gauss(0).sigma[0] = 0;
    cerr_capture cerr;
    EXPECT_EQ(n.learnWeights(one, 0, 0, 0, 0), 0);  // exp(-inf)
    EXPECT_EQ(cerr.str(), "");
}

// Sets GaussNet::CyclePeriod for one test and restores it afterwards.
class CyclePeriodScope {
public:
    explicit CyclePeriodScope(unsigned p) : saved_(GaussNet::CyclePeriod)
    {
        GaussNet::CyclePeriod = p;
    }
    ~CyclePeriodScope() { GaussNet::CyclePeriod = saved_; }

private:
    unsigned saved_;
};

// Runs learnCycle on the unit kernel, reset before each call, and says which
// parameter moved: 'W' weight, 'C' centre, 'S' width.
std::string schedule(GaussNet& n, int calls)
{
    std::string steps;
    for (int i = 0; i < calls; ++i) {
        n.setWeight(0, 1);
        n.gauss(0).center[0] = 0;
        n.gauss(0).sigma[0] = 1;
        EXPECT_DOUBLE_EQ(n.learnCycle(one, 1, 1, 1, 1), phi);
        steps += n.weight(0) != 1 ? 'W' : n.gauss(0).center[0] != 0 ? 'C' : 'S';
    }
    return steps;
}

TEST(GaussNetLearn, CycleAlternatesBlocksOfThePeriod)
{
    CyclePeriodScope period(2);
    GaussNet n = unit_kernel(true);
    EXPECT_EQ(schedule(n, 12), "WSSCCWWSSCCW");
    EXPECT_EQ(n.priv->cycle, 0u);

    // A random initialiser starts the schedule again.
    n.randInitWeights(0, 0, 0, 1);
    EXPECT_EQ(schedule(n, 3), "WSS");

    // A counter above 3P - 1 gives width steps until it is below 2P.
    n.priv->cycle = 7;
    EXPECT_EQ(schedule(n, 6), "SSSSCC");
}

TEST(GaussNetLearn, CycleWithPeriodZeroStepsWidthsAndWrapsTheCounter)
{
    CyclePeriodScope period(0);
    GaussNet n = unit_kernel(true);
    EXPECT_EQ(schedule(n, 3), "SSS");
    EXPECT_EQ(n.priv->cycle, UINT_MAX - 2);
}

TEST(GaussNetLearn, MethodSlotCallsTheRule)
{
    GaussNet n = unit_kernel(true);
    EXPECT_DOUBLE_EQ((n.*n.learnMethod)(one, 1, 1, 1, 1), phi);
    expect_kernel(n, workedExample[5].single);
}

// Twelve single-width kernels, spread evenly over [0, 2 pi] with width 0.5
// and weight 0 (an error of up to 1 at the start), learn sin(x) from 64
// evenly spaced samples in 2000 sweeps of learnAll. The largest error on a
// grid four times finer than the samples is about 0.017 then, and still
// falling slowly; the bound 0.03 leaves room for rounding differences between
// builds, while a step of the wrong sign leaves the fit far off (0.06 for the
// centres, 1 for the widths). The exact factors are the worked example's job.
TEST(GaussNetLearn, LearnAllFitsASmoothCurve)
{
    const double twoPi = 2 * std::acos(-1.0);
    const unsigned kernels = 12;
    GaussNet n;
    n.init(1, kernels, true);
    for (unsigned i = 0; i < kernels; ++i) {
        n.gauss(i).center[0] = twoPi * i / (kernels - 1);
        n.gauss(i).sigma[0] = 0.5;
        n.setWeight(i, 0);
    }

    const int samples = 64;
    std::vector<double> x(1);
    for (int sweep = 0; sweep < 2000; ++sweep)
        for (int s = 0; s < samples; ++s) {
            x[0] = twoPi * s / (samples - 1);
            n.learnAll(x, std::sin(x[0]), 0.1, 0.01, 0.01);
        }

    double worst = 0;
    for (int s = 0; s <= 4 * samples; ++s) {
        x[0] = twoPi * s / (4 * samples);
        worst = std::max(worst, std::fabs(n.learnWeights(x, 0, 0, 0, 0) - std::sin(x[0])));
    }
    EXPECT_LT(worst, 0.03);
}

// A network of mixed kernels whose output is not a round number.
GaussNet mixed_network()
{
    GaussNet n;
    n.init(3, 5, true);
    n.gauss(2).init(3, false);
    n.gauss(4).init(3, false);
    for (unsigned i = 0; i < n.nGauss(); ++i) {
        Gaussian& g = n.gauss(i);
        for (unsigned k = 0; k < 3; ++k) {
            g.center[k] = std::sin(7.0 * i + k);
            g.sigma[g.singleSigma ? 0 : k] = 0.3 + 0.2 * i + 0.1 * k;
        }
        n.setWeight(i, std::cos(3.0 * i));
    }
    return n;
}

// eval gives, bit for bit, the output every rule returns, and changes nothing.
TEST(GaussNetLearn, EvalIsTheOutputOfEveryRule)
{
    const GaussNet n = mixed_network();
    const std::vector<double> inputs[] = {{0, 0, 0}, {0.3, -0.7, 1.1}, {5, 5, -5}};
    for (const std::vector<double>& x : inputs) {
        const double out = n.eval(x);
        for (const RuleCase& c : workedExample) {
            SCOPED_TRACE(c.name);
            GaussNet copy = n;
            const double learnt = (copy.*c.rule)(x, 0.25, 0.1, 0.1, 0.1);
            EXPECT_EQ(std::memcmp(&out, &learnt, sizeof out), 0) << out << " " << learnt;
        }
    }
    EXPECT_EQ(n.weight(0), 1);
    EXPECT_EQ(n.gauss(0).center[0], 0);
    EXPECT_EQ(GaussNet().eval({1, 2}), 0);
}

TEST(GaussNetLearn, EvalReportsAZeroSingleWidthAsTheRulesDo)
{
    GaussNet n = unit_kernel(true);
    n.gauss(0).sigma[0] = 0;
    cerr_capture cerr;
    EXPECT_DOUBLE_EQ(n.eval(one), std::exp(-1.0));
    EXPECT_EQ(cerr.str(), "Gaussian : Pas d'\351cart-type\n");
}

// Every width the additive step floors counts once; the other steps and a
// NaN width count nothing. A copy carries the count.
TEST(GaussNetLearn, FlooredWidthsAreCounted)
{
    struct Case {
        const char* what;
        Rule rule;
        bool single;
        double t;
        unsigned long floors;
    };
    const Case cases[] = {
        {"learnSigma single", &GaussNet::learnSigma, true, -10, 1},
        {"learnWtSig per coordinate", &GaussNet::learnWtSig, false, -10, 2},
        {"learnAll per coordinate", &GaussNet::learnAll, false, -10, 2},
        {"learnAll without a catch", &GaussNet::learnAll, false, 1, 0},
        {"learnMulSig has no floor", &GaussNet::learnMulSig, false, -10, 0},
        {"learnWeights", &GaussNet::learnWeights, true, -10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two coordinates at distance 1 from the centre: both widths of a
        // per-coordinate kernel fall below 0 when t is -10.
        GaussNet n;
        n.init(2, 1, c.single);
        n.gauss(0).center[0] = n.gauss(0).center[1] = 0;
        n.gauss(0).sigma[0] = 1;
        if (!c.single)
            n.gauss(0).sigma[1] = 1;
        EXPECT_EQ(n.sigmaFloorCount(), 0u);
        (n.*c.rule)({1, 1}, c.t, 1, 1, 1);
        EXPECT_EQ(n.sigmaFloorCount(), c.floors);
        // Floored widths leave no response, so no step: nothing more to catch.
        (n.*c.rule)({1, 1}, c.t, 1, 1, 1);
        EXPECT_EQ(n.sigmaFloorCount(), c.floors);
        EXPECT_EQ(GaussNet(n).sigmaFloorCount(), c.floors);
    }

    GaussNet nan_width = unit_kernel(true);
    nan_width.gauss(0).sigma[0] = std::nan("");
    nan_width.learnSigma(one, -10, 1, 1, 1);
    EXPECT_EQ(nan_width.sigmaFloorCount(), 0u);
}

}  // namespace
