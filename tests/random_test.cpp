// Properties of the random generators that hold for any seed.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/random.h>

#include "logistic.h"
#include "net_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

TEST(Ran1, StaysInsideTheOpenUnitInterval)
{
    for (int i = 0; i < 200000; ++i) {
        const double u = ran1();
        ASSERT_GE(u, 4.656612875245797e-10);
        ASSERT_LE(u, 0.99999988);
    }
}

TEST(Ran1, IsRoughlyUniform)
{
    // 100000 draws in 10 bins: each bin within 5 standard deviations
    // (sqrt(10000 * 0.9) = 95) of 10000.
    int bins[10] = {};
    for (int i = 0; i < 100000; ++i)
        ++bins[static_cast<int>(ran1() * 10)];
    for (int count : bins)
        EXPECT_NEAR(count, 10000, 475);
}

TEST(GaussRand, ZeroSigmaGivesTheMean)
{
    // Both the computed and the saved deviate of a pair.
    EXPECT_EQ(GaussRand(3.5, 0.0), 3.5);
    EXPECT_EQ(GaussRand(-2.0, 0.0), -2.0);
}

TEST(GaussRand, HasTheRequestedMeanAndSigma)
{
    constexpr int n = 100000;
    double sum = 0.0;
    double squares = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = GaussRand(4.0, 2.0);
        sum += x;
        squares += x * x;
    }
    const double mean = sum / n;
    const double variance = squares / n - mean * mean;
    // Standard errors: 2 / sqrt(n) = 0.0063 for the mean, about
    // 4 * sqrt(2 / n) = 0.018 for the variance.
    EXPECT_NEAR(mean, 4.0, 0.04);
    EXPECT_NEAR(variance, 4.0, 0.1);
}

int calls = 0;

double out_of_reach(double)
{
    ++calls;
    return 2.0;
}

TEST(OwnRand, DrawsFromTheGivenDistribution)
{
    // Logistic deviates: half lie below 0 and nine in ten below ln 9.
    constexpr int n = 4000;
    int below_median = 0;
    int below_ninth_decile = 0;
    for (int i = 0; i < n; ++i) {
        const double x = OwnRand(logistic, 0.0, -30.0, 30.0);
        ASSERT_GT(x, -30.0);
        ASSERT_LT(x, 30.0);
        below_median += x < 0.0;
        below_ninth_decile += x < std::log(9.0);
    }
    EXPECT_NEAR(below_median, n / 2, 160);
    EXPECT_NEAR(below_ninth_decile, n * 9 / 10, 100);
}

TEST(OwnRand, GivesUpAfterTenThousandSteps)
{
    // F never comes near the deviate: the flat slope is replaced by 1e-05,
    // every step lands below lo and is brought back to it.
    calls = 0;
    EXPECT_EQ(OwnRand(out_of_reach, 0.5, -1.0, 1.0), -1.0);
    EXPECT_EQ(calls, 10001 + 2 * 10000);
}

TEST(RandOrder, GivesAPermutationWhateverTheArrayHeld)
{
    int a[5] = {7, 7, -3, 100, 7};
    randOrder(a, 5);
    std::sort(a, a + 5);
    EXPECT_EQ(std::vector<int>(a, a + 5), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(RandOrder, OrdersIndicesByTheirRandKeys)
{
    constexpr int n = 50;
    std::srand(12345);
    std::vector<int> keys(n);
    for (int& key : keys)
        key = std::rand();
    std::vector<int> expected(n);
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](int i, int j) { return keys[i] < keys[j]; });

    std::srand(12345);
    std::vector<int> a(n);
    randOrder(a.data(), n);
    EXPECT_EQ(a, expected);
}

TEST(RandOrder, NothingForAnEmptyOrNegativeCount)
{
    int a[3] = {9, 8, 7};
    randOrder(a, 0);
    randOrder(a, -2);
    EXPECT_EQ(std::vector<int>(a, a + 3), (std::vector<int>{9, 8, 7}));
}

TEST(SeedStream, GivesSplitmixHighHalvesFromItsStart)
{
    // splitmix64 started at 0 gives 0xE220A8397B1DCDAF, then 0x6E789E6AA1B965F4.
    unsigned (*source)() = seed_stream(0);
    EXPECT_EQ(source(), 0xE220A839u);
    EXPECT_EQ(source(), 0x6E789E6Au);
    // A new call restarts the sequence; 0 and 1 start different ones, though
    // srand takes 0 and 1 alike.
    EXPECT_EQ(seed_stream(0)(), 0xE220A839u);
    EXPECT_NE(seed_stream(1)(), 0xE220A839u);
}

TEST(SeedStream, MakesSuccessiveWeightDrawsDifferAndRepeatAsAWhole)
{
    // Each rand_w reseeds: with the stream, two in a row draw different
    // weights, and restarting the stream draws both again.
    auto two_draws = [] {
        set_seed_source(seed_stream(42));
        std::vector<double> weights;
        for (int call = 0; call < 2; ++call) {
            mlp<double, double> m = pmc_2_3_1<mlp<double, double>>("s");
            m.rand_w(-1, 1);
            weights.push_back(m.l()[2].le()[0].w());
        }
        set_seed_source(nullptr);
        return weights;
    };
    const std::vector<double> first = two_draws();
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(two_draws(), first);
}

}  // namespace
