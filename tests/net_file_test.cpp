// SNNS network definition files: the bytes the writer produces, reading
// them back, files written by the simulator itself, and malformed files.
#include <ruzoduvuz/net.h>

#include "capture.h"
#include "crlf.h"
#include "files.h"
#include "forward_only.h"
#include "logistic.h"
#include "net_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using network = net<double, double>;

std::string fixture(const char* name)
{
    return std::string(RUZODUVUZ_FIXTURES) + "/" + name;
}

std::string saved(const network& r)
{
    std::ostringstream os;
    EXPECT_EQ(r.save(os), 0);
    return os.str();
}

TEST(NetSave, PerceptronFileHasTheExactBytes)
{
    const network r = pmc_2_3_1<network>("xor");
    const std::string expected = read_file(fixture("pmc_2_3_1.net"));
    // The size check comes first so that a fixture altered by line-end conversion fails here with
    // a number instead of in the long text comparison.
    ASSERT_EQ(expected.size(), 1806u);

    const std::string path = temp_path("xor.net");
    cout_capture out;
    EXPECT_EQ(r.save(path.c_str()), 0);
    EXPECT_EQ(read_file(path), expected);

    std::ostringstream os;
    os << r;
    EXPECT_EQ(os.str(), expected);
    // After writing, the caller's stream is left at precision 5, where a fresh stream has 6.
    EXPECT_EQ(os.precision(), 5);
    EXPECT_EQ(out.str(), "");
    std::remove(path.c_str());
}

TEST(NetSave, RealsTakeEightCharactersWithFiveDigits)
{
    // One hidden unit with output 2/3 and bias -0.12345678 at (-3, 12, 0).
    network r;
    // The file puts the output before the bias, the reverse of add_neur's last two arguments.
    // Numbers and names are padded to eight characters but not cut: 1.2346e+05 takes ten and
    // longer_name eleven, and both widen their column. The digits are significant ones, so 123456
    // becomes 1.2346e+05.
    r.add_neur("ab", 1, -3, 12, 0, -0.12345678, 2.0 / 3);
    r.add_neur("longer_name", 2, 0, 0, 0, 123456, 1e-07);
    const std::string text = saved(r);
    EXPECT_NE(text.find("\n  1 |          |       ab |  0.66667 | -0.12346 | h  | -3,12, 0 |||\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n  2 |          | longer_name |    1e-07 | 1.2346e+05 | o  |  0, 0, 0 |||\n"),
              std::string::npos);
}

// Unit 20 takes links from units 0 to 19, the first nine of them weighted.
network wide_network()
{
    int ta[] = {20};
    int n[] = {20};
    int from[20];
    for (int i = 0; i < 20; ++i)
        from[i] = i;
    int* org[] = {from};
    network r("wide", 21, 20, 1, 20, 1, 20, ta, n, org);
    const double weights[] = {0.5, -0.25, 1e-07, 2.0 / 3, -1.5, 3, 0.125, -2, 10};
    for (int j = 0; j < 9; ++j)
        r.l()[0].le()[j].set_w(weights[j]);
    return r;
}

TEST(NetSave, LongListsBreakAfterEveryEighthPair)
{
    const network r = wide_network();

    // The 20 pairs fall into lines of 8, 8 and 4. A line that continues ends in a comma and a
    // blank, and the following line is indented past the target columns. Origins are one higher
    // than in memory: weight 10 was set on the ninth link, from unit 8, and shows as 9.
    const std::string line =
        "    21 |      |   1:     0.5,   2:   -0.25,   3:   1e-07,   4: 0.66667,   5:    -1.5,"
        "   6:       3,   7:   0.125,   8:      -2, \n"
        "                  9:      10,  10:       0,  11:       0,  12:       0,  13:       0,"
        "  14:       0,  15:       0,  16:       0, \n"
        "                 17:       0,  18:       0,  19:       0,  20:       0\n";
    // The search text includes the end of the rule above and the start of the one below, so the
    // list must be the section's whole content.
    EXPECT_NE(saved(r).find("-\n" + line + "-------|------|-"), std::string::npos);
}

TEST(NetSave, EmptyListGivesATargetLineWithoutPairs)
{
    network r;
    r.add_neur("a", 0, 0, 0, 0, 0, 0);
    r.add_neur("b", 2, 1, 0, 0, 0, 0);
    r.add_link(1, 0);
    EXPECT_NE(saved(r).find("-\n     2 |      | \n-------|------|-"), std::string::npos);
}

TEST(NetLoad, EmptyListsComeBackWhereverTheyStand)
{
    network r = pmc_2_3_1<network>("e");
    ASSERT_EQ(r.add_link(0, 0), 0);  // the first target line
    r.add_neur("last", 2, 3, 0, 0, 0, 0);
    ASSERT_EQ(r.add_link(6, 0), 0);  // the last one
    std::istringstream is(saved(r));
    network back;
    cout_capture out;
    // The reader must see that a target line without pairs is finished and not take the next line,
    // or the closing rule, for its pairs. The two empty lists raise the lists from 4 to 6 while
    // the links stay at 9.
    ASSERT_EQ(back.load(is), 0);
    EXPECT_EQ(out.str(), "");
    ASSERT_EQ(back.nac(), 6);
    EXPECT_EQ(back.nl(), 9);
    EXPECT_EQ(back.l()[0].ta(), 0);
    EXPECT_EQ(back.l()[0].nl(), 0);
    EXPECT_EQ(back.l()[5].ta(), 6);
    EXPECT_EQ(back.l()[5].nl(), 0);
    EXPECT_EQ(back.l()[1].nl(), 2);
}

TEST(NetSave, FailedStreamOrUnopenableFileIsReported)
{
    const network r = pmc_2_3_1<network>("xor");
    {
        std::ostringstream os;
        // The network is sound and the stream alone is marked as failed, so the 1 and the message
        // come from the test of the stream's state.
        os.setstate(std::ios::failbit);
        cout_capture out;
        EXPECT_EQ(r.save(os), 1);
        EXPECT_EQ(out.str(), "Stream non ouvert : ecriture impossible.\n");
    }
    // The folder does not exist, so opening the file for writing fails; the message names the full
    // path.
    const std::string path = temp_path("missing_folder/xor.net");
    cout_capture out;
    EXPECT_EQ(r.save(path.c_str()), 1);
    EXPECT_EQ(out.str(), "Ouverture de " + path + " impossible.\n");
}

