// The texts of Kohonen maps and Gaussian networks in English: fatal texts
// (thrown and at exit), messages on standard error, and the refusals of
// their saves and loads, reasons included.
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/messages.h>

#include "death_output.h"
#include "files.h"
#include "in_english.h"
#include "kohonen_fixtures.h"
#include "message_capture.h"
#include "throw_fatal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

void read_map(const std::string& text)
{
    std::istringstream is(text);
    Kohonen map(1, 1);
    is >> map;
}

const std::string header = "Kohonen :\nNDim : 1\tNCDim : 2\tNVCode : 2\tLearnRay : 5"
                           "\tLearnFactor : 1\tDensityRay : 5\tUserData : 0\n";

struct FatalCase {
    const char* what;
    std::function<void()> fail;
    const char* text;
};

TEST(MapEnglish, FatalTextsThrown)
{
    const Values two{1, 2};
    const Values three{1, 2, 3};
    const VectCode plane{{0, 0}, {}, 0};
    const VectCode line{{0}, {}, 0};
    const FatalCase cases[] = {
        {"ndim 0", [] { Kohonen(0, 3); }, "Kohonen::Kohonen: bad ndim"},
        {"ncdim -5", [] { Kohonen(2, -5); }, "Kohonen::Kohonen: bad ncdim"},
        {"SqVectDist", [&] { Kohonen::SqVectDist(&two, &three); },
         "Kohonen::VectDist: incompatible vector sizes"},
        {"MapDist", [&] { Kohonen(1, 1).MapDist(&plane, &line); },
         "Kohonen::MapDist: wrong number of coordinates."},
        {"empty stream", [] { read_map(""); }, "istream >> Kohonen: bad file"},
        {"NDim 0", [] { read_map("Kohonen :\nNDim : 0\n"); }, "istream >> Kohonen: bad NDim"},
        {"LearnFactor 0",
         [] { read_map("Kohonen :\nNDim : 1\tNCDim : 2\tNVCode : 2\tLearnRay : 5"
                       "\tLearnFactor : 0\n"); },
         "istream >> Kohonen: bad LearnFactor"},
        {"UserData missing",
         [] { read_map("Kohonen :\nNDim : 1\tNCDim : 2\tNVCode : 2\tLearnRay : 5"
                       "\tLearnFactor : 1\tDensityRay : 5\n"); },
         "istream >> Kohonen: bad UserData"},
        {"fewer code vectors than declared",
         [] { read_map(header + "Class : 0\tCoord : 0\tVect : 1\t2\t\n"); },
         "istream >> Kohonen: bad class of vector 1"},
        {"Coord missing", [] { read_map(header + "Class : 0\tVect : 1\t2\t\n"); },
         "istream >> Kohonen: bad coordinates of vector 0"},
        {"Vect missing",
         [] { read_map(header + "Class : 0\tCoord : 0\tVect : 1\t2\t\nClass : 1\tCoord : 1\t\n"); },
         "istream >> Kohonen: bad components of vector 1"},
    };
    const in_english english;
    const throw_fatal_errors throwing;
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fatal_message(c.fail), c.text);
    }
}

TEST(MapEnglishDeathTest, FatalTextsAtExitEndWithTheirLineEnd)
{
    const in_english english;
    EXPECT_EXIT(Kohonen(0, 3), testing::ExitedWithCode(1),
                exactly("Kohonen::Kohonen: bad ndim\n"));
    EXPECT_EXIT(read_map(header + "Class : 0\tCoord : 0\tVect : 1\t2\t\n"),
                testing::ExitedWithCode(1),
                exactly("istream >> Kohonen: bad class of vector 1\n"));
}

TEST(MapEnglish, MessagesOnStandardError)
{
    const in_english english;
    message_capture m;
    Kohonen map(1, 1);
    const Values x{1};
    EXPECT_EQ(map.Learn(&x), 0);  // no code vector to win
    VectCode* wide = code_vector({0}, {1, 2});
    EXPECT_EQ(map.AddVectCode(wide), 0);
    delete wide;
    VectCode stranger{{0}, {1}, 0};
    EXPECT_EQ(map.DelVectCode(&stranger), 0);
    map.ChangeDims(0, 1);
    EXPECT_EQ(m.err(), "Problem: code vector not found\n"
                       "Kohonen::AddvectCode: the dimensions do not match\n"
                       "Kohonen::DelVectCode: vector not found\n"
                       "Kohonen::ChangeDims: incorrect value(s).\n");
    EXPECT_EQ(m.out(), "");
}

