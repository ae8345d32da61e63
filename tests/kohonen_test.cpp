// Kohonen maps: the list of code vectors, the grid, distances, the winner
// search, learning and copies.
#include <ruzoduvuz/kohonen.h>

#include "capture.h"
#include "death_output.h"
#include "kohonen_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks a self-organising map through its public fields, with most maps small enough to work out
// the expected values by hand. A map gets a number of grid coordinates and a number of components,
// is filled through AddVectCode or the CreateUniformVC calls, and is then searched, trained or
// copied. FindWinner leaves its result in Winner, WinnerIndex and WinnerDist, so the tests on
// removal, emptying and copying run a search first. A vector accepted by AddVectCode belongs to
// the map until RemoveVectCode hands it back, which decides who deletes it. Refused calls that
// return are checked through cerr_capture, and those that end the process through death tests.
TEST(Kohonen, NewMapHasTheDefaultValues)
{
    const Kohonen map(2, 3);
    EXPECT_EQ(map.NDim, 2u);
    EXPECT_EQ(map.NCDim, 3u);
    EXPECT_TRUE(map.VectCodes.empty());
    EXPECT_TRUE(map.UserData.empty());
    EXPECT_EQ(map.Winner, nullptr);
    EXPECT_EQ(map.WinnerIndex, 0);
    EXPECT_EQ(map.WinnerDist, 0.0);
    EXPECT_EQ(map.LearnRay, 5.0);
    EXPECT_EQ(map.LearnFactor, 1.0);
    EXPECT_EQ(map.DensityRay, 5.0);
}

TEST(KohonenDeathTest, ConstructorRefusesDimensionsBelowOne)
{
    const std::string ndim = exactly("Kohonen::Kohonen : mauvais ndim\n");
    const std::string ncdim = exactly("Kohonen::Kohonen : mauvais ncdim\n");
    // The constructor ends the process with status 1 instead of throwing. EXPECT_EXIT runs the
    // statement in a child process, so the test itself carries on.
    EXPECT_EXIT(Kohonen(0, 3), testing::ExitedWithCode(1), ndim);
    EXPECT_EXIT(Kohonen(-1, 3), testing::ExitedWithCode(1), ndim);
    // With both dimensions wrong, the message about ndim appears, which fixes the order of the two
    // checks.
    EXPECT_EXIT(Kohonen(0, 0), testing::ExitedWithCode(1), ndim);
    EXPECT_EXIT(Kohonen(2, 0), testing::ExitedWithCode(1), ncdim);
    EXPECT_EXIT(Kohonen(2, -5), testing::ExitedWithCode(1), ncdim);
}

TEST(KohonenDeathTest, DistancesOfMismatchedSizesAreFatal)
{
    const std::string vect = exactly("Kohonen::VectDist : tailles de vecteurs incompatibles\n");
    const std::string map_dist = exactly("Kohonen::MapDist : pas le bon nb de coordonnees.\n");
    const Values two{1, 2};
    const Values three{1, 2, 3};
    EXPECT_EXIT(Kohonen::SqVectDist(&two, &three), testing::ExitedWithCode(1), vect);

    Kohonen map(2, 2);
    // A stored vector gives the calls below something to measure against: its two components meet
    // the three of the input, and all three methods end with the message SqVectDist gives.
    map.AddVectCode(code_vector({0, 0}, {0, 0}));
    EXPECT_EXIT(map.FindWinner(&three), testing::ExitedWithCode(1), vect);
    EXPECT_EXIT(map.Learn(&three), testing::ExitedWithCode(1), vect);
    EXPECT_EXIT(map.Density(&three), testing::ExitedWithCode(1), vect);

    const VectCode plane{{0, 0}, {}, 0};
    const VectCode space{{0, 0, 0}, {}, 0};
    const VectCode nowhere{{}, {}, 0};
    EXPECT_EXIT(map.MapDist(&plane, &space), testing::ExitedWithCode(1), map_dist);
    // Two empty coordinate lists agree with each other but not with the map's two grid dimensions,
    // so equal sizes alone are not enough.
    EXPECT_EXIT(map.MapDist(&nowhere, &nowhere), testing::ExitedWithCode(1), map_dist);
}

