// Fatal conditions reported by a throw: the exact message as what(), nothing
// written, and the object involved as it was before the call.
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/unit.h>

#include "capture.h"
#include "kohonen_fixtures.h"
#include "net_fixtures.h"
#include "throw_fatal.h"
#include "written.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Net = net<double, double>;

const char* const unknown_type = "Type de neurone inconnu.";

TEST(FatalError, UnknownUnitTypeLeavesTheUnit)
{
    // Held to the end of the test, so that every call below reports its fatal error by a throw.
    throw_fatal_errors throwing;
    struct Case {
        const char* what;
        std::function<void(unit<double>&)> call;
    };
    // The last case pairs its bad type with new values for the other fields, so a field assigned
    // before the type is refused would show in the comparison below.
    const Case cases[] = {
        {"set_t(3)", [](unit<double>& v) { v.set_t(3); }},
        {"set_t(-1)", [](unit<double>& v) { v.set_t(-1); }},
        {"set with type -2", [](unit<double>& v) { v.set("b", -2, 4, 5, 6, 0.5, 0.5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh unit for each case, so that one case cannot hide or cause a change in the next.
        unit<double> v("a", 1, 1, 2, 3, 0.25, 0.75);
        cout_capture out;
        EXPECT_EQ(fatal_message([&] { c.call(v); }), unknown_type);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(v, unit<double>("a", 1, 1, 2, 3, 0.25, 0.75));
        EXPECT_EQ(v.o(), 0.75);
    }
    // A constructor that throws leaves no object to compare, so only the message is checked.
    EXPECT_EQ(fatal_message([] { unit<double> v("a", 7); }), unknown_type);
}

TEST(FatalError, AddNeurWithAnUnknownTypeLeavesTheNetwork)
{
    throw_fatal_errors throwing;
    Net n = pmc_2_3_1<Net>("n");
    const std::string before = written(n);
    EXPECT_EQ(fatal_message([&] { n.add_neur("x", 3, 0, 0, 0, 0, 0); }), unknown_type);
    // Still the 2 + 3 + 1 units of the fixture.
    EXPECT_EQ(n.nu(), 6);
    EXPECT_EQ(n.fo(), 5);
    EXPECT_EQ(written(n), before);
}

TEST(FatalError, MapConditions)
{
    throw_fatal_errors throwing;
    const Values two{1, 2};
    // One value more than the code vectors of the map hold, which is what the size checks must
    // refuse.
    const Values three{1, 2, 3};
    const VectCode plane{{0, 0}, {}, 0};
    const VectCode space{{0, 0, 0}, {}, 0};
    Kohonen map(2, 2);
    map.AddVectCode(code_vector({0, 0}, {0, 0}));
    map.AddVectCode(code_vector({0, 1}, {1, 1}));
    // Gives the map a known winner before the failures: {1, 2} is at squared distance 5 from the
    // first code vector and 1 from the second, so index 1 wins. A failing call that reset or
    // replaced it would be seen.
    map.FindWinner(&two);
    const std::string vect = "Kohonen::VectDist : tailles de vecteurs incompatibles";
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    // With both sizes wrong, the message names ndim, so that one is tested first. The constructor
    // and SqVectDist cases do not touch map, whose checks then hold trivially.
    const Case cases[] = {
        {"ndim 0", [] { Kohonen(0, 3); }, "Kohonen::Kohonen : mauvais ndim"},
        {"ndim 0 and ncdim 0", [] { Kohonen(0, 0); }, "Kohonen::Kohonen : mauvais ndim"},
        {"ncdim -5", [] { Kohonen(2, -5); }, "Kohonen::Kohonen : mauvais ncdim"},
        {"SqVectDist", [&] { Kohonen::SqVectDist(&two, &three); }, vect},
        {"FindWinner", [&] { map.FindWinner(&three); }, vect},
        {"Density", [&] { map.Density(&three); }, vect},
        {"Learn", [&] { map.Learn(&three); }, vect},
        {"MapDist", [&] { map.MapDist(&plane, &space); },
         "Kohonen::MapDist : pas le bon nb de coordonnees."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken again for each case, though the map should be the same throughout, since all cases
        // share it.
        const std::string before = written(map);
        cerr_capture err;
        EXPECT_EQ(fatal_message(c.call), c.message);
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(written(map), before);
        EXPECT_EQ(map.Winner, map.VectCodes[1]);
        EXPECT_EQ(map.WinnerIndex, 1);
        EXPECT_EQ(map.WinnerDist, 1.0);  // (1 - 1)^2 + (2 - 1)^2
    }
}

TEST(FatalError, LearnWithCodeVectorsOfOtherCoordinatesMovesNothing)
{
    throw_fatal_errors throwing;
    Kohonen map(2, 1);
    map.AddVectCode(code_vector({0, 0}, {0}));
    map.AddVectCode(code_vector({0, 1}, {1}));
    map.VectCodes.push_back(code_vector({0, 0, 2}, {5}));  // past AddVectCode's check
    // The second code vector is its own nearest, at distance 0, which makes index 1 the recorded
    // winner.
    map.FindWinner(&map.VectCodes[1]->Vect);
    const std::string before = written(map);
    // Nearest to the first code vector (0.0625 against 0.5625 and 22.5625), so a Learn that
    // recorded its winner before failing would change the index from 1 to 0.
    const Values x{0.25};
    EXPECT_EQ(fatal_message([&] { map.Learn(&x); }),
              "Kohonen::MapDist : pas le bon nb de coordonnees.");
    // The first two code vectors have matching coordinates, so a Learn that moved them one by one
    // before meeting the third would show here.
    EXPECT_EQ(written(map), before);
    EXPECT_EQ(map.Winner, map.VectCodes[1]);
    EXPECT_EQ(map.WinnerIndex, 1);
    EXPECT_EQ(map.WinnerDist, 0.0);
}

}  // namespace
