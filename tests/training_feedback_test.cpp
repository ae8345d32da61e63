// Training with a per-cycle callable: the cycles and their errors it sees,
// early stop, and a run that, with a callable that always goes on, is the
// run without one to the bit (weights, error, draws and messages).
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "capture.h"
#include "eval_fixtures.h"
#include "fixed_seed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

template <class Network>
class TrainingFeedback : public testing::Test {
protected:
    TrainingFeedback() : n("n", 3, sizes)
    {
        random_values(n, 5);
    }
    int sizes[3] = {3, 4, 2};
    Network n;
    const pat<double> p = random_base(9, 3, 2, 7);
    fixed_seed_source seed;
};

using networks = testing::Types<net<double, double>, mlp<double, double>>;
TYPED_TEST_SUITE(TrainingFeedback, networks);

// What a run leaves: the network's numbers, err, the next draw of the
// system generator and the messages.
struct run_result {
    std::vector<double> numbers;
    double err;
    int next_draw;
    std::string messages;
};

template <class Train>
run_result run(Train train)
{
    run_result r;
    cout_capture out;
    EXPECT_EQ(train(&r.err), 0);
    r.next_draw = std::rand();
    r.messages = out.str();
    return r;
}

TYPED_TEST(TrainingFeedback, CallableThatGoesOnTrainsAsTheCallWithoutIt)
{
    TypeParam plain(this->n), empty(this->n), always(this->n);
    const auto without = run([&](double* err) { return plain.backprop(this->p, 12, 0.7, 1, err); });
    const std::function<bool(int, double)> nothing;
    const auto with_empty =
        run([&](double* err) { return empty.backprop(this->p, 12, 0.7, 1, err, nothing); });
    const auto with_true = run([&](double* err) {
        return always.backprop(this->p, 12, 0.7, 1, err, [](int, double) { return true; });
    });
    for (const run_result* r : {&with_empty, &with_true}) {
        EXPECT_EQ(numbers(plain), numbers(r == &with_empty ? empty : always));
        EXPECT_EQ(r->err, without.err);  // bit for bit
        EXPECT_EQ(r->next_draw, without.next_draw);
        EXPECT_EQ(r->messages, without.messages);
    }
}

// Cycles 0 .. ncyc-1 in turn; their errors add up to err.
TYPED_TEST(TrainingFeedback, CallableSeesEveryCycleAndItsError)
{
    std::vector<std::pair<int, double>> seen;
    double err = 0;
    ASSERT_EQ(this->n.backprop(this->p, 6, 0.5, 0, &err,
                               [&](int c, double e) {
                                   seen.emplace_back(c, e);
                                   return true;
                               }),
              0);
    ASSERT_EQ(seen.size(), 6u);
    double sum = 0;
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(seen[c].first, c);
        EXPECT_GT(seen[c].second, 0);
        sum += seen[c].second;
    }
    EXPECT_NEAR(sum, err, 1e-12 * err);
}

// At rate 0 nothing moves: every cycle's error, and err per cycle, is the
// summed |t - o| of the base as the network stands.
TYPED_TEST(TrainingFeedback, AtRateZeroErrorsAreTheSummedAbsoluteError)
{
    std::vector<double> out(std::size_t(this->p.np()) * 2);
    ASSERT_EQ(this->n.prop_all(this->p, out.data()), 0);
    double expected = 0;
    for (int q = 0; q < this->p.np(); ++q)
        for (int m = 0; m < 2; ++m)
            expected += std::fabs(this->p.vo()[q][m] - out[q * 2 + m]);
    std::vector<double> cycle_errors;
    double err = 0;
    ASSERT_EQ(this->n.backprop(this->p, 3, 0.0, 0, &err,
                               [&](int, double e) {
                                   cycle_errors.push_back(e);
                                   return true;
                               }),
              0);
    ASSERT_EQ(cycle_errors.size(), 3u);
    for (const double e : cycle_errors)
        EXPECT_NEAR(e, expected, 1e-12 * expected);
    EXPECT_NEAR(err, 3 * expected, 3e-12 * expected);
}

// False ends the run after that cycle: the run of three cycles, exactly.
TYPED_TEST(TrainingFeedback, FalseStopsAfterThatCycle)
{
    TypeParam three(this->n);
    double three_err = 0;
    ASSERT_EQ(three.backprop(this->p, 3, 0.5, 0, &three_err), 0);
    const int three_next = std::rand();
    int calls = 0;
    double err = 0;
    ASSERT_EQ(this->n.backprop(this->p, 10, 0.5, 0, &err,
                               [&](int c, double) {
                                   ++calls;
                                   return c < 2;
                               }),
              0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(err, three_err);
    EXPECT_EQ(numbers(this->n), numbers(three));
    EXPECT_EQ(std::rand(), three_next);
}

// Through a reference to the generic network, a perceptron trains by its
// own run.
TEST(TrainingFeedbackCalls, PerceptronThroughANetworkReferenceTrainsItsOwnWay)
{
    fixed_seed_source seed;
    int sizes[] = {3, 4, 2};
    mlp<double, double> m("m", 3, sizes);
    random_values(m, 5);
    mlp<double, double> direct(m);
    const pat<double> p = random_base(9, 3, 2, 7);
    net<double, double>& as_network = m;
    double err = 0, direct_err = 0;
    auto go_on = [](int, double) { return true; };
    ASSERT_EQ(as_network.backprop(p, 4, 0.5, 0, &err, go_on), 0);
    ASSERT_EQ(direct.backprop(p, 4, 0.5, 0, &direct_err), 0);
    EXPECT_EQ(err, direct_err);
    EXPECT_EQ(numbers(m), numbers(direct));
}

}  // namespace
