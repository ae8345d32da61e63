// Exact values of ran1 and of the deviates built on it, for a fixed seed.
//
// ran1 seeds itself once per process, on its first call. Each test here must
// therefore be the first to draw in its process: CTest runs every test of
// this program in a process of its own. Run by hand, only the first test of
// the process runs; the others skip.
#include <ruzoduvuz/random.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

unsigned seed_one()
{
    return 1;
}

// The first outputs of ran1 when its seed is the first rand() after srand(1)
// on glibc (1804289383), worked out with exact integer arithmetic
// (16807 * s mod 2^31 - 1 directly, no Schrage factorisation), the table
// filled by 40 steps keeping the last 32, and the shuffle.
constexpr int glibc_first_rand = 1804289383;
constexpr double expected[] = {0.508657564180278,  0.9931451622364788, 0.9610585802984697,
                               0.5115590763797793, 0.6797545001282145, 0.933092800869184};

bool drawn_in_this_process = false;

// Skips the test unless ran1 is still unseeded in this process and the
// platform's rand() is the one the values were worked out for; then fixes
// the seed source.
#define REQUIRE_FRESH_GENERATOR()                                                    \
    do {                                                                             \
        if (drawn_in_this_process)                                                   \
            GTEST_SKIP() << "ran1 has drawn already in this process; run by ctest"; \
        drawn_in_this_process = true;                                                \
        std::srand(1);                                                               \
        if (std::rand() != glibc_first_rand)                                         \
            GTEST_SKIP() << "values worked out for glibc's rand()";                  \
        set_seed_source(seed_one);                                                   \
    } while (false)

TEST(Ran1Sequence, FirstValuesForAFixedSeed)
{
    REQUIRE_FRESH_GENERATOR();
    for (double value : expected)
        EXPECT_EQ(ran1(), value);
}

TEST(Ran1Sequence, OnlyTheFirstCallReseedsTheSystemGenerator)
{
    REQUIRE_FRESH_GENERATOR();
    std::srand(1);
    std::rand();
    const int second_after_seeding = std::rand();
    std::srand(99);
    const int first_after_99 = std::rand();

    // srand(source()), then one rand() taken as the seed.
    std::srand(99);
    ran1();
    EXPECT_EQ(std::rand(), second_after_seeding);

    std::srand(99);
    ran1();
    EXPECT_EQ(std::rand(), first_after_99);
}

TEST(Ran1Sequence, GaussRandUsesOnePairForTwoCalls)
{
    REQUIRE_FRESH_GENERATOR();
    // y1 = 2 u1 - 1, y2 = 2 u2 - 1, r = y1^2 + y2^2 = 0.97307 (accepted),
    // f = sqrt(-2 ln r / r): the first call gives y2 f, the second y1 f, each
    // scaled by its own mean and sigma.
    EXPECT_DOUBLE_EQ(GaussRand(10.0, 2.0), 10.467268412701353);
    EXPECT_DOUBLE_EQ(GaussRand(-1.0, 3.0), -0.9876950847879189);
    EXPECT_EQ(ran1(), expected[2]);
}

int calls = 0;

double identity(double x)
{
    ++calls;
    return x;
}

double shifted_by_ten(double x)
{
    ++calls;
    return x - 10.0;
}

TEST(Ran1Sequence, OwnRandSolvesForTheDrawnDeviate)
{
    REQUIRE_FRESH_GENERATOR();
    calls = 0;
    const double x = OwnRand(identity, 0.5, 0.0, 1.0);
    EXPECT_NEAR(x, expected[0], 1e-05);
    EXPECT_NE(x, 0.5);
    // The error shrinks tenfold a step, from 0.0087: three steps of two calls
    // each, and four tests.
    EXPECT_EQ(calls, 10);
}

TEST(Ran1Sequence, OwnRandKeepsAStartThatMeetsTheTolerance)
{
    REQUIRE_FRESH_GENERATOR();
    calls = 0;
    // The start lies outside [lo, hi] and is returned as it is.
    const double start = 10.0 + expected[0] + 5e-06;
    EXPECT_EQ(OwnRand(shifted_by_ten, start, 0.0, 1.0), start);
    EXPECT_EQ(calls, 1);
}

}  // namespace