// Records that the file forms reach the stream forms of a derived class.
class stream_recorder : public network {
public:
    using network::network;
    using network::load;
    using network::save;
    // Counts the call and passes it on. The counter is mutable because save is const; the
    // using-declarations keep the path forms visible, which these overrides would hide.
    int save(std::ostream& os) const override
    {
        ++saves;
        return network::save(os);
    }
    int load(std::istream& is) override
    {
        ++loads;
        return network::load(is);
    }
    mutable int saves = 0;
    int loads = 0;
};

TEST(NetFiles, FileFormsUseTheStreamFormsThroughTheVirtualTable)
{
    stream_recorder r = pmc_2_3_1<stream_recorder>("xor");
    const std::string path = temp_path("xor.net");
    cout_capture out;
    // The calls name the path forms, which the class does not override; a count of 1 shows that
    // they open the file and then call the virtual stream form.
    EXPECT_EQ(r.save(path.c_str()), 0);
    EXPECT_EQ(r.saves, 1);
    EXPECT_EQ(r.load(path.c_str()), 0);
    EXPECT_EQ(r.loads, 1);
    EXPECT_EQ(r.nu(), 6);
    std::remove(path.c_str());
}

TEST(NetLoad, MissingFileOrFailedStreamIsReported)
{
    network r;
    const std::string path = temp_path("absent.net");
    {
        cout_capture out;
        EXPECT_EQ(r.load(path.c_str()), 1);
        EXPECT_EQ(out.str(), "Chargement du reseau " + path + "\nFichier " + path + " introuvable.\n");
    }
    std::istringstream is(read_file(fixture("pmc_2_3_1.net")));
    is.setstate(std::ios::failbit);
    cout_capture out;
    EXPECT_EQ(r.load(is), 1);
    EXPECT_EQ(out.str(), "Stream mal ouvert : lecture impossible.\n");
    EXPECT_EQ(r.nu(), 0);
}

TEST(NetLoad, PerceptronFileComesBackWithItsCountsTypesAndLinks)
{
    cout_capture out;
    network r(fixture("pmc_2_3_1.net").c_str());
    EXPECT_EQ(out.str(), "Chargement du reseau " + fixture("pmc_2_3_1.net") + "\n");
    EXPECT_STREQ(r.nm(), "xor");
    EXPECT_EQ(r.nu(), 6);
    EXPECT_EQ(r.nl(), 9);
    EXPECT_EQ(r.nac(), 4);
    EXPECT_EQ(r.ni(), 2);
    EXPECT_EQ(r.no(), 1);
    EXPECT_EQ(r.fo(), 5);
    const int types[] = {0, 0, 1, 1, 1, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r.u()[i].t(), types[i]) << i;
        EXPECT_EQ(r.u()[i].o(), 0) << i;
        // The name is kept as the nine characters of its column, so the padding blanks belong to
        // it.
        EXPECT_EQ(r.u()[i].nm(), "  Unite " + std::to_string(i)) << i;
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(r.l()[k].ta(), k + 2) << k;
    EXPECT_EQ(r.l()[3].nl(), 3);
    EXPECT_EQ(r.l()[3].le()[2].org(), 4);
    EXPECT_EQ(r.prop(), 0);
    EXPECT_EQ(r.u()[5].o(), 0.5);
}

// Compares two networks as a save and load round trip keeps them.
void expect_same_network(const network& loaded, const network& original)
{
    // The counts are asserted because the loops index both networks by them. A failed assertion
    // leaves this helper, not the calling test.
    ASSERT_EQ(loaded.nu(), original.nu());
    EXPECT_EQ(loaded.nl(), original.nl());
    ASSERT_EQ(loaded.nac(), original.nac());
    EXPECT_EQ(loaded.ni(), original.ni());
    EXPECT_EQ(loaded.no(), original.no());
    for (int i = 0; i < original.nu(); ++i) {
        const unit<double>& a = loaded.u()[i];
        const unit<double>& b = original.u()[i];
        EXPECT_EQ(a.t(), b.t()) << i;
        EXPECT_EQ(a.x(), b.x()) << i;
        EXPECT_EQ(a.y(), b.y()) << i;
        EXPECT_EQ(a.z(), b.z()) << i;
        // Five significant digits round by at most half a unit in the fifth, which is largest
        // relative to the value near 1.0000: 0.00005 / 1 = 5e-5. For a value of 0 the tolerance is
        // 0 and the match must be exact.
        EXPECT_NEAR(a.bi(), b.bi(), 5e-5 * std::fabs(b.bi())) << i;
        // The file holds an output column, but loading starts units at output 0; the round trip's
        // in0 was saved with 0.9 and comes back as 0.
        EXPECT_EQ(a.o(), 0) << i;
    }
    for (int k = 0; k < original.nac(); ++k) {
        const neur_link<double>& a = loaded.l()[k];
        const neur_link<double>& b = original.l()[k];
        EXPECT_EQ(a.ta(), b.ta()) << k;
        ASSERT_EQ(a.nl(), b.nl()) << k;
        for (int j = 0; j < b.nl(); ++j) {
            EXPECT_EQ(a.le()[j].org(), b.le()[j].org()) << k << "," << j;
            EXPECT_NEAR(a.le()[j].w(), b.le()[j].w(), 5e-5 * std::fabs(b.le()[j].w()))
                << k << "," << j;
        }
    }
}

