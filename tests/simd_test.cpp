// The choice of vector instructions for the inner loops, and the results of
// every level agreeing bit for bit.
#include <ruzoduvuz/gaussian.h>
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/random.h>
#include <ruzoduvuz/simd.h>

#include "fixed_seed.h"
#include "util/simd_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using ruzoduvuz::choose_simd_level;

constexpr simd_level baseline = simd_level::baseline;
constexpr simd_level avx2 = simd_level::avx2;
constexpr simd_level avx512 = simd_level::avx512;

TEST(SimdChoice, RequestsAreLoweredToWhatTheProcessorHas)
{
    // Here known is the value choose_simd_level must leave in its third argument, which tells
    // whether the request named a level.
    struct row {
        const char* request;
        simd_level widest, expected;
        bool known;
    };
    // A null request is no error: the widest level serves and known is true. Names match exactly,
    // so capitals or a trailing blank make a request unknown. A known level above the widest is
    // lowered and still counts as known.
    const row rows[] = {
        {nullptr, avx512, avx512, true},   {"", avx2, avx2, true},
        {"baseline", avx512, baseline, true}, {"avx2", avx512, avx2, true},
        {"avx512", avx512, avx512, true},  {"avx2", avx2, avx2, true},
        // A processor without AVX-512 runs a forced avx512 at its widest.
        {"avx512", avx2, avx2, true},      {"avx512", baseline, baseline, true},
        {"avx2", baseline, baseline, true},
        // Anything else is not a level: the widest one serves.
        {"AVX2", avx2, avx2, false},       {"sse2", avx512, avx512, false},
        {"avx2 ", avx512, avx512, false},
    };
    for (const row& r : rows) {
        // Starting from the opposite of the expected value makes the check on known fail if the
        // call leaves it unwritten.
        bool known = !r.known;
        EXPECT_EQ(choose_simd_level(r.request, r.widest, known), r.expected)
            << (r.request ? r.request : "(null)") << " on " << simd_level_name(r.widest);
        EXPECT_EQ(known, r.known) << (r.request ? r.request : "(null)");
    }
}

TEST(SimdChoice, Names)
{
    EXPECT_STREQ(simd_level_name(baseline), "baseline");
    EXPECT_STREQ(simd_level_name(avx2), "avx2");
    EXPECT_STREQ(simd_level_name(avx512), "avx512");
    // A scoped enumeration can hold any value of its underlying type, so 7 is a valid argument
    // although no enumerator has it.
    EXPECT_STREQ(simd_level_name(static_cast<simd_level>(7)), "?");
}

// Restores the level in use when a test ends.
struct level_kept {
    // The level is taken at construction and put back by the destructor, which also runs when a
    // failed ASSERT_ leaves the test early.
    simd_level before = simd_level_in_use();
    ~level_kept() { set_simd_level(before); }
};

TEST(SimdLevel, SetAcceptsSupportedLevelsOnly)
{
    const level_kept kept;
    const simd_level widest = widest_simd_level();
    for (simd_level level : {baseline, avx2, avx512}) {
        // Going back to baseline first shows what a refused request leaves in use. Where avx2 is
        // the widest, asking for avx512 must return false and leave baseline, not the avx2 of the
        // previous round.
        ASSERT_TRUE(set_simd_level(baseline));
        EXPECT_EQ(set_simd_level(level), level <= widest) << simd_level_name(level);
        EXPECT_EQ(simd_level_in_use(), level <= widest ? level : baseline)
            << simd_level_name(level);
    }
    const simd_level before = simd_level_in_use();
    EXPECT_FALSE(set_simd_level(static_cast<simd_level>(7)));
    EXPECT_EQ(simd_level_in_use(), before);
}