TEST(Kohonen, Distances)
{
    const Values p{1, 2, 3};
    const Values q{4, 0, 3};
    const Values empty;
    // The result stays squared: 9 + 4 + 0 = 13. Small whole numbers are exact in a double, so
    // plain equality works.
    EXPECT_EQ(Kohonen::SqVectDist(&p, &q), 13.0);
    EXPECT_EQ(Kohonen::SqVectDist(&empty, &empty), 0.0);

    Kohonen map(2, 1);
    const VectCode v{{1, 5}, {}, 0};
    const VectCode w{{-2, 1}, {}, 0};
    // Also squared, but over Coord: 3 * 3 + 4 * 4 = 25. The empty Vect lists play no part.
    EXPECT_EQ(map.MapDist(&v, &w), 25.0);
    // The overload taking two numbers does not square: 3 and 7 give 4 in either order.
    EXPECT_EQ(map.MapDist(3, 7), 4.0);
    EXPECT_EQ(map.MapDist(7, 3), 4.0);

    // The factor is LearnFactor * exp(-d / LearnRay). At d = 0 it is LearnFactor itself, and at d
    // = LearnRay it has dropped by a factor of e; the ray is not squared.
    map.LearnFactor = 2.0;
    map.LearnRay = 4.0;
    EXPECT_DOUBLE_EQ(map.DistFact(0.0), 2.0);
    EXPECT_DOUBLE_EQ(map.DistFact(4.0), 2.0 * 0.36787944117144233);  // 2 / e
}

TEST(Kohonen, AddVectCodeRefusesOtherSizes)
{
    Kohonen map(2, 3);
    // These two can live on the stack only because a refused vector stays with the caller. An
    // accepted one would later be deleted by the map.
    VectCode extra_coordinate{{0, 0, 0}, {1, 2, 3}, 0};
    VectCode missing_component{{0, 0}, {1, 2}, 0};
    for (VectCode* v : {&extra_coordinate, &missing_component}) {
        cerr_capture err;
        EXPECT_EQ(map.AddVectCode(v), 0);
        EXPECT_EQ(err.str(), "Kohonen::AddvectCode : les dimensions ne collent pas\n");
    }
    EXPECT_TRUE(map.VectCodes.empty());

    // This one has to come from new: the map stores the very pointer it is given, as the last
    // check shows, and takes over its deletion.
    VectCode* fits = code_vector({0, 0}, {1, 2, 3});
    EXPECT_EQ(map.AddVectCode(fits), 1);
    ASSERT_EQ(map.VectCodes.size(), 1u);
    EXPECT_EQ(map.VectCodes[0], fits);
}

TEST(Kohonen, RemoveAndDeleteCodeVectors)
{
    Kohonen map(1, 1);
    VectCode* a = code_vector({0}, {0});
    VectCode* b = code_vector({1}, {1});
    map.AddVectCode(a);
    map.AddVectCode(b);

    EXPECT_EQ(map.RemoveVectCode(a), 1);
    EXPECT_EQ(map.VectCodes, std::vector<VectCode*>{b});
    {
        cerr_capture err;
        EXPECT_EQ(map.DelVectCode(a), 0);  // a is the caller's again
        EXPECT_EQ(map.RemoveVectCode(a), 0);
        // Both methods report under the name DelVectCode. The escape \351 is the single Latin-1
        // byte for an accented e, so the comparison does not depend on the encoding of this source
        // file; the UTF-8 form would be two bytes and would not match.
        EXPECT_EQ(err.str(),
                  "Kohonen::DelVectCode : vecteur non trouv\351\n"
                  "Kohonen::DelVectCode : vecteur non trouv\351\n");
    }
    delete a;

    // DelVectCode destroys the vector as well as taking it out, so b gets no delete here and must
    // not be used afterwards.
    EXPECT_EQ(map.DelVectCode(b), 1);
    EXPECT_TRUE(map.VectCodes.empty());
}

