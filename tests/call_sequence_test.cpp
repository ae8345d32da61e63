// Public operations called in sequences that leave an object's own tables
// behind, or handed pointers into the object's own arrays: nothing is read or
// written outside the arrays, and each operation acts as if given a copy.
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/link.h>
#include <ruzoduvuz/mlp.h>

#include "kohonen_fixtures.h"
#include "message_capture.h"
#include "net_fixtures.h"
#include "net_views.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Net = net<double, double>;
using Mlp = mlp<double, double>;

// Takes a snapshot as the text save writes, so that two states compare with one string equality.
// What save may leave out needs its own check, as with nu and the layer table below.
template <class Network>
std::string saved(const Network& n)
{
    std::ostringstream os;
    n.save(os);
    return os.str();
}

const char table_refusal[] = "La table des couches ne correspond pas au reseau.\n";

// ---- per-layer edits once the layer table no longer describes the units ----

struct LayerEdit {
    const char* name;
    // An edit that gives no status returns a fixed 1, so the message and the unchanged network are
    // what prove its refusal.
    std::function<int(Mlp&)> edit;  // the status, 1 for an edit without one
};

// googletest finds this through the argument's namespace and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const LayerEdit& c, std::ostream* os)
{
    *os << c.name;
}

// These cases run under the Edits/ prefix, so the plain TEST of the same suite name further down
// does not clash with this fixture.
class StaleTable : public testing::TestWithParam<LayerEdit> {};

