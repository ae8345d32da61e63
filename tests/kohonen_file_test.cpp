// The text file format of Kohonen maps: writer, reader, named files, dumps.
#include <ruzoduvuz/kohonen.h>

#include "capture.h"
#include "crlf.h"
#include "death_output.h"
#include "files.h"
#include "kohonen_fixtures.h"
#include "throw_fatal.h"
#include "written.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Two code vectors of NDim 2 and NCDim 3, default parameters.
Kohonen small_map()
{
    // The values are picked for how a stream at its default six digits prints them: 1e-07 goes to
    // exponent form, 100000 still fits in full, and 1234567 is rounded to 1.23457e+06. The first
    // vector leaves the class out and gets 0.
    Kohonen map(2, 3);
    map.AddVectCode(code_vector({0, 1}, {0.5, 1e-07, -2.25}));
    map.AddVectCode(code_vector({1.5, 100000}, {1234567, 0, 1}, -3));
    return map;
}

// Header values are written bare, while coordinates and components are padded to ten characters
// after the space that follows the colon. 1.23457e+06 has eleven characters, so it overflows its
// column instead of being cut. The closing empty line is the user value line, written even when
// there are no values.
TEST(KohonenWriter, WritesTheExactFormat)
{
    EXPECT_EQ(written(small_map()),
              "Kohonen :\n"
              "NDim : 2\tNCDim : 3\tNVCode : 2\tLearnRay : 5\tLearnFactor : 1"
              "\tDensityRay : 5\tUserData : 0\n"
              "Class : 0\tCoord :          0\t         1\t"
              "Vect :        0.5\t     1e-07\t     -2.25\t\n"
              "Class : -3\tCoord :        1.5\t    100000\t"
              "Vect : 1.23457e+06\t         0\t         1\t\n"
              "\n");
}

// The precision set on the stream reaches header and vectors alike: 2.71828 becomes 2.72 and
// 3.14159265 becomes 3.14. User values are padded to ten characters too and stand on one line
// after the last code vector.
TEST(KohonenWriter, UsesTheStreamsNumberFormatAndEndsWithTheUserValues)
{
    Kohonen map(1, 1);
    map.AddVectCode(code_vector({2}, {3.14159265}, 12));
    map.LearnRay = 2.71828;
    map.UserData = {3, -0.125};
    std::ostringstream os;
    os << std::setprecision(3) << map;
    EXPECT_EQ(os.str(),
              "Kohonen :\n"
              "NDim : 1\tNCDim : 1\tNVCode : 1\tLearnRay : 2.72\tLearnFactor : 1"
              "\tDensityRay : 5\tUserData : 2\n"
              "Class : 12\tCoord :          2\tVect :       3.14\t\n"
              "         3\t    -0.125\t\n");
}

// The header of a map file with the given values, then two code vectors of
// one coordinate and two components.
std::string map_text(const std::string& ndim = "1", const std::string& ncdim = "2",
                     const std::string& nvcode = "2", const std::string& learn_ray = "5",
                     const std::string& user_data = "0")
{
    // Only the header follows the arguments; the two code vectors stay the same. A caller can thus
    // declare counts the body does not hold, and one that passes a user_data above 0 appends the
    // values itself.
    return "Kohonen :\nNDim : " + ndim + "\tNCDim : " + ncdim + "\tNVCode : " + nvcode +
           "\tLearnRay : " + learn_ray +
           "\tLearnFactor : 1\tDensityRay : 5\tUserData : " + user_data +
           "\n"
           "Class : 0\tCoord : 0\tVect : 1\t2\t\n"
           "Class : 1\tCoord : 1\tVect : 3\t4\t\n";
}

Kohonen read_map(const std::string& text, bool* stream_good = nullptr)
{
    std::istringstream is(text);
    // The map starts with dimensions 3 and 3, which no text in these tests declares, so a result
    // with the right dimensions must have taken them from the text.
    Kohonen map(3, 3);
    is >> map;
    // fail() is asked rather than good(), because a last number that ends at the end of the text
    // sets eofbit, which is no error here.
    if (stream_good)
        *stream_good = !is.fail();
    return map;
}