TEST(NetLoad, RoundTripKeepsStructureAndFiveDigits)
{
    // An output placed before a hidden unit, positions of two digits, and
    // values that need rounding.
    network original("a_long_network_name", 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr);
    original.add_neur("in0", 0, 0, 0, 0, 0, 0.9);
    original.add_neur("in1", 0, 0, 1, 0, 0, 0);
    original.add_neur("out", 2, 2, 0, 0, 0.123456789, 0);
    original.add_neur("hid", 1, 1, 10, 3, -987.654321, 0);
    original.add_neur("abcdefghij", 1, 12, -4, 7, 1e-07, 0);
    original.add_link(2, 0);
    // Links from units 3 and 4 into unit 2 run from higher to lower numbers, so a reader that
    // expected origins to come before their target would fail here.
    original.add_le(2, 3, -2.0 / 3);
    original.add_le(2, 4, 1234567.0);
    original.add_link(3, 0);
    original.add_le(3, 0, 0.1);
    original.add_le(3, 1, -0.000123456);
    original.add_link(4, 0);
    original.add_le(4, 1, 42);

    const std::string path = temp_path("round.net");
    cout_capture out;
    ASSERT_EQ(original.save(path.c_str()), 0);
    network loaded;
    ASSERT_EQ(loaded.load(path.c_str()), 0);
    expect_same_network(loaded, original);
    // The first output is unit 2 although hidden units follow it, so it must be found from the
    // types rather than as units minus outputs, which would give 4.
    EXPECT_EQ(loaded.fo(), 2);
    // The network name comes back with eleven characters. A unit name is the nine characters of
    // its column, a blank and eight of name: in0 gains padding and abcdefghij loses i and j.
    EXPECT_STREQ(loaded.nm(), "a_long_netw");
    EXPECT_STREQ(loaded.u()[0].nm(), "      in0");
    EXPECT_STREQ(loaded.u()[4].nm(), " abcdefgh");

    // Through the stream operators as well.
    std::stringstream ss;
    ss << original;
    network streamed;
    ss >> streamed;
    expect_same_network(streamed, original);
    std::remove(path.c_str());
}

TEST(NetLoad, CrlfLineEndsInsideAWrappedConnectionLine)
{
    // The list of 20 pairs is written over three lines; read with CR LF line
    // ends, every pair after a line end must still be read.
    const std::string text = saved(wide_network());
    network plain;
    network crlf;
    {
        std::istringstream is(text);
        ASSERT_EQ(plain.load(is), 0);
        std::istringstream is_crlf(with_crlf(text));
        ASSERT_EQ(crlf.load(is_crlf), 0);
    }
    // The plain load is checked on its own first: two loads that both stopped after the first line
    // of eight pairs would otherwise compare equal.
    ASSERT_EQ(plain.nac(), 1);
    ASSERT_EQ(plain.l()[0].nl(), 20);
    expect_same_network(crlf, plain);
}

TEST(NetLoad, TargetsAndOriginsInAnyOrderComeBackSorted)
{
    std::string text = read_file(fixture("pmc_2_3_1.net"));
    // Targets come as 6, 3, 5, 4 and some origins are out of order too; the reader must order both
    // and move each weight with its origin.
    const std::string lists =
        "     6 |      |   5:    0.25,   3:    -0.5,   4:       1\n"
        "     3 |      |   2:       2,   1:       3\n"
        "     5 |      |   1:       0,   2:       0\n"
        "     4 |      |   1:       0,   2:       0\n";
    // Five blanks before the 3 pick out the connection line, since unit lines indent their number
    // less. The end is sought from there, so the closing rule is found and not the one above the
    // lists.
    const std::size_t start = text.find("     3 |");
    const std::size_t end = text.find("-------|------|", start);
    text.replace(start, end - start, lists);

    std::istringstream is(text);
    network r;
    ASSERT_EQ(r.load(is), 0);
    ASSERT_EQ(r.nac(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(r.l()[k].ta(), k + 2);
    const neur_link<double>& out = r.l()[3];
    ASSERT_EQ(out.nl(), 3);
    // The line read 5: 0.25, 3: -0.5, 4: 1; in origin order 3, 4, 5 the weights are -0.5, 1, 0.25.
    const double weights[] = {-0.5, 1, 0.25};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(out.le()[j].org(), j + 2);
        EXPECT_EQ(out.le()[j].w(), weights[j]);
    }
    EXPECT_EQ(r.l()[0].le()[0].w(), 3);
    EXPECT_EQ(r.l()[0].le()[1].w(), 2);
}

// The pmc_2_3_1 fixture with its connection lines replaced by these.
std::string with_connections(const std::string& lines)
{
    std::string text = read_file(fixture("pmc_2_3_1.net"));
    const std::size_t start = text.find("     3 |");
    const std::size_t end = text.find("-------|------|", start);
    return text.replace(start, end - start, lines);
}

TEST(NetLoad, OriginTwiceOnALineKeepsTheLastWeightWithAMessage)
{
    std::istringstream is(with_connections(
        "     6 |      |   5:    0.25,   3:    -0.5,   5:       1,   4:       2,   3:       7\n"
        "     3 |      |   2:       2,   1:       3\n"
        "     5 |      |   1:       0\n"
        "     4 |      |   1:       0\n"));
    network r;
    cout_capture out;
    ASSERT_EQ(r.load(is), 0);
    // The messages number units from 0, one less than the file: its origins 5 and 3 into target 6
    // appear as 4 and 2 into 5.
    EXPECT_EQ(out.str(),
              "Il y avait deja un lien entre 4 et 5.\nIl y avait deja un lien entre 2 et 5.\n");
    // Nine pairs are listed, as many as the file announces, so no count warning appears; two of
    // them repeat an origin and overwrite, leaving 3 + 2 + 1 + 1 = 7 links.
    EXPECT_EQ(r.nl(), 7);
    const neur_link<double>& list = r.l()[3];
    ASSERT_EQ(list.nl(), 3);
    const double weights[] = {7, 2, 1};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(list.le()[j].org(), j + 2);
        EXPECT_EQ(list.le()[j].w(), weights[j]);
    }
}

TEST(NetLoad, LineThatFailsKeepsTheLinksReadBeforeIt)
{
    // The third weight is x. The load returns 1, but the two pairs before it are stored, so a
    // refused load can leave a partly filled network.
    std::istringstream is(with_connections("     6 |      |   3:    -0.5,   4:       1,   5:   x\n"));
    network r;
    EXPECT_EQ(r.load(is), 1);
    ASSERT_EQ(r.nac(), 1);
    EXPECT_EQ(r.nl(), 2);
    const neur_link<double>& list = r.l()[0];
    EXPECT_EQ(list.ta(), 5);
    ASSERT_EQ(list.nl(), 2);
    EXPECT_EQ(list.le()[0].org(), 2);
    EXPECT_EQ(list.le()[0].w(), -0.5);
    EXPECT_EQ(list.le()[1].org(), 3);
    EXPECT_EQ(list.le()[1].w(), 1);
}