TEST(Kohonen, TakingOutTheWinnerClearsIt)
{
    Kohonen map(1, 1);
    VectCode* a = code_vector({0}, {0});
    VectCode* b = code_vector({1}, {1});
    map.AddVectCode(a);
    map.AddVectCode(b);
    const Values near_a{0.1};
    const Values near_b{0.9};

    // The squared distances are 0.81 to a and 0.01 to b, so b wins.
    map.FindWinner(&near_b);
    EXPECT_EQ(map.RemoveVectCode(a), 1);
    EXPECT_EQ(map.Winner, b) << "another code vector taken out";
    EXPECT_EQ(map.DelVectCode(b), 1);
    // The vector is gone by now, so a Winner left in place would point to freed memory.
    EXPECT_EQ(map.Winner, nullptr);

    // a came back intact from RemoveVectCode and can be added again. As the only vector it wins
    // the next search, and this time the winner leaves through RemoveVectCode.
    map.AddVectCode(a);
    map.FindWinner(&near_a);
    EXPECT_EQ(map.RemoveVectCode(a), 1);
    EXPECT_EQ(map.Winner, nullptr);
    delete a;
}

TEST(Kohonen, EmptyKeepsDimensionsAndParameters)
{
    Kohonen map(2, 1);
    map.CreateUniformVC(2, 0.0, 1.0);
    map.UserData = {1.0, 2.0};
    const Values x{0.5};
    map.FindWinner(&x);
    map.LearnRay = 2.0;
    map.LearnFactor = 0.3;
    map.DensityRay = 0.7;
    // The components are random, so the distance has no fixed expected value and is saved for the
    // comparison after Empty.
    const double dist = map.WinnerDist;

    map.Empty();
    EXPECT_TRUE(map.VectCodes.empty());
    EXPECT_TRUE(map.UserData.empty());
    EXPECT_EQ(map.Winner, nullptr);
    EXPECT_EQ(map.WinnerIndex, 0);
    // Empty resets Winner and WinnerIndex but keeps the distance of the last search, so WinnerDist
    // cannot tell whether there is a winner.
    EXPECT_EQ(map.WinnerDist, dist);
    EXPECT_EQ(map.NDim, 2u);
    EXPECT_EQ(map.NCDim, 1u);
    EXPECT_EQ(map.LearnRay, 2.0);
    EXPECT_EQ(map.LearnFactor, 0.3);
    EXPECT_EQ(map.DensityRay, 0.7);
}

TEST(Kohonen, ChangeDims)
{
    Kohonen map(2, 3);
    map.CreateUniformVC(2, 0.0, 1.0);

    // Asking for the dimensions already in force is not a change: the 2 * 2 = 4 vectors stay.
    map.ChangeDims(2, 3);
    EXPECT_EQ(map.VectCodes.size(), 4u);

    {
        cerr_capture err;
        // One bad value is enough for a refusal. Unlike the constructor, ChangeDims only prints a
        // message and leaves the dimensions and the list as they were.
        map.ChangeDims(0, 2);
        map.ChangeDims(2, 0);
        EXPECT_EQ(err.str(),
                  "Kohonen::ChangeDims : valeur(s) incorrectes.\n"
                  "Kohonen::ChangeDims : valeur(s) incorrectes.\n");
    }
    EXPECT_EQ(map.VectCodes.size(), 4u);
    EXPECT_EQ(map.NDim, 2u);
    EXPECT_EQ(map.NCDim, 3u);

    // A change in one dimension is enough to empty the list, since vectors of three components no
    // longer fit a map of four.
    map.ChangeDims(2, 4);
    EXPECT_TRUE(map.VectCodes.empty());
    EXPECT_EQ(map.NDim, 2u);
    EXPECT_EQ(map.NCDim, 4u);
}