// The two maps are compared as text, since the numbers lose digits on the way: 1234567 comes back
// as 1234570. The winner is not part of the format, so a map that has been read has none.
TEST(KohonenReader, ReadsWhatTheWriterWrote)
{
    Kohonen map = small_map();
    map.UserData = {0.25};
    map.DensityRay = 0.5;
    bool good = false;
    const Kohonen read = read_map(written(map), &good);
    EXPECT_TRUE(good);
    EXPECT_EQ(written(read), written(map));
    EXPECT_EQ(read.Winner, nullptr);
    EXPECT_EQ(read.WinnerIndex, 0);
}

// A value may stand on a later line than its heading, and a space separates fields as well as a
// tab. The result must equal the map read from the regular layout.
TEST(KohonenReader, PassesOverCommentsBlankLinesAndLinesWithoutHeadings)
{
    const std::string loose =
        "  Kohonen :\n"
        "# written by hand\n"
        "\n"
        "a line without a heading\n"
        "NDim   :\n 1\tNCDim : 2 NVCode : 2\n"
        "LearnRay : 5\tLearnFactor : 1\tDensityRay : 5\tUserData : 0\n"
        "# the code vectors\n"
        "Class : 0 Coord :\n0\nVect : 1 2\n"
        "Class : 1\tCoord : 1\tVect : 3\t4\t\n";
    EXPECT_EQ(written(read_map(loose)), written(read_map(map_text())));
}

// The count in the header decides how many values are read, not the line structure: here the third
// value stands on a line of its own.
TEST(KohonenReader, ReadsTheDeclaredUserValues)
{
    const Kohonen three = read_map(map_text("1", "2", "2", "5", "3") + "0.5\t-1\t\n7\n");
    EXPECT_EQ(three.UserData, (Values{0.5, -1, 7}));
    EXPECT_TRUE(read_map(map_text()).UserData.empty());
}

// The same text is read with both kinds of line end, and a carriage return must neither spoil the
// number before it nor set the stream to failed.
TEST(KohonenReader, CrlfLineEndsBetweenUserValuesAndCodeVectors)
{
    const std::string text = map_text("1", "2", "2", "5", "3") + "0.5\t-1\t\n7\n";
    bool good = false;
    const Kohonen crlf = read_map(with_crlf(text), &good);
    EXPECT_TRUE(good);
    EXPECT_EQ(crlf.UserData, (Values{0.5, -1, 7}));
    EXPECT_EQ(written(crlf), written(read_map(text)));
}

TEST(KohonenReader, StopsAtTheEndOfTheStreamWhateverTheCounts)
{
    // Counts far beyond what the text holds cost neither memory nor time;
    // the text is refused whole, as values at its end are missing.
    bool good = true;
    const Kohonen many_values =
        read_map(map_text("1", "2", "2", "5", "4000000000") + "1 2\n", &good);
    EXPECT_FALSE(good);
    EXPECT_TRUE(many_values.UserData.empty());
    EXPECT_TRUE(many_values.VectCodes.empty());
    EXPECT_EQ(many_values.NDim, 3u);

    cerr_capture err;
    const Kohonen many_components = read_map(
        "Kohonen :\nNDim : 1\tNCDim : 4000000000\tNVCode : 1\tLearnRay : 5\t"
        "LearnFactor : 1\tDensityRay : 5\tUserData : 0\nClass : 0\tCoord : 0\tVect : 1\t2\t\n",
        &good);
    EXPECT_EQ(err.str(), "");
    EXPECT_FALSE(good);
    EXPECT_TRUE(many_components.VectCodes.empty());
    EXPECT_EQ(many_components.NCDim, 3u);
}

// The message is the full text expected on standard error, with its line end.
struct FatalCase {
    const char* what;
    std::string text;
    std::string message;
};

