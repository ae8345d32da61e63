// What a reader would refuse is not written: networks and perceptrons whose
// names would break their lines or whose biases or weights are not finite,
// maps that their reader takes for a format error; and a map file whose last
// values cannot be read is refused whole.
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>

#include "files.h"
#include "message_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

using network = net<double, double>;
using perceptron = mlp<double, double>;

// Two inputs (units 0 and 1) linked to one output (unit 2).
template <class Network>
Network small(const char* name = "petit")
{
    int sizes[] = {2, 1};
    Network n(name, 2, sizes);
    n.u()[2].set_bi(0.5);
    n.l()[0].le()[1].set_w(-0.25);
    return n;
}

struct NetCase {
    const char* what;
    std::function<void(network&)> spoil;
    const char* message;
};

const NetCase net_cases[] = {
    {"network name over two lines", [](network& n) { n = small<network>("x\nno. of units : 9"); },
     "Nom du reseau sur plusieurs lignes : ecriture impossible.\n"},
    {"unit name with a bar", [](network& n) { n.u()[1].set_nm("a|b"); },
     "Nom du neurone 1 avec \"|\" ou une fin de ligne : ecriture impossible.\n"},
    {"unit name over two lines", [](network& n) { n.u()[1].set_nm("a\nb"); },
     "Nom du neurone 1 avec \"|\" ou une fin de ligne : ecriture impossible.\n"},
    {"bias NaN", [](network& n) { n.u()[2].set_bi(std::nan("")); },
     "Biais non fini du neurone 2 : ecriture impossible.\n"},
    {"bias infinite", [](network& n) { n.u()[2].set_bi(HUGE_VAL); },
     "Biais non fini du neurone 2 : ecriture impossible.\n"},
    {"weight infinite", [](network& n) { n.l()[0].le()[0].set_w(-HUGE_VAL); },
     "Poids non fini du lien 0 -> 2 : ecriture impossible.\n"},
    {"weight NaN", [](network& n) { n.l()[0].le()[1].set_w(std::nan("")); },
     "Poids non fini du lien 1 -> 2 : ecriture impossible.\n"},
};

class SaveRefusal : public TempFolderTest {};

TEST_F(SaveRefusal, NetworkTheReaderWouldRefuseIsNotWritten)
{
    const std::string file = path("old.net");
    for (const NetCase& c : net_cases) {
        SCOPED_TRACE(c.what);
        network n = small<network>();
        c.spoil(n);
        for (const bool exact : {false, true}) {
            message_capture m;
            std::ostringstream os;
            EXPECT_EQ(n.save(os, exact), 1);
            EXPECT_EQ(os.str(), "");
            EXPECT_EQ(m.out(), c.message);
        }
        std::ofstream(file) << "old";
        message_capture m;
        EXPECT_EQ(n.save(file.c_str()), 1);
        EXPECT_EQ(m.out(), c.message);
        EXPECT_EQ(read_file(file), "old");
    }
}

TEST_F(SaveRefusal, PerceptronTheReaderWouldRefuseIsNotWritten)
{
    const std::string file = path("old.net");
    std::ofstream(file) << "old";
    perceptron m = small<perceptron>();
    m.l()[0].le()[1].set_w(std::nan(""));
    message_capture messages;
    EXPECT_EQ(m.save(file.c_str()), 1);
    EXPECT_EQ(messages.out(), "Poids non fini du lien 1 -> 2 : ecriture impossible.\n");
    EXPECT_EQ(read_file(file), "old");
}

// What the reader does take back is written: a CR in a name comes back with
// it, and unit outputs are not read at all.
TEST_F(SaveRefusal, WhatTheReaderTakesIsStillWritten)
{
    network n = small<network>("cr\r");
    n.u()[0].set_nm("a\rb");
    n.u()[2].set_o(std::nan(""));
    message_capture m;
    std::stringstream text;
    ASSERT_EQ(n.save(text), 0);
    network back;
    ASSERT_EQ(back.load(text), 0) << m.out();
    EXPECT_STREQ(back.nm(), "cr\r");
    EXPECT_STREQ(back.u()[0].nm(), "      a\rb");  // the blank after the bar, then 8 wide
    EXPECT_EQ(back.l()[0].le()[1].w(), -0.25);
}

