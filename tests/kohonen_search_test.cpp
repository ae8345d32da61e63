// The winner search, the density count and the learning step measure
// several code vectors side by side, four at a time and the rest one by
// one: whatever the count, each distance keeps the bits of the plain
// in-order sum, the first of equals wins wherever it falls, and the moved
// components are those of the one-at-a-time step.
#include <ruzoduvuz/kohonen.h>

#include "kohonen_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// A map of count code vectors of 7 components (no multiple of a vector
// register), on a line of coordinates 0 .. count - 1.
Kohonen random_map(int count, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> value(-1, 1);
    Kohonen map(1, 7);
    for (int i = 0; i < count; ++i) {
        Values v(7);
        for (double& c : v)
            c = value(gen);
        map.AddVectCode(code_vector({double(i)}, v));
    }
    return map;
}

// The plain search: SqVectDist one code vector after the other.
std::pair<int, double> plain_winner(const Kohonen& map, const Values& x)
{
    int best = 0;
    double best_d = Kohonen::SqVectDist(&x, &map.VectCodes[0]->Vect);
    for (std::size_t i = 1; i < map.VectCodes.size(); ++i) {
        const double d = Kohonen::SqVectDist(&x, &map.VectCodes[i]->Vect);
        if (d < best_d) {
            best_d = d;
            best = int(i);
        }
    }
    return {best, best_d};
}

bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(KohonenSearch, EveryCountOfCodeVectorsGivesThePlainWinner)
{
    const Values x = {0.1, -0.2, 0.3, 0.05, -0.7, 0.9, 0.0};
    for (int count = 1; count <= 13; ++count) {
        Kohonen map = random_map(count, unsigned(count));
        const auto [index, distance] = plain_winner(map, x);
        ASSERT_EQ(map.FindWinner(&x), map.VectCodes[std::size_t(index)]) << count;
        EXPECT_EQ(map.WinnerIndex, index) << count;
        EXPECT_TRUE(same_bits(map.WinnerDist, distance)) << count;
        map.DensityRay = distance * 1.5;
        int near = 0;
        for (const VectCode* v : map.VectCodes)
            near += Kohonen::SqVectDist(&x, &v->Vect) <= map.DensityRay;
        EXPECT_EQ(map.Density(&x), near) << count;
    }
}

TEST(KohonenSearch, TheFirstOfEqualsWinsInAGroupAndAcrossGroups)
{
    const Values x(7, 0.25);
    // Two copies of x: at 2 and 3 (one group), at 3 and 5 (two groups), at
    // 4 and 8 (8 in the one-by-one rest of 9), at 8 and 9 (both there).
    const struct {
        int count, first, second;
    } cases[] = {{8, 2, 3}, {8, 3, 5}, {9, 4, 8}, {10, 8, 9}};
    for (const auto& c : cases) {
        Kohonen map = random_map(c.count, 7);
        map.VectCodes[std::size_t(c.first)]->Vect = x;
        map.VectCodes[std::size_t(c.second)]->Vect = x;
        map.FindWinner(&x);
        EXPECT_EQ(map.WinnerIndex, c.first) << c.count << " " << c.second;
    }
}

TEST(KohonenSearch, AFirstDistanceThatIsNotANumberStaysTheBest)
{
    // No distance is below NaN, so the first code vector wins, as in the
    // plain search; a NaN later on never wins.
    const Values x(7, 0.0);
    Kohonen map = random_map(6, 3);
    map.VectCodes[0]->Vect[2] = std::numeric_limits<double>::quiet_NaN();
    map.FindWinner(&x);
    EXPECT_EQ(map.WinnerIndex, 0);
    EXPECT_TRUE(std::isnan(map.WinnerDist));
    map.VectCodes[0]->Vect[2] = 0;
    map.VectCodes[1]->Vect = Values(7, 0.0);
    map.VectCodes[5]->Vect[0] = std::numeric_limits<double>::quiet_NaN();
    map.FindWinner(&x);
    EXPECT_EQ(map.WinnerIndex, 1);
}

TEST(KohonenSearch, LearnMovesWhatTheOneAtATimeStepMoves)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> value(-1, 1);
    for (const int count : {1, 4, 6, 11}) {
        Kohonen map = random_map(count, unsigned(100 + count));
        map.LearnRay = 10;
        Kohonen plain = map;
        for (int step = 0; step < 20; ++step) {
            Values x(7);
            for (double& c : x)
                c = value(gen);
            const int winner = plain_winner(plain, x).first;
            const VectCode& w = *plain.VectCodes[std::size_t(winner)];
            for (VectCode* v : plain.VectCodes) {
                const double d = plain.MapDist(v, &w);
                if (d < plain.LearnRay) {
                    const double f = plain.DistFact(d);
                    for (std::size_t j = 0; j < x.size(); ++j)
                        v->Vect[j] += f * (x[j] - v->Vect[j]);
                }
            }
            ASSERT_EQ(map.Learn(&x), winner) << count << " " << step;
            for (std::size_t i = 0; i < map.VectCodes.size(); ++i)
                for (std::size_t j = 0; j < x.size(); ++j)
                    ASSERT_TRUE(same_bits(map.VectCodes[i]->Vect[j], plain.VectCodes[i]->Vect[j]))
                        << count << " " << step << " " << i << " " << j;
        }
    }
}

}  // namespace