class SomGaussEnglishFiles : public TempFolderTest {};

Kohonen small_map()
{
    Kohonen map(1, 2);
    map.AddVectCode(code_vector({0}, {1, 2}));
    map.AddVectCode(code_vector({1}, {3, 4}, 1));
    return map;
}

TEST_F(SomGaussEnglishFiles, MapSaveRefusalsGiveTheirReason)
{
    struct Case {
        const char* what;
        std::function<void(Kohonen&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"no code vectors", [](Kohonen& m) { m.Empty(); }, "map without code vectors"},
        {"LearnRay 0", [](Kohonen& m) { m.LearnRay = 0; },
         "learning parameter not positive or not finite"},
        {"component NaN", [](Kohonen& m) { m.VectCodes[1]->Vect[1] = std::nan(""); },
         "non-finite value in vector 1"},
        {"code vector of other sizes", [](Kohonen& m) { m.VectCodes[1]->Vect.push_back(5); },
         "vector 1 has other dimensions than the map"},
        {"user value NaN", [](Kohonen& m) { m.UserData = {std::nan("")}; },
         "non-finite value in UserData"},
    };
    const std::string file = path("map.koh");
    const in_english english;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kohonen map = small_map();
        c.spoil(map);
        message_capture m;
        EXPECT_EQ(map.Save(file.c_str()), 0);
        EXPECT_EQ(m.err(), "Kohonen::Save: " + std::string(c.reason) + ", cannot write " + file +
                               ".\n");
    }
}

TEST_F(SomGaussEnglishFiles, MapSaveAndLoadNameTheFile)
{
    const std::string no_folder = path("no/map");
    const std::string missing = path("missing");
    const std::string cut = path("cut.koh");
    std::ofstream(cut) << header + "Class : 0\tCoord : 0\tVect : 1\t2\t\nClass : 1\tCoord : 1\t"
                                   "Vect : 3";
    const in_english english;
    message_capture m;
    Kohonen map = small_map();
    EXPECT_EQ(map.Save(no_folder.c_str()), 0);
    EXPECT_EQ(map.Load(missing.c_str()), 0);
    EXPECT_EQ(map.Load(cut.c_str()), 0);
    EXPECT_EQ(m.err(), "Kohonen::Save: cannot open " + no_folder + ".koh.\n"
                       "Kohonen::Load: file " + missing + ".koh not found.\n"
                       "Kohonen::Load: end of " + cut +
                           " unreadable (incomplete vector or values).\n");
}

GaussNet two_kernels()
{
    GaussNet n;
    n.init(2, 2, true);
    for (unsigned i = 0; i < 2; ++i) {
        n.gauss(i).center[0] = i;
        n.gauss(i).center[1] = 0;
        n.gauss(i).sigma[0] = 1;
    }
    return n;
}

TEST_F(SomGaussEnglishFiles, GaussNetSaveAndLoadNameTheFile)
{
    const std::string missing = path("missing.gauss");
    const std::string bad = path("bad.gauss");
    const std::string no_folder = path("no/such/folder.gauss");
    const std::string file = path("net.gauss");
    std::ofstream(bad) << "GaussNet 1\ndim x\n";
    const in_english english;
    message_capture m;
    GaussNet n = two_kernels();
    EXPECT_FALSE(n.load(missing.c_str()));
    EXPECT_FALSE(n.load(bad.c_str()));
    EXPECT_FALSE(n.save(no_folder.c_str()));
    n.gauss(1).init(1, true);
    EXPECT_FALSE(n.save(file.c_str()));
    EXPECT_EQ(m.err(), "GaussNet::load: cannot open " + missing +
                           ": No such file or directory.\n"
                           "GaussNet::load: bad file " + bad + ".\n"
                           "GaussNet::save: cannot open " + no_folder +
                           ": No such file or directory.\n"
                           "GaussNet::save: kernel 1 lacks the network's 2 coordinates: "
                           "cannot write " + file + ".\n");
}

TEST(GaussEnglish, ZeroSingleWidthIsReported)
{
    GaussNet n = two_kernels();
    n.gauss(0).sigma[0] = 0;
    const in_english english;
    message_capture m;
    n.eval({0, 0});
    EXPECT_EQ(m.err(), "Gaussian: no standard deviation\n");
}

}  // namespace