// Graph-level edits that leave the 2-3-1 table {2, 3, 1} behind.
TEST_P(StaleTable, PerLayerEditIsRefusedAndChangesNothing)
{
    // The table adds up to 6 units, while these edits leave 4, 4 and 7, so both too few and too
    // many units are covered.
    const std::vector<std::function<void(Mlp&)>> graph_edits = {
        [](Mlp& m) {
            // The output is unit 5 and the last hidden unit is 4. Deleting the higher number first
            // means that 4 still names the same unit afterwards.
            m.del_neur(5);
            m.del_neur(4);
        },
        [](Mlp& m) {
            int sizes[] = {2, 2};
            m.pmc("p", 2, sizes);
        },
        [](Mlp& m) { m.add_neur("extra", 1, 0, 0, 0, 0, 0); },
    };
    for (const auto& graph_edit : graph_edits) {
        Mlp m = pmc_2_3_1<Mlp>("m");
        graph_edit(m);
        // Taken after the graph edit: the refused edit must keep the network as that edit left it,
        // not as it was built.
        const std::string before = saved(m);
        const int nu = m.nu();
        message_capture messages;
        EXPECT_EQ(GetParam().edit(m), 1);
        EXPECT_EQ(messages.out(), table_refusal);
        EXPECT_EQ(m.nu(), nu);
        EXPECT_EQ(saved(m), before);
        // A refusal does not repair the table either; it stays as stale as before.
        EXPECT_EQ(table(m), (std::vector<int>{2, 3, 1}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, StaleTable,
    testing::Values(
        LayerEdit{"add_neur_to_a_layer",
                  [](Mlp& m) {
                      m.add_neur("new", 2, 0, 0);
                      return 1;
                  }},
        LayerEdit{"add_neur_as_a_new_layer",
                  [](Mlp& m) {
                      // The table has layers 0 to 2, so layer 3 is one past the end and asks for a
                      // new layer.
                      m.add_neur("new", 3, 0, 0);
                      return 1;
                  }},
        LayerEdit{"del_neur", [](Mlp& m) { return m.del_neur(1, 0); }},
        LayerEdit{"add_link_of_n", [](Mlp& m) { return m.add_link(1, 1, 2); }},
        LayerEdit{"add_link_full", [](Mlp& m) { return m.add_link(1, 1); }},
        LayerEdit{"del_link", [](Mlp& m) { return m.del_link(1, 0); }},
        LayerEdit{"add_le", [](Mlp& m) { return m.add_le(1, 0, 0, 1, 0.5); }},
        LayerEdit{"del_le", [](Mlp& m) { return m.del_le(2, 0, 1, 0); }}),
    [](const testing::TestParamInfo<LayerEdit>& info) { return std::string(info.param.name); });

TEST(StaleTable, LookupsGiveNoUnitAndTrieRebuildsTheTable)
{
    Mlp m = pmc_2_3_1<Mlp>("m");
    m.del_neur(5);
    m.del_neur(4);
    // By the old table this would be unit 2, which still exists, but a table that no longer fits
    // the units is not used for any part of the lookup.
    EXPECT_EQ(m.get_neur(1, 0), -1);
    EXPECT_EQ(m.get_neur(0, 1), -1);
    EXPECT_EQ(m.get_link(1, 0), -1);

    message_capture messages;
    // trie derives the layers from the graph again: 4 units give {2, 2}, and layer 1, place 1 is
    // then unit 2 + 1 = 3.
    ASSERT_EQ(m.trie(), 0);
    EXPECT_EQ(table(m), (std::vector<int>{2, 2}));
    EXPECT_EQ(m.get_neur(1, 1), 3);
    // Drops whatever trie may have written, so the next check concerns add_neur alone.
    messages.clear();
    // The same call is refused while the table is stale. Now layer 2 is one past the end of {2,
    // 2}, so the unit opens a third layer and gets number 4.
    m.add_neur("new", 2, 0, 0);
    EXPECT_EQ(messages.out(), "");
    EXPECT_EQ(m.nu(), 5);
    EXPECT_EQ(table(m), (std::vector<int>{2, 2, 1}));
    EXPECT_STREQ(m.u()[4].nm(), "new");
}

// ---- arguments that point into the object's own arrays ----

TEST(OwnArrays, InitFromTheOwnLayerTable)
{
    Mlp m = pmc_2_3_1<Mlp>("m");
    // couch() points at the very table that init replaces, so the sizes have to survive until the
    // new layers are built.
    m.init("again", m.nc(), m.couch());
    EXPECT_EQ(table(m), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(m.nu(), 6);
    EXPECT_EQ(m.nl(), 9);
    EXPECT_EQ(saved(m), saved(pmc_2_3_1<Mlp>("again")));
}

TEST(OwnArrays, AddNeurNamedAfterOneOfItsUnits)
{
    Mlp m = pmc_2_3_1<Mlp>("m");
    m.u()[5].set_nm("output-unit");
    // The name lies inside unit 5, and the new unit goes in at 2 + 3 = 5, which moves the output
    // to 6. The text must be held before the units shift, or the new name could be read from a
    // moved or released unit.
    m.add_neur(m.u()[5].nm(), 1, 0.5, 0.25);
    ASSERT_EQ(m.nu(), 7);
    EXPECT_STREQ(m.u()[5].nm(), "output-unit");  // the new last hidden unit
    EXPECT_STREQ(m.u()[6].nm(), "output-unit");  // the output, moved up
    EXPECT_EQ(m.u()[5].bi(), 0.5);
    EXPECT_EQ(m.u()[5].o(), 0.25);
    EXPECT_EQ(m.u()[5].y(), 4);
}

TEST(OwnArrays, AppendingOneOfItsOwnLists)
{
    Net n = pmc_2_3_1<Net>("n");
    // Weights 0.5, 1 and 1.5 all differ, so a lost or swapped element shows up.
    for (int e = 0; e < 3; ++e)
        n.l()[3].le()[e].set_w(0.5 * (e + 1));
    // A copy, not a reference: the append may rewrite the list in place, and a reference would
    // then compare the result with itself.
    const neur_link<double> list = n.l()[3];
    n += n.l()[3];
    ASSERT_EQ(n.get_link(5), 3);
    EXPECT_EQ(origins(n.l()[3]), origins(list));
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(n.l()[3].le()[e].w(), list.le()[e].w());
    // Unit 5 already has a list, so the appended one takes its place rather than adding to it: 2 *
    // 3 + 3 * 1 = 9 links, as before.
    EXPECT_EQ(n.nl(), 9);
}

TEST(OwnArrays, CopyVCOfTheOwnList)
{
    Kohonen map(1, 2);
    map.AddVectCode(code_vector({3}, {1, 2}, 7));
    map.AddVectCode(code_vector({4}, {5, 6}, -2));
    // Kept for its address alone. It is not read through after CopyVC, which may have released the
    // old code vectors.
    const VectCode* first = map.VectCodes[0];
    map.CopyVC(map.VectCodes);
    ASSERT_EQ(map.VectCodes.size(), 2u);
    EXPECT_NE(map.VectCodes[0], first);
    EXPECT_EQ(map.VectCodes[0]->Coord, Values{3});
    EXPECT_EQ(map.VectCodes[0]->Vect, (Values{1, 2}));
    EXPECT_EQ(map.VectCodes[1]->Vect, (Values{5, 6}));
    EXPECT_EQ(map.VectCodes[1]->Class, -2);
}

// ---- unit numbers outside the network ----

struct UnitNumbers {
    const char* name;
    std::function<int(Net&)> edit;
    const char* message;
};

void PrintTo(const UnitNumbers& c, std::ostream* os)
{
    *os << c.name;
}

class OutsideUnits : public testing::TestWithParam<UnitNumbers> {};

TEST_P(OutsideUnits, AreRefusedWithNothingChanged)
{
    Net n = pmc_2_3_1<Net>("n");
    // Gives the cases a target without a list, where add_le would have to make one.
    n.del_link(4);  // unit 4 has no list
    const std::string before = saved(n);
    message_capture messages;
    EXPECT_EQ(GetParam().edit(n), 1);
    EXPECT_EQ(messages.out(), GetParam().message);
    EXPECT_EQ(saved(n), before);
    // An origin stored in spite of the refusal would be followed here, outside the units.
    n.prop();  // reads only the units there are
}

// The units are 0 to 5, so -1 and 6 are the nearest numbers outside. In the last case the origin
// must be checked before unit 4 is given a list, since an empty list left behind would change the
// saved text.
INSTANTIATE_TEST_SUITE_P(
    Edits, OutsideUnits,
    testing::Values(
        UnitNumbers{"add_link_below", [](Net& n) { return n.add_link(-1, 2); },
                    "Pas de neurone -1 dans le reseau.\n"},
        UnitNumbers{"add_link_above", [](Net& n) { return n.add_link(6, 2); },
                    "Pas de neurone 6 dans le reseau.\n"},
        UnitNumbers{"add_le_target_below", [](Net& n) { return n.add_le(-3, 0, 1.0); },
                    "Pas de neurone -3 dans le reseau.\n"},
        UnitNumbers{"add_le_target_above", [](Net& n) { return n.add_le(6, 0, 1.0); },
                    "Pas de neurone 6 dans le reseau.\n"},
        UnitNumbers{"add_le_origin_below", [](Net& n) { return n.add_le(5, -1, 1.0); },
                    "Pas de neurone -1 dans le reseau.\n"},
        UnitNumbers{"add_le_origin_above", [](Net& n) { return n.add_le(5, 6, 1.0); },
                    "Pas de neurone 6 dans le reseau.\n"},
        UnitNumbers{"add_le_origin_above_into_no_list",
                    [](Net& n) { return n.add_le(4, 1000, 1.0); },
                    "Pas de neurone 1000 dans le reseau.\n"}),
    [](const testing::TestParamInfo<UnitNumbers>& info) { return std::string(info.param.name); });

TEST(OutsideUnits, UnitsInsideAreStillAccepted)
{
    Net n = pmc_2_3_1<Net>("n");
    n.del_link(4);
    message_capture messages;
    // A count of 0 is accepted and makes an empty list, which the next add_le fills.
    EXPECT_EQ(n.add_link(4, 0), 0);
    EXPECT_EQ(n.add_le(4, 5, 1.0), 0);
    EXPECT_EQ(n.add_le(5, 0, 2.0), 0);
    EXPECT_EQ(messages.out(), "");
    EXPECT_EQ(origins(n.l()[n.get_link(4)]), std::vector<int>{5});
    EXPECT_EQ(origins(n.l()[n.get_link(5)]), (std::vector<int>{0, 2, 3, 4}));
    // Deleting the list of unit 4 took 2 of the 9 links, and the two add_le calls put one back
    // each: 9 - 2 + 1 + 1 = 9.
    EXPECT_EQ(n.nl(), 9);
}

TEST(ListCounts, NegativeCountMakesAnEmptyList)
{
    neur_link<double> list(3, -2);
    EXPECT_EQ(list.nl(), 0);
    EXPECT_EQ(list.le(), nullptr);
    // Adding has to work from the null array that the negative count left.
    list.add(1, 0.5);
    ASSERT_EQ(list.nl(), 1);
    EXPECT_EQ(list.le()[0].org(), 1);
    // The list holds one element here, so init must drop it as well as set the new target.
    list.init(4, -1);
    EXPECT_EQ(list.nl(), 0);
    EXPECT_EQ(list.ta(), 4);
}

// ---- map files at any precision ----

TEST(MapPrecision, EveryPrecisionWritesWhatInsertionWrites)
{
    Kohonen map(1, 2);
    map.AddVectCode(code_vector({0.1}, {1.0 / 3, -2e-300}));
    // At 800 digits, -2e-300 prints as a very long number, so the text cannot be assumed to fit a
    // buffer of modest size.
    for (int precision : {6, 17, 60, 100, 800}) {
        std::ostringstream expected;
        // The width lasts for one insertion and is set again for each number, while the precision
        // stays. At precision 6, 0.1 is padded with seven blanks; at higher precisions the longer
        // numbers outgrow the width.
        expected << std::setprecision(precision) << "Class : 0\tCoord : " << std::setw(10)
                 << 0.1 << "\tVect : " << std::setw(10) << 1.0 / 3 << "\t" << std::setw(10)
                 << -2e-300 << "\t";
        std::ostringstream os;
        os << std::setprecision(precision) << map;
        std::istringstream lines(os.str());
        std::string line;
        for (int k = 0; k < 3; ++k)  // the code vector's line is the third
            std::getline(lines, line);
        EXPECT_EQ(line, expected.str()) << "precision " << precision;
    }
}

// ---- size estimates beyond int ----

// A network that claims nu units without holding any, for the size estimate
// alone.
class counted_units : public Net {
public:
    // Sets the count and allocates nothing, so operations that visit the units must not be called
    // on it.
    explicit counted_units(int nu) { nu_ = nu; }
};

TEST(SizeEstimates, NetworkBeyondIntGivesIntMax)
{
    EXPECT_EQ(counted_units(1000000).bytesize(), 1272 + 72 * 1000000);
    // The last count that fits: 1272 + 72 * 29826144 = 2147483640, 7 below INT_MAX. One more unit
    // adds 72 and goes past it.
    EXPECT_EQ(counted_units(29826144).bytesize(), 1272 + 72 * 29826144);
    EXPECT_EQ(counted_units(29826145).bytesize(), INT_MAX);
    EXPECT_EQ(counted_units(INT_MAX).bytesize(), INT_MAX);
}

TEST(SizeEstimates, MapBeyondIntGivesIntMax)
{
    Kohonen map(1, 1);
    map.AddVectCode(code_vector({0}, {0}));
    map.AddVectCode(code_vector({1}, {0}));
    map.UserData = {1, 2};
    map.NCDim = 50000000;  // the estimate reads the dimensions alone
    // 2 * 600000039 + 79 = 1200000157, still within int, so the exact value is expected.
    EXPECT_EQ(map.ByteSize(), 2 * (12 * 50000001 + 27) + 24 + 55);
    map.NCDim = 200000000;
    EXPECT_EQ(map.ByteSize(), INT_MAX);
    // This dimension is beyond int by itself, and 12 times it is beyond 32 unsigned bits, so a sum
    // that wrapped round could look like a small, valid size.
    map.NCDim = 4000000000u;
    EXPECT_EQ(map.ByteSize(), INT_MAX);
}

}  // namespace