// The environment variable is read once, at the first need: each case runs
// in a fresh process, which ends with the level it chose as its status.
class SimdEnvironment : public testing::Test {
protected:
    // The threadsafe style executes the test program anew for each death test. A plain fork would
    // inherit a level this process had already chosen, and the variable would no longer be read.
    // GoogleTest restores its flags after each test.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Status 0 when the level chosen is the one expected, as the fresh process
// itself sees the processor (under an emulator it may see another one than
// the process that started it).
[[noreturn]] void exit_unless_level(bool widest_expected)
{
    const simd_level expected = widest_expected ? widest_simd_level() : baseline;
    std::exit(simd_level_in_use() == expected ? 0 : 1);
}

TEST_F(SimdEnvironment, ForcesALevel)
{
    setenv("RUZODUVUZ_SIMD", "baseline", 1);
    // The pattern ^$ demands an empty error stream: a known level is taken without a message.
    EXPECT_EXIT(exit_unless_level(false), testing::ExitedWithCode(0), "^$");
    // Whatever the processor, avx512 comes out as the widest level, since a level it lacks is
    // lowered. This too must happen silently.
    setenv("RUZODUVUZ_SIMD", "avx512", 1);
    EXPECT_EXIT(exit_unless_level(true), testing::ExitedWithCode(0), "^$");
    unsetenv("RUZODUVUZ_SIMD");
}

TEST_F(SimdEnvironment, AnUnknownValueIsReportedAndIgnored)
{
    setenv("RUZODUVUZ_SIMD", "sse9", 1);
    // The retained level depends on the processor, so the pattern admits all three names; the exit
    // status checks which one was really chosen. Groups and alternation are not part of
    // GoogleTest's simple pattern syntax.
    EXPECT_EXIT(exit_unless_level(true), testing::ExitedWithCode(0),
                "^RUZODUVUZ_SIMD : niveau inconnu \"sse9\", niveau retenu : "
                "(baseline|avx2|avx512)\n$");
    unsetenv("RUZODUVUZ_SIMD");
}

// What a run leaves behind, as the bytes of its doubles.
using bytes = std::vector<unsigned char>;

// Comparing bytes is stricter than comparing doubles: 0.0 and -0.0 differ here, while a NaN equals
// another with the same bits.
void append(bytes& b, double x)
{
    unsigned char raw[sizeof x];
    std::memcpy(raw, &x, sizeof x);
    b.insert(b.end(), raw, raw + sizeof x);
}

void append_network(bytes& b, const net<double, double>& n)
{
    for (int i = 0; i < n.nu(); ++i) {
        append(b, n.u()[i].o());
        append(b, n.u()[i].bi());
    }
    for (int k = 0; k < n.nac(); ++k)
        for (int j = 0; j < n.l()[k].nl(); ++j)
            append(b, n.l()[k].le()[j].w());
}

// Widths that are no multiple of any vector's length, so that every loop
// has its vector part and its remainder.
constexpr int n_in = 21, n_hidden = 13, n_out = 6, n_patterns = 9;

pat<double> make_base()
{
    pat<double> p("base", 0, n_in, n_out);
    for (int q = 0; q < n_patterns; ++q) {
        double in[n_in], out[n_out];
        // Inputs run from -0.4 to 0.6 in tenths: for q = 2 and i = 3, 23 % 11 = 1 gives -0.3.
        for (int i = 0; i < n_in; ++i)
            in[i] = ((q * 7 + i * 3) % 11) / 10.0 - 0.4;
        for (int o = 0; o < n_out; ++o)
            out[o] = (q + o) % 3 == 0 ? 0.9 : 0.1;
        p.add(in, out);
    }
    return p;
}

// Gives the units of a 21-13-6 network a mix of functions: the first input
// clipped, the hidden units in turn every kind of derivative, the outputs a
// softmax over three of them, the identity and the log_sym.
void give_functions(net<double, double>& n)
{
    const act_function hidden[] = {act_function::tanh,        act_function::elliott,
                                   act_function::leaky_relu,  act_function::sinus,
                                   act_function::exponential, act_function::logistic,
                                   act_function::tanh_half,   act_function::relu};
    const act_function outputs[] = {act_function::softmax, act_function::identity,
                                    act_function::log_sym};
    n.u()[0].set_out_func(out_function::clip_01);
    for (int h = 0; h < n_hidden; ++h)
        n.u()[n_in + h].set_act_func(hidden[h % 8]);
    for (int o = 0; o < n_out; ++o)
        n.u()[n_in + n_hidden + o].set_act_func(outputs[o % 3]);
}

template <class Network>
bytes train_and_evaluate(void (*functions)(net<double, double>&) = nullptr, double rate = 0.3)
{
    const fixed_seed_source seed;
    int sizes[] = {n_in, n_hidden, n_out};
    Network n("n", 3, sizes);
    if (functions)
        functions(n);
    n.rand_w(-0.5, 0.5);
    const pat<double> p = make_base();
    double err = 0;
    EXPECT_EQ(n.backprop(p, 4, rate, 0, &err), 0);
    EXPECT_FALSE(std::isnan(err));
    bytes b;
    append(b, err);
    for (int q = 0; q < n_patterns; ++q) {
        EXPECT_EQ(n.prop(p, q), 0);
        append_network(b, n);
    }
    std::vector<double> outputs(n_patterns * n_out);
    EXPECT_EQ(n.prop_all(p, outputs.data()), 0);
    for (double o : outputs)
        append(b, o);
    for (int k = n.nac() - 1; k >= 0; --k)
        append(b, n.learn_p(k, 0.25, 0.1));
    append_network(b, n);
    return b;
}

bytes perceptron_run()
{
    bytes b = train_and_evaluate<mlp<double, double>>();
    // The one-pattern step, as a caller's loop makes it.
    const fixed_seed_source seed;
    int sizes[] = {n_in, n_hidden, n_out};
    mlp<double, double> m("m", 3, sizes);
    m.rand_w(-0.5, 0.5);
    const pat<double> p = make_base();
    for (int q = 0; q < n_patterns; ++q) {
        // Only the targets go to this form of backprop, so prop must first have put the pattern's
        // inputs and outputs into the network.
        m.prop(p, q);
        append(b, m.backprop(p.vo()[q], 0.2));
    }
    append_network(b, m);
    return b;
}

bytes kohonen_run()
{
    Kohonen map(2, 19);
    map.CreateUniformVC(6, -1, 1);
    // Code vectors of their own rather than ran1's, whose draws go on.
    int i = 0;
    // The counter runs on from one vector to the next, so they do not all start alike. Components
    // lie in [-1, 1]: 0 gives -1 and 1 gives 37 / 50 - 1 = -0.26.
    for (VectCode* v : map.VectCodes)
        for (double& c : v->Vect)
            c = ((i++ * 37) % 101) / 50.0 - 1;
    map.LearnRay = 5;
    map.LearnFactor = 0.3;
    map.DensityRay = 3;
    bytes b;
    std::vector<double> x(19);
    // The samples repeat after 13 steps, so 40 steps present each of them at least three times.
    for (int s = 0; s < 40; ++s) {
        for (int j = 0; j < 19; ++j)
            x[j] = ((s * 5 + j * 7) % 13) / 6.0 - 1;
        append(b, map.Learn(&x));
        append(b, map.WinnerDist);
        append(b, map.Density(&x));
    }
    for (const VectCode* v : map.VectCodes)
        for (double c : v->Vect)
            append(b, c);
    return b;
}

bytes gauss_run()
{
    bytes b;
    for (bool single : {false, true}) {
        // Seeding inside the loop gives both variants the same rand() sequence, whatever ran
        // before.
        std::srand(17);
        GaussNet g;
        g.init(11, 10, single);
        g.randInitAll(1.0, 0.5, 1.5, 0.2);
        std::vector<double> x(11);
        using rule = double (GaussNet::*)(const std::vector<double>&, double, double, double,
                                          double);
        const rule rules[] = {&GaussNet::learnAll, &GaussNet::learnMulSig, &GaussNet::learnWtSig,
                              &GaussNet::learnCenters, &GaussNet::learnCycle};
        // Inputs repeat every 3 steps and rules every 5, so 30 steps apply each rule to each input
        // twice.
        for (int s = 0; s < 30; ++s) {
            for (int k = 0; k < 11; ++k)
                x[k] = ((s * 3 + k * 5) % 9) / 4.0 - 1;
            append(b, (g.*rules[s % 5])(x, 0.5, 0.05, 0.02, 0.01));
        }
        append(b, static_cast<double>(g.sigmaFloorCount()));
        for (unsigned i = 0; i < g.nGauss(); ++i) {
            const Gaussian& k = g.gauss(i);
            append(b, g.weight(i));
            for (unsigned d = 0; d < 11; ++d)
                append(b, k.center[d]);
            // With a single sigma per Gaussian only the first element is read; otherwise there is
            // one per dimension.
            for (unsigned d = 0; d < (single ? 1u : 11u); ++d)
                append(b, k.sigma[d]);
        }
    }
    return b;
}

struct model_run {
    const char* name;
    // Each run is called twice in one process, so it must build its model afresh and set its own
    // starting values; anything carried over would look like a difference between levels.
    std::function<bytes()> run;
};

const model_run runs[] = {
    {"perceptron", perceptron_run},
    {"generic network", [] { return train_and_evaluate<net<double, double>>(); }},
    {"perceptron with functions",
     [] { return train_and_evaluate<mlp<double, double>>(give_functions, 0.05); }},
    {"generic network with functions",
     [] { return train_and_evaluate<net<double, double>>(give_functions, 0.05); }},
    {"Kohonen map", kohonen_run},
    {"Gaussian network", gauss_run},
};

class CrossLevel : public testing::TestWithParam<simd_level> {};

TEST_P(CrossLevel, SameBytesAsTheBaseline)
{
    const simd_level level = GetParam();
    if (level > widest_simd_level())
        GTEST_SKIP() << "this processor lacks " << simd_level_name(level)
                     << "; forced, that level runs as " << simd_level_name(widest_simd_level());
    const level_kept kept;
    for (const model_run& r : runs) {
        // The reference is computed on the spot rather than stored, so it does not depend on the
        // platform's mathematical library.
        ASSERT_TRUE(set_simd_level(baseline));
        const bytes expected = r.run();
        ASSERT_TRUE(set_simd_level(level));
        const bytes got = r.run();
        // Two empty results would compare equal and prove nothing.
        ASSERT_FALSE(expected.empty());
        // A mismatch names the model and level instead of listing bytes, and the remaining models
        // still run.
        EXPECT_TRUE(got == expected) << r.name << " differs at " << simd_level_name(level);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, CrossLevel, testing::Values(avx2, avx512),
                         [](const testing::TestParamInfo<simd_level>& info) {
                             // Test names admit only letters, digits and underscores here, which
                             // the level names respect.
                             return std::string(simd_level_name(info.param));
                         });

}  // namespace