TEST(Kohonen, CopyVCReplacesTheListWithCopies)
{
    Kohonen source(1, 2);
    source.AddVectCode(code_vector({3}, {1, 2}, 7));
    source.AddVectCode(code_vector({4}, {5, 6}, -2));
    // This copies pointers, so source still owns the two vectors.
    std::vector<VectCode*> list = source.VectCodes;
    VectCode too_long{{0}, {1, 2, 3}, 0};
    // The misfit goes between the two good vectors, so the result shows that CopyVC skips it and
    // still copies what comes after.
    list.insert(list.begin() + 1, &too_long);

    Kohonen map(1, 2);
    map.CreateUniformVC(3, 0.0, 1.0);  // replaced, not leaked
    {
        cerr_capture err;
        map.CopyVC(list);
        EXPECT_EQ(err.str(), "Kohonen::AddvectCode : les dimensions ne collent pas\n");
    }

    ASSERT_EQ(map.VectCodes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const VectCode* copy = map.VectCodes[i];
        const VectCode* original = source.VectCodes[i];
        EXPECT_NE(copy, original);
        EXPECT_EQ(copy->Coord, original->Coord);
        EXPECT_EQ(copy->Vect, original->Vect);
        EXPECT_EQ(copy->Class, original->Class);
    }
    EXPECT_EQ(map.Winner, nullptr);
}

TEST(Kohonen, CopyVCOfTheMapsOwnCodeVectors)
{
    // A list holding the code vectors the map already has: they are copied
    // before the map lets go of them.
    Kohonen map(1, 2);
    map.AddVectCode(code_vector({3}, {1, 2}, 7));
    map.AddVectCode(code_vector({4}, {5, 6}, -2));
    const std::vector<VectCode*> held = map.VectCodes;
    map.CopyVC(held);
    ASSERT_EQ(map.VectCodes.size(), 2u);
    // The expected values are written out because the map no longer keeps the vectors that held
    // points to, so held is not read again.
    EXPECT_EQ(map.VectCodes[0]->Coord, Values{3});
    EXPECT_EQ(map.VectCodes[0]->Vect, (Values{1, 2}));
    EXPECT_EQ(map.VectCodes[0]->Class, 7);
    EXPECT_EQ(map.VectCodes[1]->Coord, Values{4});
    EXPECT_EQ(map.VectCodes[1]->Vect, (Values{5, 6}));
    EXPECT_EQ(map.VectCodes[1]->Class, -2);

    // The list itself: the map gets what a copy of its list would give.
    map.CopyVC(map.VectCodes);
    ASSERT_EQ(map.VectCodes.size(), 2u);
    EXPECT_EQ(map.VectCodes[0]->Vect, (Values{1, 2}));
    EXPECT_EQ(map.VectCodes[1]->Coord, Values{4});
    EXPECT_EQ(map.VectCodes[1]->Class, -2);
}

TEST(Kohonen, RandVCDrawsComponentsOnly)
{
    Kohonen map(1, 3);
    // The 9s lie outside the range asked for below, so a component that was not redrawn would fail
    // the checks.
    map.AddVectCode(code_vector({2.5}, {9, 9, 9}, 4));
    map.AddVectCode(code_vector({-1}, {9, 9, 9}, 5));
    map.RandVC(-2.0, -1.0);
    for (const VectCode* v : map.VectCodes)
        for (double c : v->Vect) {
            EXPECT_GT(c, -2.0);
            EXPECT_LT(c, -1.0);
        }
    EXPECT_EQ(map.VectCodes[0]->Coord, Values{2.5});
    EXPECT_EQ(map.VectCodes[1]->Class, 5);
}

// One grid request with the coordinates expected in list order. A side of n in ndim dimensions
// gives n to the power ndim entries, for example 2 * 2 * 2 = 8 for ndim 3.
struct GridCase {
    int ndim;
    unsigned n;
    std::vector<Values> coords;
};

