// The activation and output functions: their values and derivatives against
// values derived by hand, one gradient step of each in both networks, the
// gradient of networks mixing them against finite differences, and the
// refusal of networks the library cannot compute or train.
#include <ruzoduvuz/functions.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "capture.h"
#include "files.h"
#include "fixed_seed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using network = net<double, double>;
using perceptron = mlp<double, double>;
using A = act_function;
using O = out_function;

TEST(Functions, ActivationsAgainstHandDerivedValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        A f;
        double s, b, want;
    } const cases[] = {
        {A::logistic, 0, 0, 0.5},
        {A::logistic, 1, 1, 0.88079707797788231},  // 1 / (1 + e^-2)
        {A::logistic, 800, 0, 1},
        {A::logistic, -800, 0, 0},
        {A::logistic_table, 1, 1, 0.88079707797788231},
        {A::identity, 2, 5, 2},  // the bias is ignored
        {A::identity_plus_bias, 2, 5, 7},
        {A::tanh, 0.5, 0.5, 0.76159415595576489},
        {A::tanh, 800, 0, 1},
        {A::tanh_half, 1, 1, 0.76159415595576489},    // tanh(2 / 2)
        {A::tanh_half, 20, 0, 0.99975321084802748},   // clipped at 9: tanh(4.5)
        {A::tanh_half, -30, 5, -0.99975321084802748},
        {A::tanh_half, 9, 0, 0.99975321084802748},
        {A::elliott, 1, 0, 0.5},
        {A::elliott, -2, -1, -0.75},
        {A::signum, 0, 5, -1},  // zero net input gives -1
        {A::signum, 0.1, -5, 1},
        {A::signum, -0.1, 0, -1},
        {A::signum0, 0, 5, 0},
        {A::signum0, 2, 0, 1},
        {A::signum0, -2, 0, -1},
        {A::step, 0, 3, 0},
        {A::step, 1e-300, 0, 1},
        {A::perceptron, 0.5, 0.5, 1},  // fires when s >= b
        {A::perceptron, 0.4, 0.5, 0},
        {A::exponential, 1, 1, 0.1353352832366127},  // e^(-2^2 / 2)
        {A::exponential, 0, 0, 1},
        {A::sinus, 5, 10, 0.99749498660405445},      // sin(1.5)
        {A::log_sym, 0, 0, 0},
        {A::log_sym, 1, 1, 0.38079707797788231},
        {A::exp_unit, 1, 1, 0.1353352832366127},     // e^-2
        {A::exp_unit, -800, 0, std::exp(700.0)},     // capped, not infinite
        {A::relu, -1, 0.5, 0},
        {A::relu, 1, 0.5, 1.5},
        {A::relu, 0, 0, 0},
        {A::leaky_relu, -1, 0, -0.01},
        {A::leaky_relu, 2, 0, 2},
        {A::softmax, 2, 1, 3},  // the net input, normalised later
    };
    for (const auto& c : cases) {
        const double got = activation(c.f, c.s, c.b);
        EXPECT_NE(got, inf) << short_name(c.f);
        EXPECT_DOUBLE_EQ(got, c.want) << short_name(c.f) << " s " << c.s << " b " << c.b;
    }
}

TEST(Functions, TanhThroughTheExponentialStaysWithinItsBound)
{
    for (double x = -20; x < 20; x += 0.00731) {
        EXPECT_NEAR(activation(A::tanh, x, 0), std::tanh(x), 3e-16) << x;
        EXPECT_EQ(std::signbit(activation(A::tanh, x, 0)), std::signbit(x)) << x;
    }
    EXPECT_EQ(activation(A::tanh, 0, 0), 0);
    EXPECT_NEAR(activation(A::tanh, 1e-300, 0), 1e-300, 3e-16);
}