TEST(NetLoad, FailedConnectionSectionKeepsItsListsInTargetOrder)
{
    struct {
        const char* what;
        const char* lines;
        const char* message;
        std::vector<std::vector<int>> lists;  // target, then origins
        // Expected total of links kept. A second line for target 3 leaves that list with no
        // origins, so of the 3 + 2 + 1 links read before it 4 remain; the bad pair case keeps 2 +
        // 1 and the last case 1.
        int links;
    } const cases[] = {
        {"same target again",
         "     6 |      |   5:       0,   3:       0,   4:       0\n"
         "     3 |      |   2:       0,   1:       0\n"
         "     5 |      |   1:       0\n"
         "     3 |      |   1:       0\n",
         "Le lien vers 2 existe deja.\nLigne 44 : deuxieme ligne pour l'unite cible 3.\n",
         {{2}, {4, 0}, {5, 2, 3, 4}}, 4},
        {"pair that cannot be read",
         "     6 |      |   5:       0,   3:       0\n"
         "     4 |      |   1:       0,   2:   x\n",
         "Ligne 42 : poids attendu apres l'unite source 2.\n", {{3, 0}, {5, 2, 4}}, 3},
        {"target beyond the units",
         "     6 |      |   5:       0\n"
         "     9 |      |   1:       0\n",
         "Ligne 42 : unite cible 9 hors de 1..6.\n", {{5, 4}}, 1},
    };
    for (const auto& c : cases) {
        std::istringstream is(with_connections(c.lines));
        network r;
        cout_capture out;
        EXPECT_EQ(r.load(is), 1) << c.what;
        EXPECT_EQ(out.str(), c.message) << c.what;
        std::vector<std::vector<int>> lists;
        for (int k = 0; k < r.nac(); ++k) {
            lists.push_back({r.l()[k].ta()});
            for (int j = 0; j < r.l()[k].nl(); ++j)
                lists.back().push_back(r.l()[k].le()[j].org());
        }
        // In the first case the lines came as 6, 3, 5, yet the lists stand in target order: the
        // ordering takes place on the failing path too.
        EXPECT_EQ(lists, c.lists) << c.what;
        EXPECT_EQ(r.nl(), c.links) << c.what;
    }
}

// ---- the simulator's own layouts ----

// The function name of a unit as text, "-" for the library's own.
std::string shown(const char* name)
{
    // A std::string must not be built from a null pointer, so nullptr is turned into a dash first.
    return name ? name : "-";
}

TEST(NetLoad, FunctionColumnsTypesAndDefaultsAreReadWithoutWarningsForComputedOnes)
{
    const std::string file = fixture("snns_v21_functions.net");
    network r;
    cout_capture out;
    ASSERT_EQ(r.load(file.c_str()), 0);
    EXPECT_EQ(out.str(), "Chargement du reseau " + file + "\n");
    EXPECT_EQ(r.nu(), 5);
    EXPECT_EQ(r.nl(), 6);
    EXPECT_EQ(r.ni(), 2);
    EXPECT_EQ(r.no(), 1);
    struct {
        const char* act;
        const char* out;
        int type;
        double bias;
    } const units[] = {
        // The unit's own column, its type's, or the defaults; an empty bias
        // or st column takes the default section's.
        {"Act_Identity", "-", 0, 0}, {"Act_Identity", "-", 0, 0}, {"Act_TanH", "-", 1, 0.5},
        {"Act_TanH", "-", 1, -0.5},  {"-", "Out_Clip_01", 2, 0.25},
    };
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(shown(r.act_func(k)), units[k].act) << k;
        EXPECT_EQ(shown(r.out_func(k)), units[k].out) << k;
        EXPECT_EQ(r.u()[k].t(), units[k].type) << k;
        EXPECT_EQ(r.u()[k].bi(), units[k].bias) << k;
    }
    EXPECT_EQ(r.act_func(-1), nullptr);
    EXPECT_EQ(r.act_func(5), nullptr);
    EXPECT_EQ(r.out_func(5), nullptr);
}

TEST(NetLoad, SimulatorLayoutsReadTheSameWithCrLf)
{
    for (const char* name : {"snns_v21_functions.net", "snns_lvq_no_connections.net",
                             "snns_untrained_units.net"}) {
        const std::string text = read_file(fixture(name));
        std::istringstream plain(text);
        std::istringstream crlf(with_crlf(text));
        network a;
        network b;
        std::string warnings[2];
        {
            cout_capture out;
            ASSERT_EQ(a.load(plain), 0) << name;
            warnings[0] = out.str();
        }
        {
            cout_capture out;
            ASSERT_EQ(b.load(crlf), 0) << name;
            warnings[1] = out.str();
        }
        EXPECT_EQ(warnings[1], warnings[0]) << name;
        // The network name keeps its CR, as the reader always did; the rest
        // reads the same.
        std::string text_b = saved(b);
        // Drops the CR that stands before the first line end of that kind, leaving the line feed.
        // Without such a pair find returns npos and erase throws, which fails the test.
        text_b.erase(text_b.find("\r\n"), 1);
        EXPECT_EQ(text_b, saved(a)) << name;
    }
}

TEST(NetLoad, FunctionNamesAreWrittenBackAndReadAgain)
{
    network r;
    cout_capture out;
    ASSERT_EQ(r.load(fixture("snns_v21_functions.net").c_str()), 0);
    const std::string text = saved(r);
    // The activation name fills the first column after the position and the output name the
    // second; a column stays empty where the library's own function applies.
    EXPECT_NE(text.find(" i  |  1, 1, 0 | Act_Identity ||\n"), std::string::npos);
    // Unit 3's own line in the fixture has empty function columns; the name it was given from
    // elsewhere in the file is now written out on the line.
    EXPECT_NE(text.find(" h  |  2, 1, 0 | Act_TanH ||\n"), std::string::npos);
    EXPECT_NE(text.find(" o  |  3, 1, 0 || Out_Clip_01 |\n"), std::string::npos);

    std::istringstream is(text);
    network back;
    ASSERT_EQ(back.load(is), 0);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(shown(back.act_func(k)), shown(r.act_func(k))) << k;
        EXPECT_EQ(shown(back.out_func(k)), shown(r.out_func(k))) << k;
    }
}