Kohonen small_map()
{
    Kohonen map(1, 2);
    map.AddVectCode(new VectCode{{0}, {1, 2}, 0});
    map.AddVectCode(new VectCode{{1}, {3, 4}, 1});
    return map;
}

struct MapCase {
    const char* what;
    std::function<void(Kohonen&)> spoil;
    const char* reason;
};

const MapCase map_cases[] = {
    {"no code vectors", [](Kohonen& m) { m.Empty(); }, "carte sans vecteur code"},
    {"LearnRay 0", [](Kohonen& m) { m.LearnRay = 0; },
     "parametre d'apprentissage non positif ou non fini"},
    {"DensityRay NaN", [](Kohonen& m) { m.DensityRay = std::nan(""); },
     "parametre d'apprentissage non positif ou non fini"},
    {"LearnFactor infinite", [](Kohonen& m) { m.LearnFactor = HUGE_VAL; },
     "parametre d'apprentissage non positif ou non fini"},
    {"component NaN", [](Kohonen& m) { m.VectCodes[1]->Vect[1] = std::nan(""); },
     "valeur non finie dans le vecteur 1"},
    {"coordinate infinite", [](Kohonen& m) { m.VectCodes[0]->Coord[0] = HUGE_VAL; },
     "valeur non finie dans le vecteur 0"},
    {"code vector of other sizes", [](Kohonen& m) { m.VectCodes[1]->Vect.push_back(5); },
     "vecteur 1 d'autres dimensions que la carte"},
    {"user value NaN", [](Kohonen& m) { m.UserData = {1, std::nan("")}; },
     "valeur non finie dans UserData"},
};

TEST_F(SaveRefusal, MapTheReaderWouldRefuseIsNotWritten)
{
    const std::string file = path("old.koh");
    for (const MapCase& c : map_cases) {
        SCOPED_TRACE(c.what);
        Kohonen map = small_map();
        c.spoil(map);
        std::ofstream(file) << "old";
        message_capture m;
        EXPECT_EQ(map.Save(file.c_str()), 0);
        EXPECT_EQ(m.err(), std::string("Kohonen::Save : ") + c.reason + ", ecriture de " + file +
                               " impossible.\n");
        EXPECT_EQ(read_file(file), "old");
    }
}

// A map file whose last values cannot be read is refused whole: Load gives
// 0 and the map stays as it was.
TEST_F(SaveRefusal, MapFileCutInItsLastValuesIsRefused)
{
    const std::string header =
        "Kohonen :\nNDim : 1\tNCDim : 2\tNVCode : 2\tLearnRay : 5\tLearnFactor : 1"
        "\tDensityRay : 5\tUserData : ";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"cut in the last code vector",
         header + "0\nClass : 0\tCoord : 0\tVect : 1\t2\t\nClass : 1\tCoord : 1\tVect : 3"},
        {"nan in the last code vector",
         header + "0\nClass : 0\tCoord : 0\tVect : 1\t2\t\nClass : 1\tCoord : 1\tVect : nan\t4\n"},
        {"user values missing",
         header + "2\nClass : 0\tCoord : 0\tVect : 1\t2\t\nClass : 1\tCoord : 1\tVect : 3\t4\n7\n"},
    };
    const std::string file = path("cut.koh");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file) << c.text;
        Kohonen map(3, 3);
        map.AddVectCode(new VectCode{{1, 2, 3}, {4, 5, 6}, 7});
        message_capture m;
        EXPECT_EQ(map.Load(file.c_str()), 0);
        EXPECT_EQ(m.err(), "Kohonen::Load : fin de " + file +
                               " illisible (vecteur ou valeurs incompletes).\n");
        EXPECT_EQ(map.NDim, 3u);
        ASSERT_EQ(map.VectCodes.size(), 1u);
        EXPECT_EQ(map.VectCodes[0]->Class, 7);
    }
    // The same file, whole, loads.
    std::ofstream(file) << header + "0\nClass : 0\tCoord : 0\tVect : 1\t2\t\n"
                                    "Class : 1\tCoord : 1\tVect : 3\t4\t\n\n";
    Kohonen map(3, 3);
    EXPECT_EQ(map.Load(file.c_str()), 1);
    EXPECT_EQ(map.VectCodes.size(), 2u);
}

}  // namespace