// Every format error of the reader, with its message.
std::vector<FatalCase> reader_fatal_cases()
{
    // Declares two code vectors and holds none, so that each case can append its own, complete or
    // broken.
    const std::string header = "Kohonen :\nNDim : 1\tNCDim : 2\tNVCode : 2\tLearnRay : 5"
                               "\tLearnFactor : 1\tDensityRay : 5\tUserData : 0\n";
    // Vector numbers in the messages count from 0: with two vectors present and more declared, the
    // error names vector 2. The message about coordinates is for a missing Coord heading; a
    // coordinate that cannot be read shows up as an error in the components. The last case shows
    // that a map without code vectors can be written but not read back, as NVCode must be above 0.
    return {
        {"empty stream", "", "istream >> Kohonen : mauvais fichier\n"},
        {"other first heading", "NDim : 1\n", "istream >> Kohonen : mauvais fichier\n"},
        {"NDim 0", map_text("0"), "istream >> Kohonen : mauvais NDim\n"},
        {"NDim not a number", map_text("x"), "istream >> Kohonen : mauvais NDim\n"},
        {"NDim missing", "Kohonen :\nNCDim : 2\n", "istream >> Kohonen : mauvais NDim\n"},
        {"NCDim 0", map_text("1", "0"), "istream >> Kohonen : mauvais NCDim\n"},
        {"NVCode 0", map_text("1", "2", "0"), "istream >> Kohonen : mauvais NVCode\n"},
        {"LearnRay 0", map_text("1", "2", "2", "0"), "istream >> Kohonen : mauvais LearnRay\n"},
        {"LearnRay negative", map_text("1", "2", "2", "-1.5"),
         "istream >> Kohonen : mauvais LearnRay\n"},
        {"LearnFactor 0",
         "Kohonen :\nNDim : 1\tNCDim : 2\tNVCode : 2\tLearnRay : 5\tLearnFactor : 0\n",
         "istream >> Kohonen : mauvais LearnFactor\n"},
        {"DensityRay negative",
         "Kohonen :\nNDim : 1\tNCDim : 2\tNVCode : 2\tLearnRay : 5\tLearnFactor : 1"
         "\tDensityRay : -0.5\n",
         "istream >> Kohonen : mauvais DensityRay\n"},
        {"UserData missing",
         "Kohonen :\nNDim : 1\tNCDim : 2\tNVCode : 2\tLearnRay : 5\tLearnFactor : 1"
         "\tDensityRay : 5\n",
         "istream >> Kohonen : mauvais UserData\n"},
        {"fewer code vectors than declared", header + "Class : 0\tCoord : 0\tVect : 1\t2\t\n",
         "istream >> Kohonen : mauvaise classe vecteur 1\n"},
        {"huge code vector count", map_text("1", "2", "4000000000"),
         "istream >> Kohonen : mauvaise classe vecteur 2\n"},
        {"Coord missing", header + "Class : 0\tVect : 1\t2\t\n",
         "istream >> Kohonen : mauvaises coordonnees vecteur 0\n"},
        {"Vect missing",
         header + "Class : 0\tCoord : 0\tVect : 1\t2\t\nClass : 1\tCoord : 1\t\n",
         "istream >> Kohonen : mauvaises composantes vecteur 1\n"},
        {"coordinate not a number", header + "Class : 0\tCoord : x\tVect : 1\t2\t\n",
         "istream >> Kohonen : mauvaises composantes vecteur 0\n"},
        {"huge coordinate count", map_text("4000000000"),
         "istream >> Kohonen : mauvaises composantes vecteur 0\n"},
        {"file of an empty map", written(Kohonen(2, 2)), "istream >> Kohonen : mauvais NVCode\n"},
    };
}

// EXPECT_EXIT runs each read in a child process, so the exit with status 1 does not end the test
// program and the loop can go on to the next case.
TEST(KohonenReaderDeathTest, FormatErrorsAreFatal)
{
    for (const FatalCase& c : reader_fatal_cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(read_map(c.text), testing::ExitedWithCode(1), exactly(c.message));
    }
}

TEST(KohonenReader, FormatErrorsThrownWhenAskedLeaveTheMapAsItWas)
{
    // While this object lives, a fatal error arrives as an exception instead of ending the
    // process, which lets the test look at the map afterwards.
    throw_fatal_errors throwing;
    for (const FatalCase& c : reader_fatal_cases()) {
        SCOPED_TRACE(c.what);
        Kohonen map = small_map();
        map.UserData = {7, 8};
        // Searching with the second vector's own components gives distance 0, so that vector wins.
        // The winner is then not the default, and a reader that reset it before failing would be
        // noticed.
        map.FindWinner(&map.VectCodes[1]->Vect);
        const std::string before = written(map);
        std::istringstream is(c.text);
        cerr_capture err;
        // The exception carries the message without the line end that the printed form has, hence
        // the added one. Nothing may be printed as well.
        EXPECT_EQ(fatal_message([&] { is >> map; }) + "\n", c.message);
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(written(map), before);
        // Winner points at one of the map's own vectors, so the reader must not replace them until
        // the whole text has been accepted; otherwise this pointer would be left behind.
        EXPECT_EQ(map.Winner, map.VectCodes[1]);
        EXPECT_EQ(map.WinnerIndex, 1);
    }
}