TEST(NetLoad, FunctionNamesFollowTheUnitsAndTheLibrarysOwnAreNotKept)
{
    network r = pmc_2_3_1<network>("f");
    EXPECT_EQ(r.u()[2].set_act_func("Act_TanH"), 0);
    EXPECT_EQ(r.u()[5].set_out_func("Out_Clip_01"), 0);
    network copy(r);
    EXPECT_EQ(shown(copy.act_func(2)), "Act_TanH");
    EXPECT_EQ(shown(copy.out_func(5)), "Out_Clip_01");
    EXPECT_EQ(copy.del_neur(0), 0);  // units above move down with their names
    EXPECT_EQ(shown(copy.act_func(1)), "Act_TanH");
    EXPECT_EQ(shown(copy.out_func(4)), "Out_Clip_01");

    // Naming the library's own function, or giving an empty name, clears the entry: the query goes
    // back to nullptr.
    EXPECT_EQ(r.u()[2].set_act_func("Act_Logistic"), 0);
    EXPECT_EQ(r.u()[5].set_out_func(""), 0);
    EXPECT_EQ(r.act_func(2), nullptr);
    EXPECT_EQ(r.out_func(5), nullptr);
    // Names a unit line could not carry back, or too long: refused, the unit
    // keeps its name.
    EXPECT_EQ(r.u()[3].set_act_func("Act_TanH"), 0);
    // A refused name returns 1: 256 characters, a column separator, a line break, a leading blank
    // and a trailing tab. Blanks pad the columns, so those at the ends of a name could not be told
    // from padding.
    for (const std::string& name : {std::string(256, 'a'), std::string("Act|TanH"),
                                    std::string("Act\nTanH"), std::string(" Act_TanH"),
                                    std::string("Act_TanH\t")}) {
        EXPECT_EQ(r.u()[3].set_act_func(name.c_str()), 1) << name;
        EXPECT_EQ(r.u()[3].set_out_func(name.c_str()), 1) << name;
    }
    EXPECT_EQ(shown(r.act_func(3)), "Act_TanH");
    EXPECT_EQ(r.out_func(3), nullptr);
    EXPECT_EQ(r.u()[3].set_act_func(nullptr), 0);
    // With the names cleared the file is the same as one from a network that never had any;
    // refused names leave no trace either.
    EXPECT_EQ(saved(r), saved(pmc_2_3_1<network>("f")));
}

// A function name of up to 255 characters is kept, from a caller and from
// a file, and written back; one more is refused by both.
TEST(NetLoad, FunctionNamesOf255CharactersAreKeptAndLongerOnesRefused)
{
    const std::string act(255, 'a');
    const std::string out(255, 'o');
    network r = pmc_2_3_1<network>("f");
    EXPECT_EQ(r.u()[2].set_act_func(act.c_str()), 0);
    EXPECT_EQ(r.u()[5].set_out_func(out.c_str()), 0);
    EXPECT_EQ(shown(r.act_func(2)), act);
    EXPECT_EQ(shown(r.out_func(5)), out);
    const std::string text = saved(r);
    std::istringstream is(text);
    network back;
    {
        cout_capture warnings;  // the functions computed as the library's own
        ASSERT_EQ(back.load(is), 0);
    }
    EXPECT_EQ(shown(back.act_func(2)), act);
    EXPECT_EQ(shown(back.out_func(5)), out);
    const std::string again = saved(back);
    EXPECT_NE(again.find("| " + act + " ||\n"), std::string::npos);
    EXPECT_NE(again.find("|| " + out + " |\n"), std::string::npos);

    const std::string longer = act + "a";
    EXPECT_EQ(r.u()[3].set_act_func(longer.c_str()), 1);
    EXPECT_EQ(r.u()[3].set_out_func(longer.c_str()), 1);
    std::string too_long = text;
    const std::size_t at = too_long.find(act);
    ASSERT_NE(at, std::string::npos);
    too_long.replace(at, act.size(), longer);
    std::istringstream refused_text(too_long);
    network refused;
    cout_capture messages;
    EXPECT_EQ(refused.load(refused_text), 1);
    EXPECT_EQ(messages.str(), "Ligne 30 : nom de fonction de l'unite 3 trop long, ou trop de "
                              "noms de fonctions.\n");
}

TEST(NetLoad, NetworkWithoutConnectionSectionHasNoLinks)
{
    const std::string file = fixture("snns_lvq_no_connections.net");
    network r = pmc_2_3_1<network>("held");
    cout_capture out;
    ASSERT_EQ(r.load(file.c_str()), 0);
    EXPECT_EQ(out.str(), "Chargement du reseau " + file +
                             "\nAttention : fonction d'apprentissage Dynamic_LVQ inconnue, "
                             "gardee pour l'ecriture ; l'apprentissage la refusera.\n");
    EXPECT_STREQ(r.nm(), "lvq");
    EXPECT_EQ(r.nu(), 3);
    EXPECT_EQ(r.nl(), 0);
    EXPECT_EQ(r.nac(), 0);
    EXPECT_EQ(r.ni(), 2);
    EXPECT_EQ(r.no(), 1);
    EXPECT_EQ(r.fo(), 2);
    for (int k = 0; k < 3; ++k) {
        EXPECT_STREQ(r.u()[k].nm(), "         ") << k;  // the empty name column
        EXPECT_EQ(r.u()[k].bi(), 0) << k;              // empty, and no defaults
    }
}

TEST(NetLoad, UntrainedStatesAreReadAsTheirRoleWithAWarning)
{
    const std::string file = fixture("snns_untrained_units.net");
    network r;
    cout_capture out;
    ASSERT_EQ(r.load(file.c_str()), 0);
    EXPECT_EQ(out.str(), "Chargement du reseau " + file +
                             "\nAttention : unites speciales lues comme unites ordinaires (leurs "
                             "liens entrants sont appris), unites du fichier : 1-4.\n");
    const int types[] = {0, 1, 1, 2};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(r.u()[k].t(), types[k]) << k;
    EXPECT_EQ(r.nl(), 4);
    r.u()[0].set_o(1);
    ASSERT_EQ(r.prop(), 0);
    // b and c are the two hidden outputs, logistic(1.1) = 0.750 and logistic(0.7) = 0.668; the
    // output unit sums 0.750 - 0.668 + 0.3 = 0.382 and gives about 0.594.
    const double b = logistic(1 + 0.1);
    const double c = logistic(0.5 + 0.2);
    EXPECT_DOUBLE_EQ(r.u()[3].o(), logistic(b - c + 0.3));
}