TEST(Functions, DerivativesAgainstHandDerivedValues)
{
    struct {
        A f;
        double x, a, want;
    } const cases[] = {
        {A::logistic, 0, 0.25, 0.1875},
        {A::logistic_table, 0, 0.25, 0.1875},
        {A::identity, 5, 5, 1},
        {A::identity_plus_bias, 5, 5, 1},
        {A::tanh, 0, 0.5, 0.75},
        {A::tanh_half, 0, 0.5, 0.375},  // (1 - a^2) / 2
        {A::elliott, 0, -0.5, 0.25},
        {A::log_sym, 0, 0.25, 0.1875},
        {A::exponential, 2, 0.1353352832366127, -0.2706705664732254},
        {A::sinus, 10, 0.84, 0.054030230586813977},  // 0.1 cos(1), from x
        {A::exp_unit, 0, 0.3, -0.3},
        {A::relu, 0, 0, 0},
        {A::relu, 2, 2, 1},
        {A::leaky_relu, -1, -0.01, 0.01},
        {A::leaky_relu, 3, 3, 1},
        {A::softmax, 0, 0.3, 1},  // with cross-entropy
        {A::signum, 1, 1, 0},
        {A::step, 1, 1, 0},
        {A::kept, 1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(derivative(c.f, c.x, c.a), c.want) << int(c.f);
}

TEST(Functions, OutputsAgainstHandDerivedValues)
{
    struct {
        O f;
        double a, want;
    } const cases[] = {
        {O::identity, -3, -3},   {O::clip_01, -0.1, 0},     {O::clip_01, 1.5, 1},
        {O::clip_01, 0.3, 0.3},  {O::clip_01, 0, 0},        {O::clip_01, 1, 1},
        {O::clip_11, -2, -1},    {O::clip_11, 2, 1},        {O::clip_11, -0.5, -0.5},
        {O::threshold_05, 0.5, 1},  // exactly 0.5 gives 1
        {O::threshold_05, 0.49999999999999994, 0},
        {O::threshold_05, std::nan(""), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(output(c.f, c.a), c.want) << short_name(c.f) << " a " << c.a;
}

TEST(Functions, NamesGoBothWays)
{
    for (int k = 0; k < int(A::kept); ++k) {
        EXPECT_EQ(act_function_named(snns_name(A(k))), A(k)) << k;
        EXPECT_EQ(act_function_named(short_name(A(k))), A(k)) << k;
    }
    for (int k = 0; k < int(O::kept); ++k) {
        EXPECT_EQ(out_function_named(snns_name(O(k))), O(k)) << k;
        EXPECT_EQ(out_function_named(short_name(O(k))), O(k)) << k;
    }
    EXPECT_STREQ(snns_name(A::tanh_half), "Act_TanH_Xdiv2");
    EXPECT_STREQ(snns_name(A::exp_unit), "Act_Softmax");
    EXPECT_STREQ(snns_name(A::softmax), "Act_SoftmaxNorm");
    EXPECT_STREQ(snns_name(O::threshold_05), "Out_Threshold05");
    EXPECT_EQ(act_function_named("Act_Product"), A::kept);
    EXPECT_EQ(act_function_named("Out_Clip_01"), A::kept);
    EXPECT_EQ(act_function_named(nullptr), A::logistic);
    EXPECT_EQ(out_function_named(""), O::identity);
    EXPECT_EQ(snns_name(A::kept), nullptr);
}

TEST(Functions, UnitsHoldThemByNameOrEnumeration)
{
    unit<double> u("u", 1);
    EXPECT_EQ(u.act(), A::logistic);
    EXPECT_TRUE(u.default_functions());
    EXPECT_EQ(u.set_act_func(A::tanh), 0);
    EXPECT_STREQ(u.act_func(), "Act_TanH");
    EXPECT_EQ(u.set_act_func("Act_Elliott"), 0);
    EXPECT_EQ(u.act(), A::elliott);
    EXPECT_EQ(u.set_act_func("Act_Product"), 0);
    EXPECT_EQ(u.act(), A::kept);
    EXPECT_EQ(u.set_act_func(A::kept), 1);
    EXPECT_STREQ(u.act_func(), "Act_Product");
    EXPECT_EQ(u.set_out_func(O::clip_11), 0);
    EXPECT_EQ(u.out(), O::clip_11);
    EXPECT_STREQ(u.out_func(), "Out_Clip_11");
    EXPECT_EQ(u.set_act_func(A::logistic), 0);
    EXPECT_EQ(u.set_out_func("Out_Identity"), 0);
    EXPECT_EQ(u.act_func(), nullptr);
    EXPECT_TRUE(u.default_functions());
}

// ---- one gradient step ----

// Input unit 0, output unit 1 with one link of weight 0.6 from it.
template <class Network>
Network one_link(A f, O out, double bias)
{
    int sizes[] = {1, 1};
    Network n("one", 2, sizes);
    n.l()[0].le()[0].set_w(0.6);
    n.u()[1].set_bi(bias);
    n.u()[1].set_act_func(f);
    n.u()[1].set_out_func(out);
    return n;
}

// Each trainable activation as the test derives it: value of x = s + b (s
// given apart for the functions that treat the bias otherwise) and slope.
struct hand_function {
    A f;
    O out;
    double bias;
    std::function<double(double s, double b)> value;
    std::function<double(double x, double a)> slope;
};

double sigma(double x)
{
    return 1 / (1 + std::exp(-x));
}

const std::vector<hand_function>& hand_functions()
{
    static const std::vector<hand_function> all = {
        {A::logistic, O::identity, -0.2, [](double s, double b) { return sigma(s + b); },
         [](double, double a) { return a * (1 - a); }},
        {A::logistic_table, O::identity, -0.2, [](double s, double b) { return sigma(s + b); },
         [](double, double a) { return a * (1 - a); }},
        {A::identity, O::identity, -0.2, [](double s, double) { return s; },
         [](double, double) { return 1.0; }},
        {A::identity_plus_bias, O::clip_01, 0.9, [](double s, double b) { return s + b; },
         [](double, double) { return 1.0; }},  // a = 1.32 clipped to 1
        {A::tanh, O::identity, -0.2, [](double s, double b) { return std::tanh(s + b); },
         [](double, double a) { return 1 - a * a; }},
        {A::tanh, O::clip_01, -0.9, [](double s, double b) { return std::tanh(s + b); },
         [](double, double a) { return 1 - a * a; }},  // a < 0, o = 0: slope from a
        {A::tanh_half, O::identity, -0.2,
         [](double s, double b) { return std::tanh((s + b) / 2); },
         [](double, double a) { return (1 - a * a) / 2; }},
        {A::elliott, O::identity, -0.9,
         [](double s, double b) { return (s + b) / (1 + std::fabs(s + b)); },
         [](double, double a) { return (1 - std::fabs(a)) * (1 - std::fabs(a)); }},
        {A::exponential, O::identity, 0.3,
         [](double s, double b) { return std::exp(-(s + b) * (s + b) / 2); },
         [](double x, double a) { return -x * a; }},
        {A::exponential, O::clip_11, -0.9,
         [](double s, double b) { return std::exp(-(s + b) * (s + b) / 2); },
         [](double x, double a) { return -x * a; }},
        {A::sinus, O::identity, 0.3, [](double s, double b) { return std::sin(0.1 * (s + b)); },
         [](double x, double) { return 0.1 * std::cos(0.1 * x); }},
        {A::log_sym, O::identity, -0.2, [](double s, double b) { return sigma(s + b) - 0.5; },
         [](double, double a) { return 0.25 - a * a; }},
        {A::exp_unit, O::identity, -0.2, [](double s, double b) { return std::exp(-(s + b)); },
         [](double, double a) { return -a; }},
        {A::relu, O::identity, -0.2, [](double s, double b) { return std::max(s + b, 0.0); },
         [](double, double a) { return a > 0 ? 1.0 : 0.0; }},
        {A::relu, O::identity, -0.9, [](double s, double b) { return std::max(s + b, 0.0); },
         [](double, double a) { return a > 0 ? 1.0 : 0.0; }},
        {A::leaky_relu, O::identity, -0.9,
         [](double s, double b) { return s + b > 0 ? s + b : 0.01 * (s + b); },
         [](double, double a) { return a > 0 ? 1.0 : 0.01; }},
    };
    return all;
}

double hand_output(O out, double a)
{
    if (out == O::clip_01)
        return std::min(std::max(a, 0.0), 1.0);
    if (out == O::clip_11)
        return std::min(std::max(a, -1.0), 1.0);
    return a;
}

// One step of backprop on one pattern (input 0.7, target 0.3) against the
// step derived by hand; the perceptron's error term is 2 (t - o).
template <class Network>
void check_one_step(const hand_function& h, double factor)
{
    const double x = 0.7, t = 0.3, r = 0.5, w = 0.6;
    Network n = one_link<Network>(h.f, h.out, h.bias);
    pat<double> p("p", 0, 1, 1);
    p.add(&x, &t);
    const double s = w * x;
    const double a = h.value(s, h.bias);
    const double o = hand_output(h.out, a);
    const double c = factor * (t - o) * r * h.slope(s + h.bias, a);
    const fixed_seed_source seed;
    double err = 0;
    ASSERT_EQ(n.backprop(p, 1, r, 0, &err), 0) << short_name(h.f);
    EXPECT_NEAR(err, std::fabs(t - o), 1e-15) << short_name(h.f);
    EXPECT_NEAR(n.l()[0].le()[0].w(), w + c * x, 1e-15) << short_name(h.f) << " " << h.bias;
    EXPECT_NEAR(n.u()[1].bi(), h.bias + c, 1e-15) << short_name(h.f) << " " << h.bias;
}

TEST(FunctionTraining, OneStepOfEachTrainableFunctionAsDerivedByHand)
{
    for (const hand_function& h : hand_functions()) {
        check_one_step<network>(h, 1);
        check_one_step<perceptron>(h, 2);
    }
}

TEST(FunctionTraining, GradientStepReturnsTheTargetsDerivative)
{
    for (const hand_function& h : hand_functions()) {
        network n = one_link<network>(h.f, h.out, h.bias);
        n.u()[0].set_o(0.7);
        ASSERT_EQ(n.prop(), 0);
        const double s = 0.6 * 0.7;
        const double want = h.slope(s + h.bias, h.value(s, h.bias));
        EXPECT_DOUBLE_EQ(n.learn_p(0, 0.1, 0.5), want) << short_name(h.f);
    }
}

// ---- the gradient of a 2-3-2 network against finite differences ----

struct mixed_case {
    const char* what;
    O input_out;
    A hidden[3];
    O hidden_out;
    A outputs[2];
    bool cross_entropy;
};

const mixed_case mixed_cases[] = {
    {"tanh, elliott, sinus; identity, log_sym",
     O::clip_11,
     {A::tanh, A::elliott, A::sinus},
     O::identity,
     {A::identity, A::log_sym},
     false},
    {"tanh_half, exp_unit, logistic_table; identity_plus_bias, logistic",
     O::identity,
     {A::tanh_half, A::exp_unit, A::logistic_table},
     O::clip_11,
     {A::identity_plus_bias, A::logistic},
     false},
    {"relu, leaky_relu, exponential; softmax",
     O::identity,
     {A::relu, A::leaky_relu, A::exponential},
     O::identity,
     {A::softmax, A::softmax},
     true},
};

const double mixed_input[2] = {0.4, -0.3};
const double mixed_target[2] = {0.2, 0.8};

template <class Network>
Network mixed_network(const mixed_case& c)
{
    int sizes[] = {2, 3, 2};
    Network n("mixed", 3, sizes);
    n.u()[0].set_out_func(c.input_out);
    for (int h = 0; h < 3; ++h) {
        n.u()[2 + h].set_act_func(c.hidden[h]);
        n.u()[2 + h].set_out_func(c.hidden_out);
    }
    for (int o = 0; o < 2; ++o)
        n.u()[5 + o].set_act_func(c.outputs[o]);
    // Weights and biases away from every kink (relu at 0, the clips at +-1).
    int i = 0;
    for (int k = 0; k < n.nac(); ++k) {
        for (int j = 0; j < n.l()[k].nl(); ++j)
            n.l()[k].le()[j].set_w(std::sin(1.7 * ++i) * 0.9);
        n.u()[n.l()[k].ta()].set_bi(std::cos(2.3 * ++i) * 0.5);
    }
    return n;
}

// Half the squared error, or the cross-entropy, of the network on the pattern.
template <class Network>
double loss(Network& n, const pat<double>& p, bool cross_entropy)
{
    EXPECT_EQ(n.prop(p, 0), 0);
    double l = 0;
    for (int o = 0; o < 2; ++o) {
        const double y = n.u()[5 + o].o();
        const double t = mixed_target[o];
        l += cross_entropy ? -t * std::log(y) : 0.5 * (t - y) * (t - y);
    }
    return l;
}

template <class Network>
void check_gradient(const mixed_case& c, double factor)
{
    pat<double> p("p", 0, 2, 2);
    p.add(mixed_input, mixed_target);
    Network n = mixed_network<Network>(c);
    const double r = 1e-7, h = 1e-6;
    Network stepped = n;
    const fixed_seed_source seed;
    ASSERT_EQ(stepped.backprop(p, 1, r, 0, nullptr), 0) << c.what;
    for (int k = 0; k < n.nac(); ++k) {
        const int t = n.l()[k].ta();
        // j = -1 is the target's bias; Act_Identity ignores it (training
        // still moves it, as the simulator's rules do).
        const int from = n.u()[t].act() == A::identity ? 0 : -1;
        for (int j = from; j < n.l()[k].nl(); ++j) {
            auto get = [&](Network& m) {
                return j < 0 ? m.u()[t].bi() : m.l()[k].le()[j].w();
            };
            auto set = [&](Network& m, double v) {
                if (j < 0)
                    m.u()[t].set_bi(v);
                else
                    m.l()[k].le()[j].set_w(v);
            };
            Network up = n, down = n;
            set(up, get(n) + h);
            set(down, get(n) - h);
            const double slope =
                (loss(up, p, c.cross_entropy) - loss(down, p, c.cross_entropy)) / (2 * h);
            const double step = (get(stepped) - get(n)) / r;
            EXPECT_NEAR(step, -factor * slope, 1e-5)
                << c.what << ": list " << k << " element " << j;
        }
    }
}

TEST(FunctionTraining, GradientOfMixedNetworksMatchesFiniteDifferences)
{
    for (const mixed_case& c : mixed_cases) {
        check_gradient<network>(c, 1);
        // The perceptron doubles the squared error's term, not cross-entropy's.
        check_gradient<perceptron>(c, c.cross_entropy ? 1 : 2);
    }
}

// ---- forward passes ----

TEST(FunctionPasses, SoftmaxNormalisesTheOutputsThatCarryIt)
{
    for (bool layered : {false, true}) {
        int sizes[] = {1, 3};
        perceptron m("s", 2, sizes);
        network g("s", 2, sizes);
        network& n = layered ? m : g;
        const double bias[] = {0.5, -1, 800};  // a large one must not overflow
        for (int k = 0; k < 3; ++k) {
            n.u()[1 + k].set_act_func(A::softmax);
            n.u()[1 + k].set_bi(bias[k]);
            n.l()[k].le()[0].set_w(k + 1);
        }
        n.u()[3].set_act_func(A::identity);  // outside the softmax: 2 x 1
        n.u()[0].set_o(1);
        ASSERT_EQ(n.prop(), 0);
        const double e0 = std::exp(1.5), e1 = std::exp(1.0);
        EXPECT_DOUBLE_EQ(n.u()[1].o(), e0 / (e0 + e1));
        EXPECT_DOUBLE_EQ(n.u()[2].o(), e1 / (e0 + e1));
        EXPECT_EQ(n.u()[3].o(), 3);
        n.u()[3].set_act_func(A::softmax);
        ASSERT_EQ(n.prop(), 0);
        EXPECT_EQ(n.u()[3].o(), 1);
        EXPECT_EQ(n.u()[1].o() + n.u()[2].o(), 0);
    }
}

TEST(FunctionPasses, InputUnitsApplyTheirOutputFunction)
{
    const double in[2] = {2, -3}, out[1] = {0};
    pat<double> p("p", 0, 2, 1);
    p.add(in, out);
    for (bool layered : {false, true}) {
        int sizes[] = {2, 1};
        perceptron m("i", 2, sizes);
        network g("i", 2, sizes);
        network& n = layered ? m : g;
        n.u()[0].set_out_func(O::clip_01);
        n.u()[1].set_out_func(O::clip_11);
        n.u()[2].set_act_func(A::identity);
        n.l()[0].le()[0].set_w(1);
        n.l()[0].le()[1].set_w(10);
        ASSERT_EQ(n.prop(p, 0), 0);
        EXPECT_EQ(n.u()[0].o(), 1);
        EXPECT_EQ(n.u()[1].o(), -1);
        EXPECT_EQ(n.u()[2].o(), -9);
        double row = 0;
        ASSERT_EQ(n.prop_all(p, &row), 0);
        EXPECT_EQ(row, -9);
    }
}

// prop_all gives, to the bit, what prop(p, i) gives, for networks mixing
// functions, blocks of patterns with a partial last one, and several threads.
template <class Network>
void check_whole_base(const mixed_case& c)
{
    Network n = mixed_network<Network>(c);
    pat<double> p("p", 0, 2, 2);
    for (int q = 0; q < 11; ++q) {
        const double in[2] = {std::sin(q * 0.9) * 3, std::cos(q * 1.3) * 2};
        p.add(in, mixed_target);
    }
    for (int threads : {1, 3}) {
        std::vector<double> rows(22);
        ASSERT_EQ(n.prop_all(p, rows.data(), threads), 0) << c.what;
        std::vector<double> flat;
        for (int q = 0; q < 11; ++q)
            flat.insert(flat.end(), p.vi()[q], p.vi()[q] + 2);
        std::vector<double> from_array(22);
        ASSERT_EQ(n.prop_all(flat.data(), 11, 2, from_array.data(), threads), 0);
        for (int q = 0; q < 11; ++q) {
            ASSERT_EQ(n.prop(p, q), 0);
            for (int o = 0; o < 2; ++o) {
                EXPECT_EQ(rows[q * 2 + o], n.u()[5 + o].o()) << c.what << " pattern " << q;
                EXPECT_EQ(from_array[q * 2 + o], n.u()[5 + o].o()) << c.what << " pattern " << q;
            }
        }
    }
}

TEST(FunctionPasses, WholeBaseEvaluationGivesPropsBits)
{
    for (const mixed_case& c : mixed_cases) {
        check_whole_base<network>(c);
        check_whole_base<perceptron>(c);
    }
}

// ---- refusals ----

// Units 2 and 3 of the 2-3-1 perceptron given name, weights 0.25.
template <class Network>
Network with_hidden_function(const char* name)
{
    int sizes[] = {2, 3, 1};
    Network n("r", 3, sizes);
    for (int k = 0; k < n.nac(); ++k)
        for (int j = 0; j < n.l()[k].nl(); ++j)
            n.l()[k].le()[j].set_w(0.25);
    n.u()[2].set_act_func(name);
    n.u()[3].set_act_func(name);
    n.u()[5].set_o(0.125);
    return n;
}

std::vector<double> weights(const network& n)
{
    std::vector<double> w;
    for (int k = 0; k < n.nac(); ++k) {
        w.push_back(n.u()[n.l()[k].ta()].bi());
        for (int j = 0; j < n.l()[k].nl(); ++j)
            w.push_back(n.l()[k].le()[j].w());
    }
    return w;
}

template <class Network>
void check_not_computed()
{
    const char message[] = "Fonction Act_Product non calculee par la bibliotheque, neurones : 2-3.\n";
    Network n = with_hidden_function<Network>("Act_Product");
    const double in[2] = {1, 1}, out[1] = {1};
    pat<double> p("p", 0, 2, 1);
    p.add(in, out);
    {
        cout_capture text;
        EXPECT_EQ(n.prop(), 1);
        EXPECT_EQ(text.str(), message);
    }
    {
        cout_capture text;
        EXPECT_EQ(n.prop(p, 0), 1);
        EXPECT_EQ(text.str(), message);
        EXPECT_EQ(n.u()[5].o(), 0.125);  // nothing computed
    }
    {
        cout_capture text;
        double row = -1;
        EXPECT_EQ(n.prop_all(p, &row), 1);
        EXPECT_EQ(n.prop_all(in, 1, 2, &row), 1);
        EXPECT_EQ(row, -1);
        net_score<double> s{7, 7, 7};
        EXPECT_EQ(n.score(p, s), 1);
        EXPECT_EQ(s.mse, 7);
        EXPECT_EQ(text.str(), std::string(message) + message + message);
    }
    {
        const std::vector<double> before = weights(n);
        cout_capture text;
        double err = -1;
        EXPECT_EQ(n.backprop(p, 3, 0.5, 0, &err), 1);
        EXPECT_EQ(text.str(), message);
        EXPECT_EQ(err, -1);
        EXPECT_EQ(weights(n), before);
    }
}

TEST(FunctionRefusal, FunctionsNotComputedAreRefusedByEveryPass)
{
    check_not_computed<network>();
    check_not_computed<perceptron>();
}

TEST(FunctionRefusal, KeptFunctionsOnlyCountWhereTheyWouldBeComputed)
{
    network n = with_hidden_function<network>("Act_Logistic");
    n.u()[0].set_act_func("Act_Product");  // an input's activation is never computed
    EXPECT_EQ(n.prop(), 0);
    n.u()[1].set_out_func("Out_Whatever");  // its output function is
    cout_capture text;
    EXPECT_EQ(n.prop(), 1);
    EXPECT_EQ(text.str(), "Fonction Out_Whatever non calculee par la bibliotheque, neurones : 1.\n");
}

template <class Network>
void check_not_trainable()
{
    Network n = with_hidden_function<Network>("Act_StepFunc");
    n.u()[5].set_out_func(O::threshold_05);
    const double in[2] = {1, 1}, out[1] = {1};
    pat<double> p("p", 0, 2, 1);
    p.add(in, out);
    ASSERT_EQ(n.prop(p, 0), 0);
    EXPECT_EQ(n.u()[2].o(), 1);  // s = 0.5 > 0
    EXPECT_EQ(n.u()[5].o(), 1);  // logistic(3 x 0.25 x ...) >= 0.5
    const std::vector<double> before = weights(n);
    cout_capture text;
    EXPECT_EQ(n.backprop(p, 3, 0.5, 0, nullptr), 1);
    EXPECT_EQ(text.str(),
              "Fonction Act_StepFunc sans derivee : apprentissage impossible, neurones : 2-3.\n"
              "Fonction Out_Threshold05 sans derivee : apprentissage impossible, neurones : 5.\n");
    EXPECT_EQ(weights(n), before);
}

TEST(FunctionRefusal, StepsAndThresholdsAreComputedButNotTrained)
{
    check_not_trainable<network>();
    check_not_trainable<perceptron>();
    perceptron m = with_hidden_function<perceptron>("Act_Signum");
    ASSERT_EQ(m.prop(), 0);
    const std::vector<double> before = weights(m);
    double t = 1;
    cout_capture text;
    EXPECT_EQ(m.backprop(&t, 0.5), -1);
    EXPECT_EQ(weights(m), before);
}

TEST(FunctionRefusal, SoftmaxOffTheOutputsIsRefused)
{
    perceptron m = with_hidden_function<perceptron>("Act_SoftmaxNorm");
    cout_capture text;
    EXPECT_EQ(m.prop(), 1);
    EXPECT_EQ(text.str(), "Fonction Act_SoftmaxNorm hors des sorties qui ne nourrissent aucun "
                          "neurone, neurones : 2-3.\n");
}

TEST(FunctionLayers, PerceptronLayersTakeTheirFunctionsInOneCall)
{
    int sizes[] = {2, 3, 2, 1};
    perceptron m("l", 4, sizes, A::tanh, A::identity);
    for (int u = 0; u < 2; ++u)
        EXPECT_EQ(m.u()[u].act(), A::logistic) << u;
    for (int u = 2; u < 7; ++u)
        EXPECT_EQ(m.u()[u].act(), A::tanh) << u;
    EXPECT_EQ(m.u()[7].act(), A::identity);
    EXPECT_EQ(m.set_layer_functions(2, A::relu, O::clip_11), 0);
    EXPECT_EQ(m.u()[5].act(), A::relu);
    EXPECT_EQ(m.u()[6].out(), O::clip_11);
    EXPECT_EQ(m.u()[4].act(), A::tanh);
    cout_capture text;
    EXPECT_EQ(m.set_layer_functions(0, A::relu), 1);
    EXPECT_EQ(m.set_layer_functions(4, A::relu), 1);
    EXPECT_EQ(m.set_layer_functions(1, A::kept), 1);
    EXPECT_EQ(text.str(), "Pas de couche 0!\nPas de couche 4!\n");
    EXPECT_EQ(m.set_functions(A::elliott, A::softmax), 0);
    EXPECT_EQ(m.u()[5].act(), A::elliott);
    EXPECT_EQ(m.u()[5].out(), O::identity);
    EXPECT_EQ(m.u()[7].act(), A::softmax);
    std::ostringstream saved;
    ASSERT_EQ(m.save(saved), 0);
    EXPECT_NE(saved.str().find("|  1, 0, 0 | Act_Elliott ||\n"), std::string::npos);
    EXPECT_NE(saved.str().find("|  3, 0, 0 | Act_SoftmaxNorm ||\n"), std::string::npos);
}

// ---- files ----

// A file in the simulator's layout: loaded quietly, saved with its
// functions (the names come back with the reader's leading blank, the
// numbers in save's own form), and computed as its functions say.
template <class Network>
void check_file(const char* name, const double* in, const std::vector<double>& want)
{
    const std::string path = std::string(RUZODUVUZ_FIXTURES "/") + name + ".net";
    Network n;
    {
        std::ifstream file(path);
        cout_capture text;
        ASSERT_EQ(n.load(file), 0) << name;
        EXPECT_EQ(text.str(), "") << name;
    }
    std::ostringstream saved;
    ASSERT_EQ(n.save(saved), 0);
    EXPECT_EQ(saved.str(), read_file(std::string(RUZODUVUZ_FIXTURES "/") + name + "_saved.net"))
        << name;
    const double targets[3] = {0, 0, 0};
    pat<double> p("p", 0, 2, n.no());
    p.add(in, targets);
    ASSERT_EQ(n.prop(p, 0), 0) << name;
    for (int o = 0; o < n.no(); ++o)
        EXPECT_DOUBLE_EQ(n.u()[n.fo() + o].o(), want[o]) << name << " output " << o;
}

TEST(FunctionFiles, TanhHiddenIdentityOutputsAreComputedAndSaved)
{
    const double in[2] = {2, 0.5};  // the first input clipped to 1
    const double h1 = std::tanh(-1.25 + 0.25 + 0.375), h2 = std::tanh(1.25 + 0.125 - 0.25);
    const double h3 = 1 - 1;  // Act_Identity ignores the bias
    const std::vector<double> want = {0.75 * h1 - 0.25 * h2 - 1.25 * h3,
                                      -0.5 * h1 + 1.25 * h2 + 0.25 * h3 + 0.375};
    check_file<network>("snns_tanh_identity", in, want);
    check_file<perceptron>("snns_tanh_identity", in, want);
}

TEST(FunctionFiles, TheLibrarysOwnFunctionsAreComputedAndSaved)
{
    const double in[2] = {1, -2};
    // hid1 = relu(-1.125) = 0; hid2 = leaky_relu(1.25) clipped to 1.
    const double e[3] = {std::exp(1.0), std::exp(0.5), std::exp(-0.875)};
    const double sum = e[0] + e[1] + e[2];
    const std::vector<double> want = {e[0] / sum, e[1] / sum, e[2] / sum};
    check_file<network>("snns_own_functions", in, want);
    check_file<perceptron>("snns_own_functions", in, want);
}

TEST(FunctionFiles, KeptFunctionsWarnAtLoadAndAreWrittenBack)
{
    std::string text = read_file(RUZODUVUZ_FIXTURES "/snns_tanh_identity.net");
    const auto at = text.find("Act_IdentityPlusBias");
    text.replace(at, 20, "Act_Product         ");
    const auto table = text.find("Act_TanH");
    text.replace(table, 8, "Act_LogisticTbl");
    std::istringstream file(text);
    network n;
    cout_capture out;
    ASSERT_EQ(n.load(file), 0);
    EXPECT_EQ(out.str(),
              "Attention : Act_LogisticTbl calculee comme Act_Logistic, unites du fichier : 3-4.\n"
              "Attention : Act_Product gardee mais non calculee, unites du fichier : 7.\n");
    EXPECT_STREQ(n.act_func(6), "Act_Product");
    std::ostringstream saved;
    ASSERT_EQ(n.save(saved), 0);
    EXPECT_NE(saved.str().find("| Act_Product |"), std::string::npos);
    EXPECT_NE(saved.str().find("| Act_LogisticTbl |"), std::string::npos);
}

}  // namespace