TEST(Kohonen, CreateUniformVCInLexicographicOrder)
{
    // The last coordinate runs fastest: in the 3 x 3 grid, (1, 2) sits at position 1 * 3 + 2 = 5.
    // A side of 0 gives an empty list, not an error.
    const GridCase cases[] = {
        {2, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}},
        {1, 4, {{0}, {1}, {2}, {3}}},
        {3, 2,
         {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}}},
        {2, 0, {}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE("ndim " + std::to_string(c.ndim) + ", n " + std::to_string(c.n));
        Kohonen map(c.ndim, 4);
        // The call has to discard this earlier vector, which would otherwise add one to the size
        // in each case. Round brackets matter in Values(4, 9.0): they mean four times 9, while
        // braces would make the two elements 4 and 9.
        map.AddVectCode(code_vector(Values(c.ndim, 9.0), Values(4, 9.0)));
        map.UserData = {1.0};
        map.CreateUniformVC(c.n, 0.0, 1.0);
        EXPECT_TRUE(map.UserData.empty());
        ASSERT_EQ(map.VectCodes.size(), c.coords.size());
        for (std::size_t i = 0; i < c.coords.size(); ++i) {
            const VectCode* v = map.VectCodes[i];
            EXPECT_EQ(v->Coord, c.coords[i]);
            EXPECT_EQ(v->Class, 0);
            ASSERT_EQ(v->Vect.size(), 4u);
            for (double component : v->Vect) {
                EXPECT_GT(component, 0.0);
                EXPECT_LT(component, 1.0);
            }
        }
    }
}

TEST(Kohonen, CreateUniformVCFromCompCountsOnFromTheGivenCoordinates)
{
    Kohonen map(2, 1);
    double comp[2] = {5.0, -1.0};
    // Counting starts at coordinate 1, so coordinate 0 keeps its 5 and three steps from -1 give
    // (5, -1), (5, 0) and (5, 1). The caller's comp[1] must read -1 again afterwards.
    map.CreateUniformVCFromComp(1, comp, 3, 0.0, 1.0);
    ASSERT_EQ(map.VectCodes.size(), 3u);
    EXPECT_EQ(map.VectCodes[0]->Coord, (Values{5, -1}));
    EXPECT_EQ(map.VectCodes[2]->Coord, (Values{5, 1}));
    EXPECT_EQ(comp[1], -1.0);
}

// One code vector of a million coordinates: the grid is made without a
// call per coordinate.
TEST(Kohonen, CreateUniformVCOverManyCoordinates)
{
    Kohonen map(1000000, 1);
    map.CreateUniformVC(1, 0.0, 1.0);
    ASSERT_EQ(map.VectCodes.size(), 1u);
    EXPECT_EQ(map.VectCodes[0]->Coord, Values(1000000, 0.0));
    double comp[3] = {0, 7, 0};
    Kohonen small(3, 1);
    small.CreateUniformVCFromComp(1, comp, 2, 0.0, 1.0);
    ASSERT_EQ(small.VectCodes.size(), 4u);
    EXPECT_EQ(small.VectCodes[3]->Coord, (Values{0, 8, 1}));
    EXPECT_EQ(comp[1], 7.0);
    EXPECT_EQ(comp[2], 0.0);
}

// A grid larger than the machine's memory (or than a size can count) is
// refused with std::bad_alloc before anything is made; the map is kept.
TEST(Kohonen, CreateUniformVCBeyondMemoryIsRefusedFirst)
{
    for (const auto& [ndim, n] : {std::pair<int, unsigned>{2, 1000000000u}, {2, 1000000u},
                                  {100, 2u}, {64, 2u}}) {
        SCOPED_TRACE(std::to_string(ndim) + " coordinates, side " + std::to_string(n));
        Kohonen map(ndim, 2);
        map.AddVectCode(code_vector(Values(static_cast<std::size_t>(ndim), 9.0), {1, 2}));
        map.UserData = {3.0};
        EXPECT_THROW(map.CreateUniformVC(n, 0.0, 1.0), std::bad_alloc);
        ASSERT_EQ(map.VectCodes.size(), 1u);
        EXPECT_EQ(map.VectCodes[0]->Vect, (Values{1, 2}));
        EXPECT_EQ(map.UserData, Values{3.0});
    }
}