TEST(NetLoad, EveryListedPairIsReadWhateverTheAnnouncedCount)
{
    const std::string good = read_file(fixture("pmc_2_3_1.net"));
    struct {
        const char* announced;
        const char* warning;
    } const cases[] = {
        {"no. of connections : 10", "Attention : 9 connexions lues pour 10 annoncees.\n"},
        {"no. of connections : 7", "Attention : 9 connexions lues pour 7 annoncees.\n"},
        {"no. of connections : 0", "Attention : 9 connexions lues pour 0 annoncees.\n"},
    };
    for (const auto& c : cases) {
        std::string text = good;
        // The 22 replaced characters are the whole phrase with its count of 9; the section itself
        // stays, so the nine pairs are read even when 0, 7 or 10 are announced.
        text.replace(text.find("no. of connections : 9"), 22, c.announced);
        std::istringstream is(text);
        network r;
        cout_capture out;
        EXPECT_EQ(r.load(is), 0) << c.announced;
        EXPECT_EQ(out.str(), c.warning);
        EXPECT_EQ(r.nl(), 9) << c.announced;
        EXPECT_EQ(r.nac(), 4) << c.announced;
        std::istringstream announced_right(good);
        network same;
        ASSERT_EQ(same.load(announced_right), 0);
        // Saving gives the same bytes as after loading a file with the right count, so the wrong
        // number is not kept and the writer uses the links it holds.
        EXPECT_EQ(saved(r), saved(same)) << c.announced;
    }
}

// A file that ends inside a target line, right after a pair, was cut (its
// last weight perhaps in the middle): it is refused with its line. One that
// ends after a whole line, short of the announced pairs, only warns.
TEST(NetLoad, FileCutInsideAConnectionLineIsRefused)
{
    const std::string lines = "     3 |      |   1:       0,   2:       0\n"
                              "     4 |      |   1:       0,   2:       0\n"
                              "     5 |      |   1:       0,   2:       0\n";
    const std::string whole = with_connections(lines);
    const std::string head = whole.substr(0, whole.find(lines) + lines.size());
    const std::string cut = "Ligne 44 : fin du fichier dans la ligne de l'unite cible 6.\n";
    struct {
        const char* what;
        std::string last;
        std::string message;
    } const cases[] = {
        {"inside the last weight", "     6 |      |   3:       0,   4:       0,   5:    2.4", cut},
        {"blanks after the last pair", "     6 |      |   3:       0,   4:       0,   5:  2   ",
         cut},
        {"short of the pairs, after a pair", "     6 |      |   3:       0", cut},
        {"short of the pairs, after a line end", "     6 |      |   3:       0\n",
         "Attention : 7 connexions lues pour 9 annoncees.\n"},
    };
    for (const auto& c : cases) {
        for (const bool crlf : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (crlf ? ", CR LF" : ""));
            std::istringstream is(crlf ? with_crlf(head + c.last) : head + c.last);
            network r;
            cout_capture out;
            EXPECT_EQ(r.load(is), c.message == cut ? 1 : 0);
            EXPECT_EQ(out.str(), c.message);
        }
    }
}

TEST(NetLoad, StateThatBeginsWithARoleLetterIsReadByIt)
{
    std::string text = read_file(fixture("snns_v21_functions.net"));
    // hx is accepted as h. The table of refused layouts shows the limit: sx is refused, because an
    // s may stand alone or be followed by i, h or o.
    text.replace(text.find("| h  |  2, 1, 0"), 15, "| hx |  2, 1, 0");
    std::istringstream is(text);
    network r;
    cout_capture out;
    ASSERT_EQ(r.load(is), 0);
    EXPECT_EQ(r.u()[2].t(), 1);
}

TEST(NetLoad, TextAfterEveryAnnouncedPairEndsTheSection)
{
    std::string text = read_file(fixture("pmc_2_3_1.net"));
    // The last rule is the one closing the connection section. Once the nine announced pairs are
    // in, a line that is no target line ends it; before that the same kind of line is refused, as
    // the malformed files show.
    text.replace(text.rfind("-------|------|"), 15, "end of the links ");
    std::istringstream is(text);
    network r;
    cout_capture out;
    EXPECT_EQ(r.load(is), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(r.nl(), 9);
}

TEST(NetLoad, SimulatorLayoutsTheNetworkCannotHoldAreRefused)
{
    struct {
        const char* what;
        const char* fixture;
        const char* from;
        // A std::string and not a const char*: one case holds a NUL byte, at which a C string
        // would end. The message needs it for the same reason.
        std::string to;
        std::string message;
    } const cases[] = {
        {"dual unit", "snns_v21_functions.net", "| h  |  2, 1, 0", "| d  |  2, 1, 0",
         "Ligne 38 : l'unite 3 est duale (\"d\"), a la fois entree et sortie : non "
         "representable.\n"},
        {"special dual unit", "snns_v21_functions.net", "| h  |  2, 1, 0", "| sd |  2, 1, 0",
         "Ligne 38 : l'unite 3 est duale (\"sd\"), a la fois entree et sortie : non "
         "representable.\n"},
        {"unknown state", "snns_v21_functions.net", "| h  |  2, 1, 0", "| sx |  2, 1, 0",
         "Ligne 38 : etat \"sx\" de l'unite 3 inconnu (i, h, o, s, si, sh ou so attendu).\n"},
        {"state of a NUL byte", "snns_v21_functions.net", "| h  |  2, 1, 0",
         std::string("| \0 |  2, 1, 0", 15),
         std::string("Ligne 38 : etat \"\0\" de l'unite 3 inconnu (i, h, o, s, si, sh ou so "
                     "attendu).\n",
                     77)},
        {"empty state without defaults", "snns_lvq_no_connections.net", "| i  |  1, 2, 0",
         "|    |  1, 2, 0",
         "Ligne 21 : etat \"\" de l'unite 2 inconnu (i, h, o, s, si, sh ou so attendu).\n"},
        {"bias not a number", "snns_v21_functions.net", "|  0.50000 | h", "|  half    | h",
         "Ligne 38 : biais de l'unite 3 attendu.\n"},
        {"position not numbers", "snns_v21_functions.net", "|  2, 1, 0 |||", "|  two     |||",
         "Ligne 38 : position x, y, z de l'unite 3 attendue.\n"},
        {"line cut after the state", "snns_v21_functions.net", "| h  |  2, 1, 0 |||", "| h",
         "Ligne 38 : colonnes de l'unite 3 incompletes.\n"},
        {"site named", "snns_v21_functions.net", "     4 |      |", "     4 | excite |",
         "Ligne 49 : connexions vers le site \"excite\" de l'unite 4 : les sites ne sont pas "
         "representables.\n"},
        {"links announced, no connection section", "snns_v21_functions.net",
         "connection definition section :", "",
         "Ligne 53 : fin du fichier sans \"connection definition section :\".\n"},
        {"no network name", "snns_lvq_no_connections.net", "network name : ", "name : ",
         "Ligne 24 : fin du fichier sans \"network name : \".\n"},
        {"count not a number", "snns_lvq_no_connections.net", "no. of units : 3",
         "no. of units : x", "Ligne 6 : nombre attendu apres \"no. of units :\".\n"},
    };
    for (const auto& c : cases) {
        std::string text = read_file(fixture(c.fixture));
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, std::string(c.from).size(), c.to);
        std::istringstream is(text);
        network r;
        cout_capture out;
        EXPECT_EQ(r.load(is), 1) << c.what;
        // Line numbers follow where the trouble shows: a bad column names its own line, while a
        // missing heading is noticed at the end of the file, after the search for it has run
        // through the rest.
        EXPECT_EQ(out.str(), c.message) << c.what;
    }
}