class KohonenFiles : public TempFolderTest {};

TEST_F(KohonenFiles, SavedMapLoadsBackToSixSignificantDigits)
{
    Kohonen map(2, 3);
    map.AddVectCode(code_vector({0, 1}, {1.23456789, -0.000987654321, 42}, 4));
    map.AddVectCode(code_vector({1, 0}, {98765.4321, 0.5, 1e-09}, -1));
    map.LearnRay = 2.345678912;
    map.LearnFactor = 0.0123456789;
    map.DensityRay = 7;
    map.UserData = {0.1234567891, 3};
    ASSERT_EQ(map.Save(path("map").c_str()), 1);

    Kohonen loaded(1, 1);
    ASSERT_EQ(loaded.Load(path("map").c_str()), 1);
    EXPECT_EQ(loaded.NDim, 2u);
    EXPECT_EQ(loaded.NCDim, 3u);
    ASSERT_EQ(loaded.VectCodes.size(), 2u);
    EXPECT_EQ(loaded.VectCodes[0]->Class, 4);
    EXPECT_EQ(loaded.VectCodes[1]->Class, -1);
    EXPECT_EQ(loaded.VectCodes[0]->Coord, (Values{0, 1}));
    EXPECT_EQ(loaded.VectCodes[1]->Coord, (Values{1, 0}));
    // Six significant digits do not count leading zeros: -0.000987654321 is saved as -0.000987654.
    // Exact comparison works because the literal and the text in the file are the same decimal
    // number and give the same double.
    EXPECT_EQ(loaded.VectCodes[0]->Vect, (Values{1.23457, -0.000987654, 42}));
    EXPECT_EQ(loaded.VectCodes[1]->Vect, (Values{98765.4, 0.5, 1e-09}));
    EXPECT_EQ(loaded.LearnRay, 2.34568);
    EXPECT_EQ(loaded.LearnFactor, 0.0123457);
    EXPECT_EQ(loaded.DensityRay, 7.0);
    EXPECT_EQ(loaded.UserData, (Values{0.123457, 3}));
}

TEST_F(KohonenFiles, ExactSaveLoadsBackEveryBit)
{
    Kohonen map(2, 3);
    map.AddVectCode(code_vector({0.1, 1.0 / 3}, {1.23456789, -0.000987654321, 1e-300}, 4));
    map.AddVectCode(code_vector({1, 0}, {98765.4321, 0.1 + 0.2, -5e-324}, -1));
    map.LearnRay = 2.345678912;
    map.LearnFactor = 0.0123456789;
    map.DensityRay = 1.0 / 7;
    map.UserData = {0.1234567891, 3};
    ASSERT_EQ(map.Save(path("map").c_str(), true), 1);
    // Every value that fits in ten characters keeps the width of the 6-digit form.
    const std::string text = read_file(path("map.koh"));
    EXPECT_NE(text.find("Coord :        0.1\t0.3333333333333333\t"), std::string::npos) << text;

    Kohonen loaded(1, 1);
    ASSERT_EQ(loaded.Load(path("map").c_str()), 1);
    ASSERT_EQ(loaded.VectCodes.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(loaded.VectCodes[k]->Coord, map.VectCodes[k]->Coord) << k;
        EXPECT_EQ(loaded.VectCodes[k]->Vect, map.VectCodes[k]->Vect) << k;
        EXPECT_EQ(loaded.VectCodes[k]->Class, map.VectCodes[k]->Class) << k;
    }
    EXPECT_EQ(loaded.LearnRay, map.LearnRay);
    EXPECT_EQ(loaded.LearnFactor, map.LearnFactor);
    EXPECT_EQ(loaded.DensityRay, map.DensityRay);
    EXPECT_EQ(loaded.UserData, map.UserData);

    // Without exact, the 6-digit file of Save(name).
    ASSERT_EQ(map.Save(path("six").c_str(), false), 1);
    ASSERT_EQ(map.Save(path("plain").c_str()), 1);
    EXPECT_EQ(read_file(path("six.koh")), read_file(path("plain.koh")));
}