TEST(Kohonen, FindWinner)
{
    Kohonen map(1, 2);
    const Values x{1, 1};
    // An empty map yields a null pointer with index 0. Since 0 is also a valid position, only the
    // pointer tells that nothing was found.
    EXPECT_EQ(map.FindWinner(&x), nullptr);
    EXPECT_EQ(map.WinnerIndex, 0);
    EXPECT_EQ(map.WinnerDist, 0.0);

    map.AddVectCode(code_vector({0}, {4, 5}));
    map.AddVectCode(code_vector({1}, {1, 3}));  // squared distance 4
    map.AddVectCode(code_vector({2}, {3, 1}));  // 4 as well, later
    map.AddVectCode(code_vector({3}, {1, -2}));
    // The squared distances are 25, 4, 4 and 9. The earlier of two equal vectors wins, so the
    // search replaces its best only on a strictly smaller distance.
    EXPECT_EQ(map.FindWinner(&x), map.VectCodes[1]);
    EXPECT_EQ(map.Winner, map.VectCodes[1]);
    EXPECT_EQ(map.WinnerIndex, 1);
    EXPECT_EQ(map.WinnerDist, 4.0);

    map.Empty();
    map.AddVectCode(code_vector({0}, {0, 0}));
    EXPECT_EQ(map.FindWinner(&x), map.VectCodes[0]);
    // The search overwrites the 4 that Empty left behind with 1 + 1 = 2.
    EXPECT_EQ(map.WinnerDist, 2.0);
}

TEST(Kohonen, LearnMovesTheNeighbourhoodOfTheWinner)
{
    // Squared map distances to the winner at (0, 0): 5, 1, 0, 4.
    Kohonen map(2, 2);
    map.AddVectCode(code_vector({2, 1}, {5, -3}));
    map.AddVectCode(code_vector({1, 0}, {5, -3}));
    // The winner is chosen by components, not by grid position: this vector is 0.3125 from the
    // input in squared distance, the others 32.
    map.AddVectCode(code_vector({0, 0}, {0.5, 1.25}));
    map.AddVectCode(code_vector({2, 0}, {5, -3}));
    const Values x{1, 1};

    EXPECT_EQ(map.Learn(&x), 2);
    // At map distance 0 the factor is LearnFactor, here 1, so the winner lands exactly on the
    // input.
    EXPECT_EQ(map.VectCodes[2]->Vect, (Values{1, 1}));
    // exp(-0.2) = 0.818730753078, exp(-0.8) = 0.449328964117.
    EXPECT_NEAR(map.VectCodes[1]->Vect[0], 5 - 4 * 0.818730753078, 1e-11);
    EXPECT_NEAR(map.VectCodes[1]->Vect[1], -3 + 4 * 0.818730753078, 1e-11);
    EXPECT_NEAR(map.VectCodes[3]->Vect[0], 5 - 4 * 0.449328964117, 1e-11);
    EXPECT_NEAR(map.VectCodes[3]->Vect[1], -3 + 4 * 0.449328964117, 1e-11);
    // Its squared map distance, 2 * 2 + 1 * 1 = 5, equals LearnRay, and the bound is strict, so
    // this vector does not move at all.
    EXPECT_EQ(map.VectCodes[0]->Vect, (Values{5, -3}));

    // The winner moves by the fraction LearnFactor; parameters stay.
    map.LearnFactor = 0.5;
    const Values y{2, 3};
    // The same vector wins again: it now sits at (1, 1), a squared 5 from y, with the next one
    // about 7.5 away. Half of the gap (1, 2) takes it to (1.5, 2).
    EXPECT_EQ(map.Learn(&y), 2);
    EXPECT_EQ(map.VectCodes[2]->Vect, (Values{1.5, 2}));
    EXPECT_EQ(map.LearnRay, 5.0);
    EXPECT_EQ(map.LearnFactor, 0.5);
}

TEST(Kohonen, LearnOnAnEmptyMap)
{
    Kohonen map(2, 2);
    const Values x{1, 1};
    cerr_capture err;
    // The return value 0 also stands for a winner at position 0, so here only the message shows
    // the difference.
    EXPECT_EQ(map.Learn(&x), 0);
    EXPECT_EQ(err.str(), "Probleme: vecteur-code non trouve\n");
}