TEST(NetLoad, LinesAreCountedFromWhereTheStreamStood)
{
    std::string text = read_file(fixture("snns_untrained_units.net"));
    text.replace(text.find("| so |"), 6, "| d  |");
    // Two lines stand before the file and are read away by the caller. The message says 19,
    // counted from the stream's position at the call; counted from the start of the stream it
    // would be 21.
    std::istringstream is("first line\nsecond line\n" + text);
    std::string skipped;
    std::getline(is, skipped);
    std::getline(is, skipped);
    network r;
    cout_capture out;
    EXPECT_EQ(r.load(is), 1);
    EXPECT_EQ(out.str(),
              "Ligne 19 : l'unite 4 est duale (\"d\"), a la fois entree et sortie : non "
              "representable.\n");
}

TEST(NetLoad, FileOfTheSimulatorWithTypesAndSitesSections)
{
    cout_capture out;
    network r;
    ASSERT_EQ(r.load(fixture("snns_3_2_1.net").c_str()), 0);
    EXPECT_STREQ(r.nm(), "parity3");
    EXPECT_EQ(r.nu(), 6);
    EXPECT_EQ(r.nl(), 7);
    EXPECT_EQ(r.nac(), 3);
    EXPECT_EQ(r.ni(), 3);
    EXPECT_EQ(r.no(), 1);
    EXPECT_EQ(r.fo(), 5);

    struct {
        const char* name;
        int type, x, y;
        double bias;
    } const units[] = {
        {" in_1    ", 0, 1, 1, 0},    {" in_2    ", 0, 1, 2, 0},   {" in_3    ", 0, 1, 3, 0},
        {" hid_1   ", 1, 6, 3, -1.2}, {" hid_2   ", 1, 6, 4, 0.3}, {" output_u", 2, 11, 3, 0.45},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(r.u()[i].nm(), units[i].name) << i;
        EXPECT_EQ(r.u()[i].t(), units[i].type) << i;
        EXPECT_EQ(r.u()[i].x(), units[i].x) << i;
        EXPECT_EQ(r.u()[i].y(), units[i].y) << i;
        EXPECT_EQ(r.u()[i].z(), 0) << i;
        EXPECT_EQ(r.u()[i].bi(), units[i].bias) << i;
        EXPECT_EQ(r.u()[i].o(), 0) << i;
    }

    struct {
        int target, origin;
        double weight;
    } const links[] = {
        {3, 0, 1.25}, {3, 1, -0.75}, {3, 2, 2.5}, {4, 0, 0.5}, {4, 2, -0.25}, {5, 3, 1.5}, {5, 4, -2},
    };
    // Walks the expected links beside the lists: k moves on and j restarts when the target
    // changes, so the table must be grouped by target in list order.
    int k = -1;
    int j = 0;
    for (const auto& link : links) {
        if (k < 0 || r.l()[k].ta() != link.target) {
            ++k;
            j = 0;
            ASSERT_LT(k, r.nac());
            EXPECT_EQ(r.l()[k].ta(), link.target);
        }
        EXPECT_EQ(r.l()[k].le()[j].org(), link.origin) << link.target;
        EXPECT_EQ(r.l()[k].le()[j].w(), link.weight) << link.target;
        ++j;
    }

    // Inputs (1, 0, 1).
    r.u()[0].set_o(1);
    r.u()[2].set_o(1);
    EXPECT_EQ(r.prop(), 0);
    // Unit 1 has output 0, so its weight -0.75 drops out: 1.25 + 2.5 - 1.2 = 2.55 gives 0.928. The
    // second hidden unit sums 0.55 and gives 0.634, and the output unit sums 1.391 - 1.268 + 0.45
    // = 0.573.
    const double hid1 = logistic(1.25 + 2.5 - 1.2);
    const double hid2 = logistic(0.5 - 0.25 + 0.3);
    EXPECT_DOUBLE_EQ(r.u()[3].o(), hid1);
    EXPECT_DOUBLE_EQ(r.u()[4].o(), hid2);
    EXPECT_DOUBLE_EQ(r.u()[5].o(), logistic(1.5 * hid1 - 2 * hid2 + 0.45));
}