TEST_F(KohonenFiles, NamesGetTheExtensionUnlessTheyEndWithIt)
{
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"map", "map.koh"},
        {"map.koh", "map.koh"},
        {"a.koh.koh", "a.koh.koh.koh"},
        {"x.kohx", "x.kohx.koh"},
    };
    const Kohonen map = small_map();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, as "map" and "map.koh" lead to the same file and
        // one left over could hide a save that wrote nothing. The listing below must then hold
        // exactly the expected file.
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_EQ(map.Save(path(c.name).c_str()), 1);
        EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir), fs::directory_iterator()),
                  std::vector<fs::path>{dir / c.file});
        Kohonen loaded(1, 1);
        EXPECT_EQ(loaded.Load(path(c.name).c_str()), 1);
        EXPECT_EQ(written(loaded), written(map));
    }
}

TEST_F(KohonenFiles, LongNamesAreNotCut)
{
    // The length is spread over three parts of 100 characters, since common file systems limit a
    // single name to about 255. The whole path still passes 300.
    const fs::path deep = dir / std::string(100, 'd') / std::string(100, 'e');
    fs::create_directories(deep);
    const std::string name = (deep / std::string(100, 'm')).string();
    ASSERT_GT(name.size(), 300u);
    const Kohonen map = small_map();
    ASSERT_EQ(map.Save(name.c_str()), 1);
    EXPECT_TRUE(fs::exists(name + ".koh"));
    Kohonen loaded(1, 1);
    EXPECT_EQ(loaded.Load(name.c_str()), 1);
    EXPECT_EQ(written(loaded), written(map));
}

TEST_F(KohonenFiles, SaveReportsAFileThatCannotBeCreated)
{
    // The folder "missing" is never created, so opening the file fails. Save answers with 0 and a
    // message that names the file with its extension added.
    const std::string name = path("missing/map");
    cerr_capture err;
    EXPECT_EQ(small_map().Save(name.c_str()), 0);
    EXPECT_EQ(err.str(),
              "Kohonen::Save : ouverture de " + name + ".koh impossible.\n");
}

// A file that cannot be opened is an ordinary failure, with a return of 0 and a message, unlike a
// format error, which is fatal.
TEST_F(KohonenFiles, LoadReportsAMissingFileAndKeepsTheMap)
{
    Kohonen map = small_map();
    map.UserData = {1};
    const std::string before = written(map);
    const std::string name = path("nofile");
    cerr_capture err;
    EXPECT_EQ(map.Load(name.c_str()), 0);
    EXPECT_EQ(err.str(), "Kohonen::Load : Fichier " + name + ".koh non trouve.\n");
    EXPECT_EQ(written(map), before);
}

TEST_F(KohonenFiles, LoadOfABadFileThrownWhenAskedKeepsTheMap)
{
    {
        // The inner block closes the stream, so the text is on disk before Load opens the file.
        // Its first heading is valid, and the error comes only at NDim.
        std::ofstream bad(path("bad.koh"));
        bad << "Kohonen :\nNDim : 0\n";
    }
    Kohonen map = small_map();
    const std::string before = written(map);
    throw_fatal_errors throwing;
    EXPECT_EQ(fatal_message([&] { map.Load(path("bad").c_str()); }),
              "istream >> Kohonen : mauvais NDim");
    EXPECT_EQ(written(map), before);
}

TEST(KohonenDumps, PrintCodeVectorsAndVectors)
{
    // The dumps use the stream's plain number format with a tab before each value and no padding,
    // and they leave out the class, here 9.
    VectCode v{{1, 2}, {0.5}, 9};
    {
        cout_capture out;
        Kohonen::PrintVC(&v);
        EXPECT_EQ(out.str(), "Coord:\t1\t2\tVect:\t0.5\n");
    }
    {
        cout_capture out;
        small_map().PrintMap();
        EXPECT_EQ(out.str(),
                  "Coord:\t0\t1\tVect:\t0.5\t1e-07\t-2.25\n"
                  "Coord:\t1.5\t100000\tVect:\t1.23457e+06\t0\t1\n");
    }

    const Values x{1.5, -2};
    const Values empty;
    cout_capture out;
    Kohonen::PrintVect(&x);
    // An empty vector still gives its line end, which is the second one in the expected text.
    Kohonen::PrintVect(&empty);
    EXPECT_EQ(out.str(), "\t1.5\t-2\n\n");
}

}  // namespace