TEST(Kohonen, DensityComparesSquaredDistancesWithTheRay)
{
    Kohonen map(1, 2);
    const Values x{0, 0};
    EXPECT_EQ(map.Density(&x), 0);
    map.AddVectCode(code_vector({0}, {1, 2}));  // squared distance 5
    map.AddVectCode(code_vector({1}, {2, 0}));  // 4
    map.AddVectCode(code_vector({2}, {2, 1}));  // 5
    map.AddVectCode(code_vector({3}, {0, 3}));  // 9
    // Unlike in Learn, the bound is inclusive: 5, 4 and 5 count and 9 does not. The ray is
    // compared as it is; squared, it would let in all four.
    EXPECT_EQ(map.Density(&x), 3);
    map.DensityRay = 4.5;
    EXPECT_EQ(map.Density(&x), 1);
}

TEST(Kohonen, ByteSize)
{
    Kohonen map(2, 3);
    EXPECT_EQ(map.ByteSize(), 55);
    map.CreateUniformVC(2, 0.0, 1.0);
    map.UserData = {1.0, 2.0};
    // The 2 x 2 grid has four vectors of 2 + 3 = 5 numbers each, and 55 is the figure for the
    // empty map above: 348 + 24 + 55 = 427.
    EXPECT_EQ(map.ByteSize(), 4 * (12 * 5 + 27) + 24 + 55);
}

// A map of five code vectors whose last search found position 3.
Kohonen searched_map()
{
    Kohonen map(1, 1);
    for (int i = 0; i < 5; ++i)
        map.AddVectCode(code_vector({double(i)}, {double(10 * i)}, i));
    // The components are 0, 10, 20, 30 and 40, so 30 is nearest and WinnerDist becomes 1, which
    // differs from the initial 0.
    const Values x{31};
    map.FindWinner(&x);
    // These values all differ from the defaults, so a copy that left a field at its default would
    // be noticed.
    map.LearnRay = 2.0;
    map.LearnFactor = 0.25;
    map.DensityRay = 3.0;
    map.UserData = {7.0, 8.0};
    return map;
}

// Fits only maps that come from searched_map, since the winner's position 3 is fixed below. The
// size check is fatal because the later lines index both lists.
void expect_same_content(const Kohonen& copy, const Kohonen& source)
{
    ASSERT_EQ(copy.VectCodes.size(), source.VectCodes.size());
    for (std::size_t i = 0; i < copy.VectCodes.size(); ++i) {
        EXPECT_NE(copy.VectCodes[i], source.VectCodes[i]);
        EXPECT_EQ(copy.VectCodes[i]->Coord, source.VectCodes[i]->Coord);
        EXPECT_EQ(copy.VectCodes[i]->Vect, source.VectCodes[i]->Vect);
        EXPECT_EQ(copy.VectCodes[i]->Class, source.VectCodes[i]->Class);
    }
    EXPECT_EQ(copy.NDim, source.NDim);
    EXPECT_EQ(copy.NCDim, source.NCDim);
    EXPECT_EQ(copy.WinnerIndex, 3);
    // The winner must be the copy's own vector. A pointer taken over from the source would dangle
    // once the source is gone.
    EXPECT_EQ(copy.Winner, copy.VectCodes[3]);
    EXPECT_EQ(copy.WinnerDist, source.WinnerDist);
    EXPECT_EQ(copy.LearnRay, source.LearnRay);
    EXPECT_EQ(copy.LearnFactor, source.LearnFactor);
    EXPECT_EQ(copy.DensityRay, source.DensityRay);
    EXPECT_EQ(copy.UserData, source.UserData);
}