TEST(NetLoad, MalformedFilesAreRefused)
{
    const std::string good = read_file(fixture("pmc_2_3_1.net"));
    struct {
        const char* what;
        const char* from;
        const char* to;
        const char* message;
    } const cases[] = {
        {"unit number out of sequence", "  4 |          |  Unite 3", "  7 |          |  Unite 3",
         "Ligne 31 : ligne de l'unite 4 attendue.\n"},
        {"unknown type letter", "0 | h  |  1, 1, 0", "0 | x  |  1, 1, 0",
         "Ligne 31 : etat \"x\" de l'unite 4 inconnu (i, h, o, s, si, sh ou so attendu).\n"},
        {"target 0", "     3 |      |", "     0 |      |", "Ligne 41 : unite cible 0 hors de 1..6.\n"},
        {"target beyond the units", "     3 |      |", "     7 |      |",
         "Ligne 41 : unite cible 7 hors de 1..6.\n"},
        {"origin 0", "   3:       0,   4:", "   0:       0,   4:",
         "Ligne 44 : unite source 0 hors de 1..6.\n"},
        {"origin beyond the units", "   3:       0,   4:", "  70:       0,   4:",
         "Ligne 44 : unite source 70 hors de 1..6.\n"},
        {"same target twice", "     4 |      |", "     3 |      |",
         "Le lien vers 2 existe deja.\nLigne 42 : deuxieme ligne pour l'unite cible 3.\n"},
        {"target line that is not one, short of the pairs", "     5 |      |",
         "     x |      |", "Ligne 43 : numero d'unite cible attendu.\n"},
        {"negative target, short of the pairs", "     5 |      |", "    -5 |      |",
         "Ligne 43 : numero d'unite cible attendu.\n"},
        {"negative unit count", "no. of units : 6", "no. of units : -6",
         "Ligne 6 : nombre positif ou nul attendu apres \"no. of units :\".\n"},
        {"negative connection count", "no. of connections : 9", "no. of connections : -9",
         "Ligne 7 : nombre positif ou nul attendu apres \"no. of connections :\".\n"},
        {"more units than bytes", "no. of units : 6", "no. of units : 2000000000",
         "Ligne 6 : 2000000000 unites annoncees, plus que le fichier n'en contient.\n"},
        {"no unit section", "unit definition section :", "unit list :",
         "Ligne 46 : fin du fichier sans \"unit definition section :\".\n"},
    };
    for (const auto& c : cases) {
        std::string text = good;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, std::string(c.from).size(), c.to);

        std::istringstream is(text);
        network r;
        cout_capture out;
        EXPECT_EQ(r.load(is), 1) << c.what;
        // A stray line at 43 comes after two lists, 4 of the 9 announced pairs, so it is an error
        // and not the end of the section. A count of 2000000000 units is refused at its own line,
        // before the unit lines are reached.
        EXPECT_EQ(out.str(), c.message) << c.what;
        // A refused load may keep lists read before the fault; their origins must still lie within
        // the units, or a later prop would read outside the unit array.
        for (int k = 0; k < r.nac(); ++k)
            for (int j = 0; j < r.l()[k].nl(); ++j) {
                EXPECT_GE(r.l()[k].le()[j].org(), 0) << c.what;
                EXPECT_LT(r.l()[k].le()[j].org(), r.nu()) << c.what;
            }
    }
}

// What a load gives: its status, its messages and the network saved.
struct load_result {
    int status;
    std::string messages;
    std::string network;
};

load_result loaded(std::istream& is)
{
    network r = pmc_2_3_1<network>("before");
    cout_capture out;
    const int status = r.load(is);
    const std::string messages = out.str();
    return {status, messages, saved(r)};
}

std::string rest_of(std::istream& is)
{
    is.clear();
    return std::string(std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>());
}

// A stream that cannot seek (a pipe, standard input) reads every file as a
// string stream does: same status, same messages and line numbers, same
// network, and it leaves the same text after the network unread. Only a
// refusal among the unit lines differs: the network is then left as it was
// (a file leaves the units read so far).
TEST(NetLoad, AStreamThatCannotSeekReadsAsAFile)
{
    std::vector<std::string> texts;
    for (const char* name : {"pmc_2_3_1.net", "snns_3_2_1.net", "snns_untrained_units.net",
                             "snns_v21_functions.net", "snns_lvq_no_connections.net",
                             "mlp_hidden_loop.net"})
        texts.push_back(read_file(fixture(name)));
    const std::string good = texts[0];
    for (const auto& [from, to] :
         {std::pair<const char*, const char*>{"   3:       0,   4:", "   0:       0,   4:"},
          {"     5 |      |", "     x |      |"},
          {"     4 |      |", "     3 |      |"}}) {
        std::string text = good;
        texts.push_back(text.replace(text.find(from), std::string(from).size(), to));
    }
    texts.push_back(with_connections("     6 |      |   5:       0,   3:       2,   5:       1\n"));
    texts.push_back(good.substr(0, good.rfind("   5:       0") + 9));
    std::string bad_unit = good;
    texts.push_back(bad_unit.replace(bad_unit.find("0 | h  |  1, 1, 0"), 17, "0 | x  |  1, 1, 0"));
    const std::size_t count = texts.size();
    for (std::size_t k = 0; k < count; ++k)
        texts.push_back(with_crlf(texts[k]));
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 200));
        std::istringstream file(text + "\nafter");
        forward_only buffer(text + "\nafter");
        std::istream pipe(&buffer);
        const load_result from_file = loaded(file);
        const load_result from_pipe = loaded(pipe);
        if (from_file.messages.find(" de l'unite 4 inconnu") != std::string::npos)
            EXPECT_EQ(from_pipe.network, saved(pmc_2_3_1<network>("before")));
        else
            EXPECT_EQ(from_pipe.network, from_file.network);
        EXPECT_EQ(from_pipe.status, from_file.status);
        EXPECT_EQ(from_pipe.messages, from_file.messages);
        EXPECT_EQ(rest_of(pipe), rest_of(file));
    }
}

// A unit count the stream cannot be checked against: the units are made as
// their lines are read, and a refusal among them leaves the network as it was.
TEST(NetLoad, AnnouncedUnitsOnAStreamThatCannotSeekAreNotMadeBeforeTheirLines)
{
    std::string text = read_file(fixture("pmc_2_3_1.net"));
    text.replace(text.find("no. of units : 6"), 16, "no. of units : 2000000000");
    forward_only buffer(text);
    std::istream pipe(&buffer);
    network r = pmc_2_3_1<network>("before");
    cout_capture out;
    EXPECT_EQ(r.load(pipe), 1);
    EXPECT_EQ(out.str(), "Ligne 34 : ligne de l'unite 7 attendue.\n");
    EXPECT_EQ(saved(r), saved(pmc_2_3_1<network>("before")));
}

TEST(NetLoad, CountsThatCannotBeTrueLeaveTheNetworkAsItWas)
{
    std::string text = read_file(fixture("pmc_2_3_1.net"));
    text.replace(text.find("no. of units : 6"), 16, "no. of units : 100000");
    std::istringstream is(text);
    // The load goes over a network that already holds units. 100000 units cannot fit in a file of
    // under 2000 bytes, so the count is refused before the old units and lists are given up.
    network r = pmc_2_3_1<network>("xor");
    EXPECT_EQ(r.load(is), 1);
    EXPECT_EQ(r.nu(), 6);
    EXPECT_EQ(r.nac(), 4);
    EXPECT_STREQ(r.nm(), "xor");
}

}  // namespace