TEST(Kohonen, CopiesAreDeep)
{
    const Kohonen source = searched_map();
    // searched_map returns a named object, which may itself be copied or moved on the way out, so
    // the source is checked before it serves as the reference.
    EXPECT_EQ(source.WinnerIndex, 3);

    Kohonen constructed(source);
    expect_same_content(constructed, source);

    Kohonen assigned(4, 4);
    // The target starts with other dimensions and 2 to the power 4 = 16 vectors, so the assignment
    // has to replace a longer list as well as the sizes.
    assigned.CreateUniformVC(2, 0.0, 1.0);
    assigned = source;
    expect_same_content(assigned, source);

    constructed.VectCodes[0]->Vect[0] = -1.0;
    EXPECT_EQ(source.VectCodes[0]->Vect[0], 0.0);
}

TEST(Kohonen, CopyOfAStaleWinnerIndexHasNoWinner)
{
    Kohonen source = searched_map();
    // Five vectors have positions 0 to 4, so 5 is just past the end. The copy must not look up a
    // winner there, although source.Winner is still set.
    source.WinnerIndex = 5;
    const Kohonen copy(source);
    EXPECT_EQ(copy.Winner, nullptr);
}

TEST(Kohonen, SelfAssignmentChangesNothing)
{
    Kohonen map = searched_map();
    const std::vector<VectCode*> list = map.VectCodes;
    Kohonen& same = map;
    // An assignment that first released the left side's vectors would destroy what it is about to
    // copy. Comparing pointers afterwards shows that the vectors are still the same objects.
    map = same;
    EXPECT_EQ(map.VectCodes, list);
    EXPECT_EQ(map.Winner, list[3]);
    EXPECT_EQ(map.UserData, (Values{7.0, 8.0}));
    EXPECT_EQ(map.VectCodes[2]->Vect, Values{20.0});
}

TEST(Kohonen, TrainingSpreadsTheMapOverASquare)
{
    // A 6 x 6 grid starting in a small patch at the centre of the unit
    // square, trained on uniform points with a shrinking neighbourhood.
    Kohonen map(2, 2);
    map.CreateUniformVC(6, 0.45, 0.55);
    // The fixed seed repeats the generator's sequence in each run. The starting components are
    // drawn by the map itself, not from this generator.
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    constexpr int steps = 20000;
    Values x(2);
    for (int t = 0; t < steps; ++t) {
        const double progress = double(t) / steps;
        // The ray bounds squared grid distances and shrinks from 9 to about 1.5. Early updates
        // reach two steps along both axes (4 + 4 = 8); late ones reach direct neighbours at 1 but
        // not diagonal ones at 2.
        map.LearnRay = 9.0 - 7.5 * progress;
        // The factor stays between 0.02 and 0.5, so each update lands between the old vector and a
        // point of the square. That is why no component can leave the range from 0 to 1.
        map.LearnFactor = 0.5 - 0.48 * progress;
        x[0] = uniform(generator);
        x[1] = uniform(generator);
        map.Learn(&x);
    }

    int quadrant[2][2] = {};
    Values low{1, 1};
    Values high{0, 0};
    for (const VectCode* v : map.VectCodes) {
        for (int i = 0; i < 2; ++i) {
            ASSERT_GE(v->Vect[i], 0.0);
            ASSERT_LE(v->Vect[i], 1.0);
            low[i] = std::min(low[i], v->Vect[i]);
            high[i] = std::max(high[i], v->Vect[i]);
        }
        // The comparisons serve as indices 0 and 1: a vector at (0.7, 0.2) counts in
        // quadrant[1][0]. A perfectly even spread would give 9 in each.
        ++quadrant[v->Vect[0] > 0.5][v->Vect[1] > 0.5];
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(low[i], 0.2);
        EXPECT_GT(high[i], 0.8);
    }
    for (auto& row : quadrant)
        for (int count : row)
            EXPECT_GE(count, 6) << "of 36 code vectors in a quarter of the square";
    // The corners of the grid end up far apart (about 1.1, from 0.02 at the
    // start): the map has unfolded rather than twisted.
    const VectCode* first = map.VectCodes.front();
    // In the lexicographic order of CreateUniformVC the first vector is grid corner (0, 0) and the
    // last is the opposite corner (5, 5).
    const VectCode* last = map.VectCodes.back();
    EXPECT_GT(Kohonen::SqVectDist(&first->Vect, &last->Vect), 0.8);
}

}  // namespace
